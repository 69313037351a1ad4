// The main scanner: token streams of small texts, token ranges, literal range problems and the
// fatal end of a stream that goes bad.
#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "parser/ErrorList.h"
#include "parser/Scanner.h"
#include "tests/CaseNames.h"

namespace {

using language::BisonParser;
using language::ErrorList;
using language::location;
using language::Scanner;
using T = BisonParser::token;

// The grammar and the messages rely on these numbers.
static_assert(T::END == 0 && T::CURLYBRACKETOPEN == 258 && T::STAR == 270);
// Named kinds lie above 255, so that a character that begins no token can be returned as its own
// code, as the cases with '#' and '?' expect.
static_assert(T::IMPORTED == 271 && T::INTEGER == 277 && T::BEHAVIOUR == 278 && T::TRUE == 304);
static_assert(T::LEFTARROW == 305 && T::OR == 307 && T::ISEQUAL == 311 && T::MINUS == 325);
static_assert(T::NOT == 327 && T::PARENTHESISCLOSE == 329 && T::ELSE == 331);

// The kind is a plain int because a scanned kind may be an enumerator of T or the code of a single
// character.
struct Token {
  // Not explicit, so that the expected lists can write {T::IN} or {T::ID, "x9"} and leave out the
  // value of a kind that carries none.
  Token(int k, std::string v = "") : kind(k), value(std::move(v)) {}
  bool operator==(const Token&) const = default;

  int kind;
  std::string value;
};

// Gives readable failure output: an INTEGER of 12 prints as 277:12, and a token without a value
// prints as its number alone.
std::ostream& operator<<(std::ostream& out, const Token& token) {
  return out << token.kind << (token.value.empty() ? "" : ":" + token.value);
}

// takeValue reads the text member for these kinds only. A new kind that carries text has to be
// added here, or its tokens compare with an empty value.
bool hasText(int kind) {
  return kind == T::IMPORTED || kind == T::FILE || kind == T::DIR || kind == T::IMPORT ||
         kind == T::ID || kind == T::DOLLARSTRING;
}

/// The token's value as text: its text or its number, if the kind carries one.
std::string takeValue(int kind, const BisonParser::semantic_type& value) {
  // The token gets a string of its own, since scan destroys its scanner before the caller looks at
  // the tokens.
  if (hasText(kind)) return std::string(value.text);
  // The number is turned back into digits, so the spelling is lost: 007 compares as "7".
  if (kind == T::INTEGER) return std::to_string(value.number);
  return std::string();
}

// GoogleTest builds a new fixture for each test, so m_Errors starts empty there, but it
// accumulates over several scans within one test.
class ScannerTest : public ::testing::Test {
 protected:
  /// Every token up to the end of input, END excluded; with the range text of each.
  std::vector<Token> scan(const std::string& text, std::vector<std::string>* ranges = nullptr) {
    std::istringstream in(text);
    Scanner scanner(&in, nullptr, &m_Errors);
    location loc;
    // The location keeps a pointer to the file name, so m_File must outlive it. The same loc goes
    // into every lex call, because each range continues from the one before.
    loc.initialize(&m_File);
    std::vector<Token> tokens;
    for (;;) {
      BisonParser::semantic_type value;
      const int kind = scanner.lex(&value, &loc);
      if (kind == T::END) break;
      tokens.push_back({kind, takeValue(kind, value)});
      if (ranges) {
        std::ostringstream range;
        // Bison prints the last column covered, and leaves it out for a single character: 1.1-9
        // for nine characters, 1.11 for one, 1.1-2.2 across lines.
        range << loc;
        ranges->push_back(range.str());
      }
    }
    return tokens;
  }

