// Classification and first syntax error of model texts fed to the pre-parser as streams.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "preparser/PreParser.h"

using namespace std::string_literals;

namespace {

// Filled by position in preParse, so the order of the fields matters.
struct Outcome {
  bool accepted;
  bool usable;
  std::string error;  // location text, ": " and message, as the importer shows it
};

// Builds a new parser for each text. A failed parse keeps the classification of the one before it,
// so a shared parser would let one case influence the next.
Outcome preParse(const std::string& text) {
  pre::PreParser parser;
  std::istringstream in(text);
  // The initializers in braces run from left to right, so hasUsable() is asked only after
  // parseStream() has finished. With the fields in another order it would report the state before
  // the parse.
  Outcome outcome{parser.parseStream(in, "a.ozm"), parser.hasUsable(), ""};
  if (parser.hasErrors()) {
    EXPECT_EQ(parser.getErrors().size(), 1u) << "a parse records at most one error";
    // These are references into the parser's own list, so the text is put together before the
    // parser goes out of scope. The check above ensures that front() has an element.
    const auto& [loc, message] = parser.getErrors().front();
    outcome.error = pre::toString(loc) + ": " + message;
  }
  return outcome;
}

// One row of the tables below. A row with an error text must be rejected with exactly that text,
// and its usable value is then not compared.
struct Case {
  // Becomes the last part of the test's name, so it must be unique within its table and consist of
  // letters, digits and underscores.
  const char* label;
  // A std::string and not a char pointer, so that a text can hold NUL. Such rows need the s
  // suffix: "\0"s is one character long, while a plain "\0" would turn into an empty text, which
  // is accepted.
  std::string text;
  bool usable;
  std::string error;  // empty: accepted
};

// GoogleTest finds this by argument-dependent lookup and prints the label; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.label;
}

class Classification : public testing::TestWithParam<Case> {};

// The second check ties the return value to the error list: a false without a recorded error
// fails, and so does a true with one.
TEST_P(Classification, ClassifiesOrReportsFirstError) {
  const Case& c = GetParam();
  const Outcome outcome = preParse(c.text);
  EXPECT_EQ(outcome.error, c.error);
  EXPECT_EQ(outcome.accepted, c.error.empty());
  if (c.error.empty()) {
    EXPECT_EQ(outcome.usable, c.usable);
  }
}

// The usable column is false where a text holds nothing but imports, comments, components and
// namespaces made of these. Something else outside a component body turns it true, even the lone
// semicolon in ComponentThenSemicolon, while the content of a component body has no effect.
const Case kAccepted[] = {
    {"EmptyFile", "", false, ""},
    {"OnlyImports", "import a.ozm;\nimport  b_c-1.x.ozm ;\n", false, ""},
    {"OnlyComments", "// c\n/* d\n e */\n", false, ""},
    {"ComponentAlone", "component K { }", false, ""},
    {"ComponentThenSemicolon", "component K { }\n;", true, ""},
    {"ComponentInNamespace", "namespace N { component K { } }", false, ""},
    {"InterfaceDeepInNamespaces", "namespace N { namespace M { interface I { } } }", true, ""},
    {"EmptyNamespace", "namespace N.M { }", false, ""},
    {"ExternAtTopLevel", "extern int $int$;", true, ""},
    {"ExternInNamespace", "namespace N { extern t $x$; component K { } }", true, ""},
    {"EnumDeclaration", "enum E { a, b };", true, ""},
    {"SubrangeDeclaration", "subint S { 0..-5 };", true, ""},
    {"KeywordPrefixIsIdentifier", "interfaces I { }", true, ""},
    {"DottedComponentName", "component A.B { }", false, ""},
    {"DottedInterfaceName", "interface A.B.C { }", true, ""},
    {"NestedGroupsInBody", "interface I { { ; { x } } $}$ 1 <= 2 }", true, ""},
    {"ImportsThenDeclarations", "import a.ozm;\nimport b.ozm;\ncomponent K { }", false, ""},
    {"ImportBrokenByLineBreakIsIdentifier", "import\na.ozm;", true, ""},
    {"UnterminatedBlockComment", "/* unterminated\n", false, ""},
    {"ComponentBodyContentDoesNotCount", "component K { interfaceX ; {} }", false, ""},
    {"EscapedDollarInsideDatastring", "extern t $a\\$b$;", true, ""},
};
// The first argument is a prefix that keeps the test names of the tables apart, and the lambda
// appends the label in place of a running number. New rows are picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Accepted, Classification, testing::ValuesIn(kAccepted),
                         [](const auto& info) { return std::string(info.param.label); });

