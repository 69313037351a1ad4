// The parser engine over the main grammar, fed by the main scanner: syntax-error messages in
// their five forms, recovery, the arguments each action receives, precedence and deep input.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "EngineDriver.h"
#include "tests/CaseNames.h"

namespace {

using Calls = std::vector<std::string>;

// A copy of all that one parse left behind, so it stays valid after the driver and its stream are
// gone.
struct Parsed {
  // 0 means the engine reached the end, possibly after recovering from reported errors; 1 means it
  // gave up. "enum E { a b };" yields 0 together with a message, so a test for valid input has to
  // look at errors too.
  int result;
  std::string errors;
  // One entry per action in the order they ran, as "#number=What(arguments)". Entry k of the
  // vector holds number k + 1. A "0" among the arguments stands for an absent part, and a list is
  // written in brackets.
  Calls calls;
  // Keyed by the number after "#" in calls. The text is "begin-end@position", each as line.column,
  // with the end one past the last character: "import x.ozm;" has 13 characters and gives
  // 1.1-1.14.
  std::map<OID, std::string> ranges;
};

// Each call builds a new driver, so numbering restarts at #1 and nothing carries over from an
// earlier text. The file name is fixed, hence the "a.ozm:" in front of expected messages.
Parsed parse(const std::string& text) {
  std::istringstream in(text);
  enginetest::Driver driver(in, "a.ozm");
  const int result = driver.parse();
  return {result, driver.printedErrors(), driver.m_Calls, driver.m_Ranges};
}

/// The text inside an interface behaviour, so that statements can be written alone.
std::string inBehaviour(const std::string& body) {
  return "interface I { behaviour {\n" + body + "\n} }";
}

struct MessageCase {
  const char* what;
  // A std::string and not a C string, because one case holds a NUL byte that must reach the
  // scanner.
  std::string text;
  int result;
  const char* errors;
};

// gtest prints a failing parameter with this operator, which has to be in the namespace of
// MessageCase to be found.
std::ostream& operator<<(std::ostream& out, const MessageCase& c) {
  return out << c.what;
}

class SyntaxErrors : public ::testing::TestWithParam<MessageCase> {};

TEST_P(SyntaxErrors, AreReportedAtTheOffendingToken) {
  const Parsed parsed = parse(GetParam().text);
  // Compares the whole output, so an extra follow-up message fails the case as well as a wrong
  // one.
  EXPECT_EQ(parsed.errors, GetParam().errors);
  EXPECT_EQ(parsed.result, GetParam().result);
}

// Columns point at the start of the unexpected token: in "enum E { a b };" the "b" is at 12. After
// an error the engine stays silent until three tokens have been shifted, so "a b c d" gives one
// message. The NUL case passes the length 15, since a string built from the bare literal would end
// after 14 characters. 2147483648 is one above the largest int and passes only behind a sign; in
// "1 - 2147483648" the minus is an operator, so the number at column 9 is out of range.
INSTANTIATE_TEST_SUITE_P(
    FiveForms, SyntaxErrors,
    ::testing::Values(
        MessageCase{"empty file", "", 0, ""},
        MessageCase{"lone closing brace", "}", 1, "a.ozm:1:1: syntax error, unexpected }\n"},
        MessageCase{"missing semicolon after an event", "interface I {\n  in bool e() }", 1,
                    "a.ozm:2:15: syntax error, unexpected }, expecting ;\n"},
        MessageCase{"two enumeration values without comma", "enum E { a b };", 0,
                    "a.ozm:1:12: syntax error, unexpected identifier, expecting } or \",\"\n"},
        MessageCase{"trailing comma in a parameter list", "interface I { in bool e(in T a, ); }", 0,
                    "a.ozm:1:33: syntax error, unexpected PARENTHESISCLOSE, expecting . or "
                    "identifier or bool\n"},
        MessageCase{"dotted assignment target", inBehaviour("x.y = 1;"), 1,
                    "a.ozm:2:5: syntax error, unexpected =, expecting ( or ; or . or "
                    "identifier\n"},
        MessageCase{"repeated comparison", inBehaviour("[a == b == c] s;"), 0,
                    "a.ozm:2:9: syntax error, unexpected ISEQUAL\n"},
        MessageCase{"minus before a name", inBehaviour("x = - y;"), 0,
                    "a.ozm:2:7: syntax error, unexpected identifier, expecting integer\n"},
        MessageCase{"reply without parentheses", inBehaviour("reply;"), 0,
                    "a.ozm:2:6: syntax error, unexpected ;, expecting (\n"},
        MessageCase{"inevitable with another trigger", inBehaviour("on inevitable, p.e: s;"), 0,
                    "a.ozm:2:14: syntax error, unexpected \",\", expecting :\n"},
        MessageCase{"assignment without expression", inBehaviour("x = ;"), 0,
                    "a.ozm:2:5: syntax error, unexpected ;\n"},
        MessageCase{"character that starts no token", inBehaviour("x = a & b;"), 1,
                    "a.ozm:2:7: syntax error, unexpected $undefined\n"},
        MessageCase{"byte above 0x7F", "interface I\xC3 {}", 0,
                    "a.ozm:1:12: syntax error, unexpected $undefined, expecting { or .\n"},
        MessageCase{"NUL byte", std::string("interface I {}\0", 15), 1,
                    "a.ozm:1:15: syntax error, unexpected $undefined\n"},
        MessageCase{"integer out of range", "subint S { 0 .. 2147483648 };", 0,
                    "a.ozm:1:17: syntax error, integer out of range\n"},
        MessageCase{"smallest int less one", "subint S { -2147483649 .. 0 };", 0,
                    "a.ozm:1:13: syntax error, integer out of range\n"},
        MessageCase{"magnitude of the smallest int after a binary minus",
                    inBehaviour("x = 1 - 2147483648;"), 0,
                    "a.ozm:2:9: syntax error, integer out of range\n"},
        MessageCase{"magnitude of the smallest int discarded by the recovery",
                    "enum E { a - 2147483648 };", 0,
                    "a.ozm:1:12: syntax error, unexpected MINUS, expecting } or \",\"\n"
                    "a.ozm:1:14: syntax error, integer out of range\n"},
        MessageCase{"import after a declaration", "enum E { a };\nimport x.ozm;", 1,
                    "a.ozm:2:1: syntax error, unexpected import\n"},
        MessageCase{"second error within three tokens is not reported", "enum E { a b c d };", 0,
                    "a.ozm:1:12: syntax error, unexpected identifier, expecting } or \",\"\n"}),
    testnames::PrintedCase());

// The value "a" was already built as #1 when "b" caused the error. Recovery drops the list that
// held it, so the enumeration arrives with no values, and "b" never becomes one.
TEST(Recovery, EnumerationWithoutCommaIsBuiltFromItsNameAlone) {
  const Parsed parsed = parse("enum E { a b };");
  EXPECT_EQ(parsed.calls,
            (Calls{"#1=EnumValue(a)", "#2=Enum(E;[])", "#3=AllTypesAndModels([#2])"}));
}

// Between declarations nothing can absorb the error, so the engine returns 1. What was reduced
// before it keeps its calls, but neither B nor the final AllTypesAndModels is reached.
TEST(Recovery, StrayTokenBetweenDeclarationsEndsTheParse) {
  const Parsed parsed = parse("enum A { a };\nx\nenum B { b };");
  EXPECT_EQ(parsed.result, 1);
  EXPECT_EQ(parsed.calls, (Calls{"#1=EnumValue(a)", "#2=Enum(A;[#1])"}));
}

TEST(Recovery, ErrorInAnInterfaceNameBuildsNothingAfterTheNameAnEmptyInterface) {
  // The error comes before a name is known, so no interface is built, yet the parse goes on to the
  // end and delivers an empty list.
  EXPECT_EQ(parse("interface { in bool e(); }").calls, (Calls{"#1=AllTypesAndModels([])"}));
  // The name was read before the error, so the interface is built from it with no members and no
  // behaviour.
  EXPECT_EQ(parse("interface I ; }").calls,
            (Calls{"#1=Interface(I;[];0)", "#2=AllTypesAndModels([#1])"}));
}

// The first text continues after its closing braces with a name, a ")" and a ";", and still gives
// a single message. The second text has no ")" anywhere, so the recovery runs to the end of the
// input and the result is 1.
TEST(Recovery, ArgumentListRecoveryTakesOverAfterADottedName) {
  const Parsed parsed = parse(inBehaviour("x = y z;") + "\n a ) ; ");
  EXPECT_EQ(parsed.errors, "a.ozm:2:7: syntax error, unexpected identifier\n");
  EXPECT_EQ(parse(inBehaviour("x = y z;")).result, 1);
}

// The magnitude 2147483648 does not fit an int by itself, so sign and number have to be joined
// before the range is judged. The second text shows that a comment and spaces may lie between
// them, and that a leading zero does not make the number octal.
TEST(Actions, SmallestIntIsWrittenAsAMinusSignAndItsMagnitude) {
  const Parsed parsed = parse("subint S { -2147483648 .. 2147483647 };\n" +
                              inBehaviour("x = - /* c */ 02147483648;"));
  EXPECT_EQ(parsed.errors, "");
  EXPECT_EQ(parsed.calls.at(0), "#1=Subint(S;-2147483648;2147483647)");
  EXPECT_EQ(parsed.calls.at(1), "#2=Int(-2147483648)");
}

// Parts are numbered before the whole that contains them, because an action runs when its
// construct is complete. The import clause and #dir are handled by calls of their own and appear
// in no list, while the native text is a member of the namespace. The last argument of #dir is a
// token count: the import clause is one token and "N.M" is three, which makes #dir the 62nd.
TEST(Actions, DeclarationsReceiveTheirPartsRangesAndPositions) {
  const Parsed parsed = parse(
      "import x.ozm;\n"
      "namespace N.M {\n"
      "  interface I { subint S { -1 .. 5 }; out bool e(inout T a, .U.V b); }\n"
      "  component C { provides external I p; requires injected J r; system { K k; p <=> k.*; } }\n"
      "  $native$ #dir \"d\"\n"
      "}\n");
  EXPECT_EQ(parsed.errors, "");
  EXPECT_EQ(parsed.calls, (Calls{
                              "#1=import(x.ozm;1)",
                              "#2=Subint(S;-1;5)",
                              "#3=Parameter(inout;T;a)",
                              "#4=Parameter(in;.U.V;b)",
                              "#5=Event(out;bool;e;[#3,#4])",
                              "#6=Interface(I;[#2,#5];0)",
                              "#7=Port(provides+external;I;p)",
                              "#8=Port(requires+injected;J;r)",
                              "#9=Instance(K;k)",
                              "#10=Binding(p;k.*)",
                              "#11=System([#9,#10])",
                              "#12=Component(C;[#7,#8];0;#11)",
                              "#13=Native($native$)",
                              "#14=#dir(d;62)",
                              "#15=Namespace(N.M;[#6,#12,#13])",
                              "#16=AllTypesAndModels([#15])",
                          }));
  // A namespace, interface, type or component is positioned at its name, an event at its type,
  // a port at its name, a binding at its right end, an instance at its component name.
  EXPECT_EQ(parsed.ranges.at(15), "2.1-6.2@2.11");
  // The range starts at the keyword in column 3, and the name follows "interface " at column 13.
  EXPECT_EQ(parsed.ranges.at(6), "3.3-3.71@3.13");
  // The range takes in the semicolon at column 68 and so ends at 69. The position is that of
  // "bool" at 43, not of "out" at 39.
  EXPECT_EQ(parsed.ranges.at(5), "3.39-3.69@3.43");
  EXPECT_EQ(parsed.ranges.at(7), "4.17-4.39@4.37");
  // The range begins at the left end "p" in column 77, while the position is that of "k.*" in
  // column 83.
  EXPECT_EQ(parsed.ranges.at(10), "4.77-4.87@4.83");
  EXPECT_EQ(parsed.ranges.at(9), "4.72-4.76@4.72");
  EXPECT_EQ(parsed.ranges.at(1), "1.1-1.14@1.1");
  // A parameter without direction begins where the token before it ended.
  EXPECT_EQ(parsed.ranges.at(4), "3.60-3.67@3.61");
}

// The "else" belongs to the nearer "if": #16 holds both f() and p.reply(), and the outer #17 has 0
// in place of an else part. The guard wraps the whole "on" statement, so #11 is built from #3 and
// #10. A reply without a port has an empty first argument, and one without a value has 0 as its
// second.
TEST(Actions, StatementsReceiveTheirPartsRangesAndPositions) {
  const Parsed parsed =
      parse(inBehaviour("bool b = true;\n"
                        "[otherwise] on p.e(x <- y), q.f: { reply(1); }\n"
                        "if (b) if (c) f(); else p.reply();"));
  EXPECT_EQ(parsed.errors, "");
  EXPECT_EQ(parsed.calls, (Calls{
                              "#1=Bool(true)",
                              "#2=Variable(bool;b;#1)",
                              "#3=Otherwise()",
                              "#4=<-(x;y)",
                              "#5=Trigger(p.e([#4]))",
                              "#6=Trigger(q.f)",
                              "#7=Int(1)",
                              "#8=Reply(;#7)",
                              "#9=Compound([#8])",
                              "#10=On([#5,#6];#9)",
                              "#11=Guarded(#3;#10)",
                              "#12=Name(b)",
                              "#13=Name(c)",
                              "#14=Call(f([]))",
                              "#15=Reply(p;0)",
                              "#16=If(#13;#14;#15)",
                              "#17=If(#12;#16;0)",
                              "#18=Behaviour(;[#2,#11,#17])",
                              "#19=Interface(I;[];#18)",
                              "#20=AllTypesAndModels([#19])",
                          }));
  EXPECT_EQ(parsed.ranges.at(2), "2.1-2.15@2.6");
  // The binding of a trigger argument is positioned at its "<-", column 22, and not at its left
  // name in column 20.
  EXPECT_EQ(parsed.ranges.at(4), "3.20-3.26@3.22");
  // The range of the outer "if" runs over the inner one and its else part up to the last
  // semicolon, 34 characters in all.
  EXPECT_EQ(parsed.ranges.at(17), "4.1-4.35@4.1");
}

// If a token of lookahead were read first, each clause would report one more: the first import
// would show 2 instead of 1. An enumeration of six tokens lies between #file at 3 and #imported,
// which therefore reports 10.
TEST(Actions, ClausesAreHandledBeforeTheNextTokenIsRead) {
  // The count is the number of tokens read when the handler ran, its own included.
  EXPECT_EQ(parse("import a.ozm; import b.ozm;\n#file \"f\" enum E { e }; #imported \"g\"").calls,
            (Calls{"#1=import(a.ozm;1)", "#2=import(b.ozm;2)", "#3=#file(f;3)", "#4=EnumValue(e)",
                   "#5=Enum(E;[#4])", "#6=#imported(g;10)", "#7=AllTypesAndModels([#5])"}));
}

// Forms that begin with a name are told apart by what follows it: another name makes a variable,
// "=" an assignment, "(" a call with a list, and ";" a call without one. That is why Call(x.y) and
// Call(x.y([])) differ. In "return - 5" sign and number form a single Int. The keyword is also
// accepted in the spelling "behavior".
TEST(Actions, BehaviourBodyFormsAreToldApart) {
  const Parsed parsed = parse(
      "interface I { behavior b {\n"
      "x y; x; x.y; x = 1; x.y(); reply(); p.q.reply(1); return; bool f() { return - 5; }\n"
      "} }");
  EXPECT_EQ(parsed.errors, "");
  EXPECT_EQ(parsed.calls, (Calls{
                              "#1=Variable(x;y;0)",
                              "#2=Call(x)",
                              "#3=Call(x.y)",
                              "#4=Int(1)",
                              "#5=Assign(x;#4)",
                              "#6=Call(x.y([]))",
                              "#7=Reply(;0)",
                              "#8=Int(1)",
                              "#9=Reply(p.q;#8)",
                              "#10=Return(0)",
                              "#11=Int(-5)",
                              "#12=Return(#11)",
                              "#13=Function(bool;f;[];[#12])",
                              "#14=Behaviour(b;[#1,#2,#3,#5,#6,#7,#9,#10,#13])",
                              "#15=Interface(I;[];#14)",
                              "#16=AllTypesAndModels([#15])",
                          }));
  // An assignment is positioned at its "=".
  EXPECT_EQ(parsed.ranges.at(5), "2.14-2.20@2.16");
}

// "external" goes with both directions, "injected" with "requires" alone. The second port of the
// last text has no qualifier, which shows that the one before it does not leak into the next port.
TEST(Actions, PortDirectionsTakeOnlyTheirOwnQualifiers) {
  EXPECT_EQ(parse("component C { provides injected I p; }").errors,
            "a.ozm:1:24: syntax error, unexpected injected, expecting . or identifier\n");
  EXPECT_EQ(parse("component C { requires external I p; requires I q; }").calls,
            (Calls{"#1=Port(requires+external;I;p)", "#2=Port(requires;I;q)",
                   "#3=Component(C;[#1,#2];0;0)", "#4=AllTypesAndModels([#3])"}));
}

TEST(Actions, OperatorsGroupByTheirLevels) {
  // Returns the calls of the expression alone.
  const auto expressions = [](const std::string& expr) {
    Calls calls = parse(inBehaviour("x = " + expr + ";")).calls;
    // Cuts the four closing calls, which are Assign, Behaviour, Interface and AllTypesAndModels.
    // The expression must therefore parse to the end; with fewer than four calls the end iterator
    // would lie before the start.
    return Calls(calls.begin(), calls.end() - 4);
  };
  // "!=" binds tighter than "==" and is built first on whichever side it stands. In "#5===(#1;#4)"
  // the first "=" ends the number and the other two are the operator.
  EXPECT_EQ(expressions("a == b != c"),
            (Calls{"#1=Name(a)", "#2=Name(b)", "#3=Name(c)", "#4=!=(#2;#3)", "#5===(#1;#4)"}));
  EXPECT_EQ(expressions("a != b == c"),
            (Calls{"#1=Name(a)", "#2=Name(b)", "#3=!=(#1;#2)", "#4=Name(c)", "#5===(#3;#4)"}));
  // "-" binds tighter than "+", so this is a + (b - c).
  EXPECT_EQ(expressions("a + b - c"),
            (Calls{"#1=Name(a)", "#2=Name(b)", "#3=Name(c)", "#4=-(#2;#3)", "#5=+(#1;#4)"}));
  // Equal minus signs group from the left, as (a - b) - c.
  EXPECT_EQ(expressions("a - b - c"),
            (Calls{"#1=Name(a)", "#2=Name(b)", "#3=-(#1;#2)", "#4=Name(c)", "#5=-(#3;#4)"}));
  // "!" applies to "a" alone, before the comparison, and "&&" groups before "||".
  EXPECT_EQ(expressions("! a == b || c && d"),
            (Calls{"#1=Name(a)", "#2=Not(#1)", "#3=Name(b)", "#4===(#2;#3)", "#5=Name(c)",
                   "#6=Name(d)", "#7=And(#5;#6)", "#8=Or(#4;#7)"}));
  // A minus before a number belongs to the constant, so only the middle one is an operator.
  EXPECT_EQ(expressions("- 1 - - 1"), (Calls{"#1=Int(-1)", "#2=Int(-1)", "#3=-(#1;#2)"}));
  EXPECT_EQ(expressions("!!a"), (Calls{"#1=Name(a)", "#2=Not(#1)", "#3=Not(#2)"}));
}

TEST(Robustness, ArbitraryTokenSequencesEndInAResultWithoutCrashing) {
  // Fragments of the language in random order exercise recovery from every kind of state; the
  // value slots must be discarded cleanly whatever the engine pops.
  const std::vector<std::string> fragments = {
      "interface", "component", "namespace", "enum",     "subint", "extern",      "behaviour",
      "system",    "in",        "out",       "bool",     "on",     "if",          "else",
      "reply",     "return",    "requires",  "provides", "I",      "x.y",         "1",
      "-",         "==",        "<-",        "{",        "}",      "(",           ")",
      "[",         "]",         ";",         ",",        ":",      "..",          "<=>",
      "*",         "=",         "!",         "$d$",      "&",      "#file \"f\"", "import a.ozm;",
      "optional",  "otherwise", "illegal",   "true"};
  // With a fixed seed each run tries the same sequences, so a failure can be repeated. The numbers
  // are reduced with "%" and not with a library distribution, whose results may differ between
  // standard libraries.
  std::mt19937 random(20261215);
  for (int round = 0; round < 5000; ++round) {
    std::string text;
    // From 0 to 39 fragments, so the empty text occurs as well.
    const int length = static_cast<int>(random() % 40);
    // The space keeps neighbours apart: "I" followed by "1" stays two tokens instead of becoming
    // the name "I1".
    for (int i = 0; i < length; ++i) text += fragments[random() % fragments.size()] + " ";
    const Parsed parsed = parse(text);
    // Stops at the first bad round and prints its text, which is the input needed to reproduce it.
    ASSERT_TRUE(parsed.result == 0 || parsed.result == 1) << text;
  }
}

TEST(DeepInput, NestingDoesNotExhaustTheStack) {
  // The nesting has to be held in memory that grows, since one native call per level could exhaust
  // the stack at this depth.
  const int depth = 100000;
  const std::string expr = std::string(depth, '(') + "1" + std::string(depth, ')');
  const std::string blocks = std::string(depth, '{') + std::string(depth, '}');
  const Parsed parsed = parse(inBehaviour("x = " + expr + ";\n" + blocks));
  EXPECT_EQ(parsed.result, 0);
  EXPECT_EQ(parsed.errors, "");
  // Int and Assign make 2, each pair of braces adds one Compound, and Behaviour, Interface and
  // AllTypesAndModels make 3: 100005 calls. Parentheses record no call.
  EXPECT_EQ(parsed.calls.size(), 2u + depth + 3u);
}

}  // namespace