  const std::string m_File = "a.ozm";
  ErrorList m_Errors;
};

// The input is a std::string, not a C string, because some cases contain NUL bytes.
struct StreamCase {
  const char* what;
  std::string input;
  std::vector<Token> expected;
};

// GoogleTest prints a parameter through this operator, so a case shows up as its title and not as
// its raw input.
std::ostream& operator<<(std::ostream& out, const StreamCase& c) {
  return out << c.what;
}

class TokenStream : public ScannerTest, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(TokenStream, ScansAsExpected) {
  EXPECT_EQ(scan(GetParam().input), GetParam().expected);
  // Malformed directives, unclosed texts and undefined bytes must come out as tokens only; none of
  // them may add to the error list.
  EXPECT_FALSE(m_Errors.hasErrors());
}

// Built from a count and a character, since a "\0" literal converted to a string would be empty.
const std::string nul(1, '\0');

// The longest match wins: "<=>=" splits into BIND and EQUAL, and "..." into DOTDOT and DOT. A form
// that doesn't complete falls back to smaller tokens, so "$ab" gives '$' and an identifier, while
// an unclosed block comment swallows the rest. Bytes above 0x7F must arrive as positive codes such
// as 0xC3, and NUL as YYUNDEF, because a Bison parser takes a kind of zero or less as the end of
// input.
INSTANTIATE_TEST_SUITE_P(
    Cases, TokenStream,
    ::testing::Values(
        StreamCase{"keywords",
                   "interface component behaviour behavior in inout else",
                   {{T::INTERFACE},
                    {T::COMPONENT},
                    {T::BEHAVIOUR},
                    {T::BEHAVIOUR},
                    {T::IN},
                    {T::INOUT},
                    {T::ELSE}}},
        StreamCase{"keyword prefixes and capitals are identifiers",
                   "interfaces Interface in_ in1 _1 x9",
                   {{T::ID, "interfaces"},
                    {T::ID, "Interface"},
                    {T::ID, "in_"},
                    {T::ID, "in1"},
                    {T::ID, "_1"},
                    {T::ID, "x9"}}},
        StreamCase{"longest punctuation",
                   "<=>= ... => <- <= < >= > == != && || ! = ;:,*[](){}",
                   {{T::BIND},
                    {T::EQUAL},
                    {T::DOTDOT},
                    {T::DOT},
                    {T::EQUAL},
                    {T::ISGREATER},
                    {T::LEFTARROW},
                    {T::ISLESSEQUAL},
                    {T::ISLESS},
                    {T::ISGREATEREQUAL},
                    {T::ISGREATER},
                    {T::ISEQUAL},
                    {T::ISNOTEQUAL},
                    {T::AND},
                    {T::OR},
                    {T::NOT},
                    {T::EQUAL},
                    {T::SEMICOLON},
                    {T::COLON},
                    {T::COMMA},
                    {T::STAR},
                    {T::SQUAREBRACKETOPEN},
                    {T::SQUAREBRACKETCLOSE},
                    {T::PARENTHESISOPEN},
                    {T::PARENTHESISCLOSE},
                    {T::CURLYBRACKETOPEN},
                    {T::CURLYBRACKETCLOSE}}},
        StreamCase{"signs are tokens of their own",
                   "-12 3x a.b",
                   {{T::MINUS},
                    {T::INTEGER, "12"},
                    {T::INTEGER, "3"},
                    {T::ID, "x"},
                    {T::ID, "a"},
                    {T::DOT},
                    {T::ID, "b"}}},
        StreamCase{
            "largest integer", "2147483647 007", {{T::INTEGER, "2147483647"}, {T::INTEGER, "7"}}},
        StreamCase{"data texts",
                   "$$ $a\nb$ $x\\$y$ $p\\$",
                   {{T::DOLLARSTRING, "$$"},
                    {T::DOLLARSTRING, "$a\nb$"},
                    {T::DOLLARSTRING, "$x\\$y$"},
                    {T::DOLLARSTRING, "$p\\$"}}},
        StreamCase{"unclosed data text", "$ab", {{'$'}, {T::ID, "ab"}}},
        StreamCase{"comments", "a // b */\n/* c // \n * d */e /* f", {{T::ID, "a"}, {T::ID, "e"}}},
        StreamCase{"line comment at the end", "x // no newline", {{T::ID, "x"}}},
        StreamCase{"directives",
                   "#file  \"gen/x.ozm\"  \n#imported \"a\\\"b\"#dir \"d\"",
                   {{T::FILE, "gen/x.ozm"}, {T::IMPORTED, "a\\\"b"}, {T::DIR, "d"}}},
        StreamCase{"malformed directives",
                   "#file\"x\" #dir \"y",
                   {{'#'},
                    {T::ID, "file"},
                    {'"'},
                    {T::ID, "x"},
                    {'"'},
                    {'#'},
                    {T::ID, "dir"},
                    {'"'},
                    {T::ID, "y"}}},
        StreamCase{"import clause",
                   "import  a.b_c-1 ;import x.ozm;",
                   {{T::IMPORT, "a.b_c-1"}, {T::IMPORT, "x.ozm"}}},
        StreamCase{"import with a path is no clause",
                   "import lib/a.ozm;",
                   {{T::ID, "import"},
                    {T::ID, "lib"},
                    {'/'},
                    {T::ID, "a"},
                    {T::DOT},
                    {T::ID, "ozm"},
                    {T::SEMICOLON}}},
        StreamCase{"import broken by a newline",
                   "import a\n;",
                   {{T::ID, "import"}, {T::ID, "a"}, {T::SEMICOLON}}},
        StreamCase{"characters that start no token",
                   "? % & | \\ @",
                   {{'?'}, {'%'}, {'&'}, {'|'}, {'\\'}, {'@'}}},
        StreamCase{"bytes above 0x7F are undefined, not the end",
                   "a \xC3\xA9 b",
                   {{T::ID, "a"}, {0xC3}, {0xA9}, {T::ID, "b"}}},
        StreamCase{"NUL is undefined, not the end",
                   "a" + nul + "b",
                   {{T::ID, "a"}, {T::YYUNDEF}, {T::ID, "b"}}},
        StreamCase{"NUL inside comments and data texts",
                   "/*" + nul + "*/ $" + nul + "$",
                   {{T::DOLLARSTRING, "$" + nul + "$"}}}),
    testnames::PrintedCase());

TEST_F(ScannerTest, EveryCallAfterTheEndReturnsEndAgain) {
  std::istringstream in("x");
  Scanner scanner(&in, nullptr, &m_Errors);
  location loc;
  BisonParser::semantic_type value;
  ASSERT_EQ(scanner.lex(&value, &loc), T::ID);
  for (int call = 0; call < 3; ++call) EXPECT_EQ(scanner.lex(&value, &loc), T::END);
  // The machinery's own entry point scans nothing.
  EXPECT_EQ(scanner.yylex(), 0);
}

TEST_F(ScannerTest, TokensLongerThanTheInputBufferScanWhole) {
  const std::string identifier(100000, 'x');
  std::string data = "$";
  // Six characters a round make a data text of 120002 with its two dollar signs, far more than the
  // 16384 bytes the buffer starts with.
  for (int line = 0; line < 20000; ++line) data += "line\n\n";
  data += "$";
  std::vector<std::string> ranges;
  const std::vector<Token> tokens =
      scan(identifier + " " + data + " /*" + identifier + "*/ y", &ranges);
  // An assertion that stops the test, because the lines below index into both vectors.
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_EQ(tokens[0], Token(T::ID, identifier));
  EXPECT_EQ(tokens[1], Token(T::DOLLARSTRING, data));
  EXPECT_EQ(ranges[0], "a.ozm:1.1-100000");
}

/// A scanner whose buffer may take no more than `ceiling` bytes, so that its limit is cheap to
/// reach: from 16384 bytes it doubles once, to 32768.
class CeilingScanner : public Scanner {
 public:
  CeilingScanner(std::istream* in, ErrorList* errors, int ceiling) : Scanner(in, nullptr, errors) {
    // Set before the first lex call, so the limit holds from the first read.
    m_BufferCeiling = ceiling;
  }
};

// With one doubling to 32768, a token of 30000 characters still fits and one of 40000 does not.
constexpr int kCeiling = 1 << 16;

/// The tokens of `text` in a scanner with the lowered ceiling, each with its range.
std::vector<std::string> scanUnderCeiling(const std::string& text, ErrorList& errors) {
  // Static because TokenTooLong leaves this function with a position that the catching test
  // prints, file name included; a local string would be gone by then.
  static const std::string file = "a.ozm";
  std::istringstream in(text);
  CeilingScanner scanner(&in, &errors, kCeiling);
  location loc;
  loc.initialize(&file);
  std::vector<std::string> tokens;
  for (;;) {
    BisonParser::semantic_type value;
    const int kind = scanner.lex(&value, &loc);
    if (kind == T::END) return tokens;
    std::ostringstream token;
    // Eight characters are enough to tell the tokens apart and keep failure output short; the
    // range shows the full length.
    token << takeValue(kind, value).substr(0, 8) << '@' << loc;
    tokens.push_back(token.str());
  }
}

TEST_F(ScannerTest, BlanksAndCommentsOfAnyLengthPassThroughABufferThatCannotGrow) {
  const std::string longRun(4 * kCeiling, 'x');
  const std::string blanks(4 * kCeiling, ' ');
  const std::string text = "a" + blanks + "b\n//" + longRun + "\nc /*" + longRun + "\n" + longRun +
                           "**/d\n" + std::string(30000, 'e');
  EXPECT_EQ(scanUnderCeiling(text, m_Errors),
            (std::vector<std::string>{"a@a.ozm:1.1", "b@a.ozm:1.262146", "c@a.ozm:3.1",
                                      "d@a.ozm:4.1-262148", "eeeeeeee@a.ozm:5.1-30000"}));
}

TEST_F(ScannerTest, TokenLongerThanTheBufferCanGrowIsThrownWithWhereItBegins) {
  // An identifier, a data text, an integer and an import clause. The blanks inside the clause
  // count towards its length, unlike blanks between tokens, which pass in any number.
  for (const std::string& token :
       {std::string(40000, 'x'), "$" + std::string(40000, '\n') + "$", std::string(40000, '7'),
        "import" + std::string(40000, ' ') + "a;"}) {
    try {
      scanUnderCeiling("a\n  " + token, m_Errors);
      ADD_FAILURE() << "no error for " << token.substr(0, 8);
    } catch (const Scanner::TokenTooLong& tooLong) {
      std::ostringstream where;
      where << tooLong.where;
      EXPECT_EQ(where.str(), "a.ozm:2.3");
      EXPECT_STREQ(tooLong.what(), "syntax error, token too long");
    }
  }
}

TEST_F(ScannerTest, RangesCoverTheTokenAndLinesAdvanceAtNewlines) {
  std::vector<std::string> ranges;
  // A tab counts as one column, so "x" is at 3.2, and the carriage return does not disturb the
  // next line's columns.
  scan("interface I\r\n  {\n\tx\n", &ranges);
  EXPECT_EQ(ranges,
            (std::vector<std::string>{"a.ozm:1.1-9", "a.ozm:1.11", "a.ozm:2.3", "a.ozm:3.2"}));
  // Indentation longer than one piece of blanks, and empty lines before an indented token.
  ranges.clear();
  scan("x\n" + std::string(70, ' ') + "y\n\n \n\t z", &ranges);
  EXPECT_EQ(ranges, (std::vector<std::string>{"a.ozm:1.1", "a.ozm:2.71", "a.ozm:5.3"}));
}

TEST_F(ScannerTest, ImportAndDirectiveRangesCoverTheWholeClause) {
  std::vector<std::string> ranges;
  // The clause runs from "import" to its semicolon, 15 columns. The directive has 9 characters and
  // takes in the 3 blanks after it, but not the newline.
  scan("import  x.ozm ;\n#file \"f\"   \ny", &ranges);
  EXPECT_EQ(ranges, (std::vector<std::string>{"a.ozm:1.1-15", "a.ozm:2.1-12", "a.ozm:3.1"}));
}

TEST_F(ScannerTest, TokenAfterACommentBeginsWhereTheCommentBegan) {
  std::vector<std::string> ranges;
  scan("  /* c */x\n/* a\n b */ y /*\n*/z", &ranges);
  // A comment does not step: the token's range starts at the comment, or at the start of the
  // comment's last line when it spans lines.
  EXPECT_EQ(ranges, (std::vector<std::string>{"a.ozm:1.3-10", "a.ozm:3.7", "a.ozm:4.1-3"}));
}

TEST_F(ScannerTest, DataTextAcrossLinesEndsOnItsLastLine) {
  std::vector<std::string> ranges;
  scan("$a\nb$ x\n $\n\nxy$\nz", &ranges);
  EXPECT_EQ(ranges,
            (std::vector<std::string>{"a.ozm:1.1-2.2", "a.ozm:2.4", "a.ozm:3.2-5.3", "a.ozm:6.1"}));
}

TEST_F(ScannerTest, IntegerAboveTheLargestIntIsReportedAtTheLiteral) {
  // The literal is one above INT_MAX. It still yields an INTEGER, held at INT_MAX, so scanning
  // goes on to the semicolon.
  const std::vector<Token> tokens = scan("x = \n  2147483648;");
  EXPECT_EQ(tokens,
            (std::vector<Token>{
                {T::ID, "x"}, {T::EQUAL}, {T::INTEGER, std::to_string(INT_MAX)}, {T::SEMICOLON}}));
  std::ostringstream printed;
  m_Errors.printErrors(printed);
  EXPECT_EQ(printed.str(), "a.ozm:2:3: syntax error, integer out of range\n");
  // Too large for 64 bits as well. The second scan adds to the same list, which makes two errors.
  scan("99999999999999999999999");
  EXPECT_EQ(m_Errors.getErrors().size(), 2u);
}

/// The tokens from the scanner's position to the end of its input.
std::vector<Token> scanRest(Scanner& scanner, location& loc) {
  std::vector<Token> tokens;
  BisonParser::semantic_type value;
  for (int kind = scanner.lex(&value, &loc); kind != T::END; kind = scanner.lex(&value, &loc)) {
    tokens.push_back({kind, takeValue(kind, value)});
  }
  return tokens;
}

// One scanner goes through the files of an import chain in turn: whatever a text left behind,
// stopped anywhere, the next one scans as in a new scanner.
TEST_F(ScannerTest, AnotherTextScansAsInANewScanner) {
  const std::string next = "a -1 /* c */ $d$\nimport b.ozm;";
  const std::vector<Token> fresh = scan(next);
  // The number of tokens says how many lex calls are made before the scanner is switched to the
  // next text.
  struct Left {
    std::string text;
    int tokens;
  };
  // The texts stop in different states: at the end inside a comment, after an out-of-range literal
  // with "y" unread, after a token that needed a larger buffer, and after an import clause with
  // input left.
  for (const Left& left :
       {Left{"/* open comment", 1}, Left{"// open line", 1}, Left{"x = -2147483648 y", 4},
        Left{std::string(40000, 'i'), 1}, Left{"import x.ozm; y", 1}}) {
    SCOPED_TRACE(left.text.substr(0, 16));
    ErrorList firstErrors;
    ErrorList nextErrors;
    // Starts with neither stream nor error list; scanText supplies both before the first lex call.
    Scanner scanner(nullptr, nullptr, nullptr);
    scanner.scanText(left.text, &firstErrors);
    location loc;
    loc.initialize(&m_File);
    BisonParser::semantic_type value;
    for (int k = 0; k < left.tokens; ++k) scanner.lex(&value, &loc);
    // A separate error list shows that the first text's range error does not carry over. The
    // location is not reset, which does no harm as only kinds and values are compared.
    scanner.scanText(next, &nextErrors);
    EXPECT_EQ(scanRest(scanner, loc), fresh);
    EXPECT_FALSE(nextErrors.hasErrors());
  }
}

/// A stream buffer whose first read fails, as a device or a directory does.
class FailingBuffer : public std::streambuf {
 protected:
  // The istream catches this exception and sets its badbit, so the scanner meets a bad stream and
  // not the runtime_error itself.
  int_type underflow() override { throw std::runtime_error("read failed"); }
};

TEST_F(ScannerTest, StreamThatGoesBadIsThrownAsAnInputFailure) {
  FailingBuffer buffer;
  std::istream in(&buffer);
  Scanner scanner(&in, nullptr, &m_Errors);
  location loc;
  BisonParser::semantic_type value;
  // The failure surfaces at the first lex call, not in the constructor. Returned as END, it would
  // make an unreadable file look like an empty one.
  EXPECT_THROW(scanner.lex(&value, &loc), Scanner::InputFailure);
}

}  // namespace