const Case kSyntaxErrors[] = {
    {"ImportAfterDeclaration", "component K { }\nimport a.ozm;", false,
     "a.ozm:2.1-13: syntax error, unexpected import"},
    {"EndOfFileInBody", "interface I {\n", false,
     "a.ozm:2.1: syntax error, unexpected end of file"},
    {"LoneClosingBrace", "}", false, "a.ozm:1.1: syntax error, unexpected }"},
    {"MissingName", "interface { }", false,
     "a.ozm:1.11: syntax error, unexpected {, expecting identifier"},
    {"MissingBody", "interface I;", false,
     "a.ozm:1.12: syntax error, unexpected ;, expecting { or ."},
    {"NameEndsWithDot", "component K. { }", false,
     "a.ozm:1.14: syntax error, unexpected {, expecting identifier"},
    {"EndOfFileAfterKeyword", "component K { } interface", false,
     "a.ozm:1.26: syntax error, unexpected end of file, expecting identifier"},
    {"SlashInBody", "component K { x / y }", false,
     "a.ozm:1.17: syntax error, unexpected $undefined"},
    {"ImportWithPath", "import lib/a.ozm;", false,
     "a.ozm:1.11: syntax error, unexpected $undefined"},
    {"ImportInBody", "interface I { import x.ozm; }", false,
     "a.ozm:1.15-27: syntax error, unexpected import"},
    {"ImportInNamespace", "namespace N { import x.ozm; }", false,
     "a.ozm:1.15-27: syntax error, unexpected import"},
    {"KeywordInBody", "component K { namespace }", false,
     "a.ozm:1.15-23: syntax error, unexpected namespace"},
    {"EndOfFileInNamespace", "namespace N {", false,
     "a.ozm:1.14: syntax error, unexpected end of file"},
    {"ExtraClosingBrace", "namespace N { } }", false, "a.ozm:1.17: syntax error, unexpected }"},
    {"TokenAfterCommentStartsAtComment", "/* c */}", false,
     "a.ozm:1.1-8: syntax error, unexpected }"},
    {"DatastringLineBreaksNotCounted", "component K { $a\nb$ }\n}", false,
     "a.ozm:2.1: syntax error, unexpected }"},
    {"EndOfFileAfterLineComment", "interface I { // c", false,
     "a.ozm:1.19: syntax error, unexpected end of file"},
    {"EndOfFileCoversTrailingBlockComment", "interface I { /* c */", false,
     "a.ozm:1.15-21: syntax error, unexpected end of file"},
    {"UnclosedDollar", "extern t $x;", false, "a.ozm:1.10: syntax error, unexpected $undefined"},
    {"QuestionMark", "?", false, "a.ozm:1.1: syntax error, unexpected $undefined"},
    {"ControlCharacter", "interface I { \x01 }", false,
     "a.ozm:1.15: syntax error, unexpected $undefined"},
    // Location directives are for the top-level file only; an imported file must not carry them.
    {"FileDirective", "#file \"x.ozm\"\ninterface I { }", false,
     "a.ozm:1.1: syntax error, unexpected $undefined"},
    {"ImportedDirective", "interface I { }\n#imported \"x.ozm\"", false,
     "a.ozm:2.1: syntax error, unexpected $undefined"},
    {"DirDirective", "namespace N { #dir \"d\" }", false,
     "a.ozm:1.15: syntax error, unexpected $undefined"},
};
INSTANTIATE_TEST_SUITE_P(SyntaxErrors, Classification, testing::ValuesIn(kSyntaxErrors),
                         [](const auto& info) { return std::string(info.param.label); });

// NUL and bytes above 127 are characters that start no token, never the end of the input.
const Case kUndefinedBytes[] = {
    {"HighByteAtStart", "\x80", false, "a.ozm:1.1: syntax error, unexpected $undefined"},
    {"HighByteInBody", "interface I { \xff }", false,
     "a.ozm:1.15: syntax error, unexpected $undefined"},
    {"NulAtStart", "\0"s, false, "a.ozm:1.1: syntax error, unexpected $undefined"},
    {"NulAfterDeclaration", "component K { }\0interface I { }"s, false,
     "a.ozm:1.16: syntax error, unexpected $undefined"},
    {"NulInBody", "component K {\0}"s, false, "a.ozm:1.14: syntax error, unexpected $undefined"},
    {"HighByteInName", "interface I\xc3\xa4 { }", false,
     "a.ozm:1.12: syntax error, unexpected $undefined, expecting { or ."},
    {"InsideComments", "/* \x80\0 */ // \xff\0\ninterface I { }"s, true, ""},
    {"InsideDatastring", "extern t $\x80\0\xff$;"s, true, ""},
};
INSTANTIATE_TEST_SUITE_P(UndefinedBytes, Classification, testing::ValuesIn(kUndefinedBytes),
                         [](const auto& info) { return std::string(info.param.label); });

