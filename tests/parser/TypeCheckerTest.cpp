// The type pass over parsed and resolved model texts: operand rules, declarations, statements,
// bindings, and the problems it leaves to the resolver.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/BuiltinContent.h"
#include "ozm/Factory.g.h"
#include "parser/Parser.h"
#include "parser/Resolver.h"
#include "parser/TypeChecker.h"

namespace {

using language::TypeChecker;

// Runs model texts through parser, resolver and type checker in that order, and compares the
// printed problems of the type pass with an exact string. typeText() carries a text through all
// three steps and also checks that the first two went as expected, so a typing case cannot pass
// because of an unnoticed syntax error. The TypeErrors suites feed it tables of cases. The plain
// tests at the end ask for the types of single expressions and try very deep nesting. All steps
// work on the one model of the fixture, each relying on what the step before left in it.
class Typing : public ::testing::Test {
 protected:
  // The parser adds to an existing root, so this has to come before any text is parsed.
  Typing() { model.createRecursive(ozm::Root::ClassName); }

  /// Parses and resolves; the printed problems of the type pass.
  std::string typeText(const std::string& text, bool resolves = true) {
    std::istringstream in(text);
    // The file name given here is the one that starts each expected message.
    parser.parseStream(in, "m.ozm", {}, true, false, false);
    std::ostringstream parseErrors;
    parser.printErrors(parseErrors);
    // A syntax error fails the test but does not end it; the text is attached so that the failing
    // case can be read.
    EXPECT_EQ(parseErrors.str(), "") << text;
    language::Resolver resolver(model, parser.getFiles());
    const bool resolved = resolver.resolveAllReferences();
    std::ostringstream resolverErrors;
    resolver.printErrors(resolverErrors);
    // The resolver has to succeed or fail just as the case says. What it printed is shown only
    // when that expectation is not met, and it is not part of the returned string.
    EXPECT_EQ(resolved, resolves) << text << resolverErrors.str();
    // The type pass runs even after a failed resolution, since some cases are about what it still
    // reports then.
    TypeChecker checker(model, parser.getFiles());
    const bool ok = checker.checkAllExpressionTypes();
    std::ostringstream out;
    checker.printErrors(out);
    // The result and the printed list are compared only for resolved texts. When names are
    // unresolved the list alone is checked.
    if (resolves) {
      EXPECT_EQ(ok, out.str().empty()) << text;
    }
    return out.str();
  }