// Bodies and namespaces nest without bound; the parse must not use the native stack for depth.
constexpr int kDepth = 10000;

// A count of zero or less gives an empty string.
std::string repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Only a component is present, so the text is accepted without being usable, however deep its body
// goes.
TEST(DeepNesting, BalancedBracesInComponentBody) {
  const Outcome outcome =
      preParse("component K {" + repeated("{", kDepth) + repeated("}", kDepth) + "}");
  EXPECT_TRUE(outcome.accepted) << outcome.error;
  EXPECT_FALSE(outcome.usable);
}

// The interface sits under 10000 open namespaces, so its effect on the classification has to
// survive all the closing braces after it.
TEST(DeepNesting, InterfaceInsideNestedNamespaces) {
  const Outcome outcome =
      preParse(repeated("namespace N {", kDepth) + "interface I { }" + repeated("}", kDepth));
  EXPECT_TRUE(outcome.accepted) << outcome.error;
  EXPECT_TRUE(outcome.usable);
}

TEST(DeepNesting, UnclosedBracesReportEndOfFile) {
  const Outcome outcome = preParse("interface I " + repeated("{", kDepth));
  EXPECT_FALSE(outcome.accepted);
  // "interface I " takes 12 columns, so the braces fill columns 13 to 10012 and the end of file is
  // reported at 13 + 10000 = 10013.
  EXPECT_EQ(outcome.error,
            "a.ozm:1." + std::to_string(13 + kDepth) + ": syntax error, unexpected end of file");
}

// Keeps one parser across the parse() calls of a test to show what carries over. GoogleTest makes
// a new fixture for each test, so nothing carries over between tests.
class PreParserReuse : public testing::Test {
 protected:
  bool parse(const std::string& text) {
    std::istringstream in(text);
    return parser.parseStream(in, "a.ozm");
  }
  pre::PreParser parser;
};

TEST_F(PreParserReuse, NextParseStartsWithEmptyErrorList) {
  EXPECT_FALSE(parse("}"));
  EXPECT_TRUE(parse("interface I { }"));
  EXPECT_FALSE(parser.hasErrors());
  EXPECT_TRUE(parser.hasUsable());
}

// The failing text holds only a component before the stray brace, so a parse that stored its
// classification early would turn usable to false here. The last parse shows that a successful one
// does replace it.
TEST_F(PreParserReuse, FailedParseKeepsLastClassification) {
  EXPECT_TRUE(parse("interface I { }"));
  EXPECT_FALSE(parse("component K { }\n}"));
  EXPECT_TRUE(parser.hasUsable());
  EXPECT_TRUE(parse("component K { }"));
  EXPECT_FALSE(parser.hasUsable());
}

// The brace would be a syntax error if it were read, so acceptance proves that nothing was. The
// first parse sets usable to true, so the later false shows that empty input counts as a
// successful parse and replaces the classification.
TEST_F(PreParserReuse, UnreadableStreamIsEmptyInput) {
  EXPECT_TRUE(parse("interface I { }"));
  std::istringstream in("}");
  in.setstate(std::ios::failbit);
  EXPECT_TRUE(parser.parseStream(in, "a.ozm"));
  EXPECT_FALSE(parser.hasErrors());
  EXPECT_FALSE(parser.hasUsable());
  // A fallback to standard input would read the brace put there.
  std::istringstream standardInput("}");
  // Redirects std::cin for one call. The old buffer goes back before standardInput is destroyed,
  // or std::cin would be left with a dangling pointer, and the result is held in a local so that
  // the check comes after that.
  std::streambuf* const saved = std::cin.rdbuf(standardInput.rdbuf());
  // A stream without a buffer has badbit set from the start.
  std::istream unbuffered(nullptr);
  const bool accepted = parser.parseStream(unbuffered, "a.ozm");
  std::cin.rdbuf(saved);
  EXPECT_TRUE(accepted);
}

TEST_F(PreParserReuse, PrintsErrorsOnePerLineAndClearEmptiesThem) {
  EXPECT_FALSE(parse("\n  interface;"));
  std::ostringstream out;
  parser.printErrors(out);
  EXPECT_EQ(out.str(), "a.ozm:2.12: syntax error, unexpected ;, expecting identifier\n");
  parser.clear();
  EXPECT_FALSE(parser.hasErrors());
}

}  // namespace