  // Declared in the order in which they depend on each other: the model takes the factory and the
  // parser takes the model.
  ozm::Factory factory;
  om::ObjectModel model{factory};
  language::Parser parser{model};
};

// One text with the exact list of problems it must give, in order and with locations. An empty
// list means that the type pass has nothing to say. resolves is false for texts with a name that
// the resolver cannot find.
struct TypeCase {
  const char* name;
  const char* text;
  const char* errors;
  bool resolves = true;
};

// Joins the fixture with the parameter interface, so that plain TEST_F tests can use Typing
// without a parameter.
class TypeErrors : public Typing, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(TypeErrors, ReportsEveryProblemAtItsLocation) {
  EXPECT_EQ(typeText(GetParam().text, GetParam().resolves), GetParam().errors);
}

// The name becomes part of the test name, so it may hold only letters, digits and underscores and
// must be unique within its suite.
std::string caseName(const ::testing::TestParamInfo<TypeCase>& info) {
  return info.param.name;
}

// Declarations shared by the behaviour cases: subranges S and T, enumerations E and F, data D.
#define DECLS                                                                  \
  "subint S { 0 .. 3 }; subint T { 1 .. 5 }; enum E { A, B }; enum F { C };\n" \
  "extern D $text$;\n"

INSTANTIATE_TEST_SUITE_P(
    Expressions, TypeErrors,
    ::testing::Values(
        TypeCase{"SumOfBooleanAndInteger",
                 DECLS "interface I { in void e(); behaviour {\n"
                       "  bool b = true;\n  [b + 1 < 2] illegal;\n} }",
                 "m.ozm:5:6: '+' requires an int first argument\n"},
        TypeCase{"SubrangesCompareButEnumerationsDoNot",
                 DECLS "interface I { in void e(); behaviour {\n"
                       "  S s = 0; T t = 1; E x = E.A; F y = F.C;\n"
                       "  [s == t] illegal;\n  [x == y] illegal;\n} }",
                 "m.ozm:6:6: '==' requires two arguments of equal type\n"},
        TypeCase{"EqualityOfDataValues",
                 DECLS "interface I { in void e(); }\ncomponent C { provides I p; behaviour {\n"
                       "  D d = $x$;\n  [d != d] illegal;\n} }",
                 "m.ozm:6:6: data type argument not allowed as first argument in '!='\n"
                 "m.ozm:6:6: data type argument not allowed as second argument in '!='\n"},
        TypeCase{"OperatorsCheckTheirOperands",
                 DECLS "interface I { in void e(); behaviour {\n"
                       "  bool b = true; E x = E.A;\n"
                       "  [!1] illegal;\n  [b && 1] illegal;\n  [1 || b] illegal;\n"
                       "  [x < 1] illegal;\n  [1 >= b] illegal;\n  [b - x == 0] illegal;\n"
                       "} }",
                 "m.ozm:5:4: 'not' requires a boolean argument\n"
                 "m.ozm:6:6: '&&' requires a boolean second argument\n"
                 "m.ozm:7:6: '||' requires a boolean first argument\n"
                 "m.ozm:8:6: '<' requires an int first argument\n"
                 "m.ozm:9:6: '>=' requires an int second argument\n"
                 "m.ozm:10:6: '-' requires an int first argument\n"
                 "m.ozm:10:6: '-' requires an int second argument\n"},
        TypeCase{"EnumerationLiteralAndVariableValue",
                 DECLS "interface I { in void e(); behaviour {\n"
                       "  E x = E.A; bool b = x.B;\n  [x == E.B && x.A] illegal;\n} }",
                 ""},
        TypeCase{"FunctionArguments",
                 DECLS "interface I { in void e(); behaviour {\n"
                       "  bool f(S v) { return true; }\n  bool b = true;\n"
                       "  [f(1, 2)] illegal;\n  [f()] illegal;\n  [f(b)] illegal;\n} }",
                 "m.ozm:6:9: unexpected argument\n"
                 "m.ozm:7:4: missing arguments in Function call: 'f'\n"
                 "m.ozm:8:6: argument does not match Parameter Type\n"},
        TypeCase{"ActionArguments",
                 DECLS "interface I { in void e(); }\ninterface J { in void f(S v); }\n"
                       "component C { provides I p; requires J r; behaviour {\n"
                       "  bool b = true;\n  on p.e: { r.f(true); r.f(nothing); }\n} }",
                 "m.ozm:7:17: Parameter value does not match with expected type\n"
                 "m.ozm:7:28: Expression not properly typed\n",
                 false}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    Declarations, TypeErrors,
    ::testing::Values(TypeCase{"DataReturnTypes",
                               DECLS
                               "namespace N { namespace M { interface I { in D e(); behaviour {\n"
                               "  D g() { return $x$; }\n} } } }",
                               "m.ozm:3:46: Datatype is not allowed as return type: 'D'\n"
                               "m.ozm:4:3: Datatype is not allowed as return type: 'D'\n"},
                      TypeCase{"StateVariableInitialValues",
                               DECLS "interface I { in void e(); behaviour {\n"
                                     "  bool b = 1;\n  S s = 2;\n  T t = s;\n  E x = F.C;\n} }",
                               "m.ozm:4:8: type mismatch: 'bool' expected, found: 'int'\n"
                               "m.ozm:7:5: type mismatch: 'E' expected, found: 'F'\n"},
                      TypeCase{"BindingsOfDifferentInterfaces",
                               "interface I { in void e(); }\ninterface J { in void e(); }\n"
                               "component C { provides I p; requires J r; requires I s; }\n"
                               "component Sys { provides I p; system {\n"
                               "  C a; C b;\n  a.r <=> b.p;\n  a.s <=> b.*;\n  p <=> a.p;\n} }",
                               "m.ozm:6:11: '<=>' requires two arguments of equal type\n"}),
    caseName);

// An assignment is reported at its '=', unlike an initial value. When the right-hand side is
// itself wrong, as in s = b + 1, only the inner problem is given. The same sum as a guard gives
// just the '+' message, but as an if condition it gives "Boolean guard expected" as well, so the
// two paths differ. A reply may use an enumeration of the interface but not one declared inside
// the behaviour. An integer is accepted as the return value of a subrange function, a boolean is
// not.
INSTANTIATE_TEST_SUITE_P(
    Statements, TypeErrors,
    ::testing::Values(TypeCase{"Assignments",
                               DECLS "interface I { in void e(); behaviour {\n"
                                     "  bool b = true; S s = 0;\n"
                                     "  on e: { b = 1; s = 3; s = b + 1; }\n} }",
                               "m.ozm:5:13: Variable and expression types do not match: 'b'\n"
                               "m.ozm:5:31: '+' requires an int first argument\n"},
                      TypeCase{"LocalVariables",
                               DECLS "interface I { in void e(); behaviour {\n"
                                     "  on e: { bool l = 1; S m = 2; }\n} }",
                               "m.ozm:4:16: type mismatch: 'bool' expected, found: 'int'\n"},
                      TypeCase{"GuardsAndConditions",
                               DECLS "interface I { in void e(); behaviour {\n"
                                     "  bool b = true;\n"
                                     "  [1] illegal;\n  [b + 1] illegal;\n"
                                     "  on e: if (1) illegal; else if (b + 1) illegal;\n} }",
                               "m.ozm:5:4: Boolean guard expected\n"
                               "m.ozm:6:6: '+' requires an int first argument\n"
                               "m.ozm:7:13: Boolean guard expected\n"
                               "m.ozm:7:36: '+' requires an int first argument\n"
                               "m.ozm:7:36: Boolean guard expected\n"},
                      TypeCase{"Replies",
                               DECLS "interface I { enum G { X }; in G e(); in E f(); behaviour {\n"
                                     "  enum L { Y };\n"
                                     "  on e: reply(G.X);\n  on f: reply(L.Y);\n} }",
                               "m.ozm:6:15: Behaviour-local Enum value is not allowed in reply\n"},
                      TypeCase{"Returns",
                               DECLS "interface I { in void e(); behaviour {\n"
                                     "  bool f() { return; }\n  void g() { return true; }\n"
                                     "  S h() { return true; }\n  T k() { return 1; }\n} }",
                               "m.ozm:4:14: Valued function must return a value.\n"
                               "m.ozm:5:21: Return expression not allowed in void function.\n"
                               "m.ozm:6:18: Return type does not match function type.\n"}),
    caseName);

// The type pass must not repeat what the resolver has already reported. A local with an unknown
// initial value still gets a message, because its expected type is known, while an equality with
// an unknown name stays silent. In the last case a.r <=> b.p joins different interfaces and would
// be reported on its own, but the unresolved a.q before it ends the check of the bindings.
INSTANTIATE_TEST_SUITE_P(
    Unresolved, TypeErrors,
    ::testing::Values(
        TypeCase{"LocalInitialisedWithAnUnknownName",
                 DECLS "interface I { in void e(); behaviour {\n  on e: { S m = nothing; }\n} }",
                 "m.ozm:4:13: cannot determine type of right hand side, expected: 'S'\n", false},
        TypeCase{"EqualityWithAnUnknownNameSaysNothing",
                 DECLS "interface I { in void e(); behaviour {\n  [nothing == 1] illegal;\n} }", "",
                 false},
        TypeCase{"UnresolvedBindingPortEndsTheBindingCheck",
                 "interface I { in void e(); }\ninterface J { in void e(); }\n"
                 "component C { provides I p; requires J r; }\n"
                 "component Sys { provides I p; system {\n"
                 "  C a; C b;\n  a.q <=> b.p;\n  a.r <=> b.p;\n} }",
                 "", false}),
    caseName);

TEST_F(Typing, ExpressionTypesCanBeAskedOfAModelAlone) {
  // Called only to fill the model; the returned problems are not looked at.
  typeText(DECLS "interface I { in void e(); behaviour { E x = E.B; S s = 1; } }");
  // Built without the parser's file list, which a caller that only wants types does not need.
  TypeChecker alone(model);
  for (const ozm::VariableDeclaration* v :
       ozm::GetRoot(model).getNamespaces()[0]->getModels()[0]->getBehaviour().getVariables()) {
    // Set anew for each variable, so a problem with one value cannot show up at the next.
    bool correct = true;
    const ozm::TypeDeclaration* type = alone.tryGetAndCheckType(v->getInitialValue(), correct);
    // Ends the test on null, because the type is dereferenced below.
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(correct);
    // The type is that of the value, not of the variable: x = E.B gives E, but s = 1 gives int
    // although s is declared as S.
    EXPECT_EQ(type->getName(), v->getName() == "x" ? "E" : "int");
  }
}

TEST_F(Typing, DeepExpressionsAndStatementsDoNotExhaustTheStack) {
  // The text gets 5000 ifs inside one another, then a guard with 5000 opening parentheses that
  // nests to the left, as in ((b && 1) && 1).
  const int depth = 5000;
  std::string text = DECLS "interface I { in void e(); behaviour {\n  bool b = true;\n  on e: ";
  for (int i = 0; i < depth; ++i) text += "if (b) ";
  text += "illegal;\n  [";
  for (int i = 0; i < depth; ++i) text += "(";
  text += "b";
  for (int i = 0; i < depth; ++i) text += " && 1)";
  text += "] illegal;\n} }";
  std::string errors = typeText(text);
  // Each '&&' has an integer as its second operand and gives one line. The count is exactly 5000
  // because a faulty '&&' still counts as boolean for the one around it and causes no further
  // message there.
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), depth);
}

}  // namespace
