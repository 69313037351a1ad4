// Builders of statements, guards, expressions and event instances: the tree each one
// commits, the identities of the objects it makes, and the placeholders it leaves (none).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ozm/Builders.h"
#include "ozm/EventInstanceBuilders.h"
#include "ozm/ExpressionBuilders.h"
#include "ozm/StatementBuilders.h"
#include "tests/CaseNames.h"
#include "tests/ozm/BuildersTestModel.h"

namespace ozm_test {
namespace {

using namespace ozm;

// Checks the tree that each builder commits, by comparing its printed form with an expected text.
// A case first makes the arguments, which registers them in the fixture, then calls the builder;
// the printer shows those older objects as <arg N> and newer ones by their offset from the built
// object. The tests then look for objects left outside the tree and for arguments that were not
// adopted. What the printed text leaves out, such as constants, parentheses, bindings and
// locations, is read from the objects by separate tests further down.
struct BuilderCase {
  const char* label;
  // Takes the whole fixture rather than just its model, because the arguments have to be
  // registered in the fixture's args.
  OID (*build)(ModelTest&);
  // Expected text of tree(built). Children are ordered by composition name, not by the order in
  // which they were built.
  const char* tree;
};

class StatementBuilderTest : public ModelTest, public ::testing::WithParamInterface<BuilderCase> {};

TEST_P(StatementBuilderTest, CommitsItsTreeWithoutPlaceholders) {
  const OID built = GetParam().build(*this);
  EXPECT_EQ(tree(built), GetParam().tree);
  // Arguments are older than the built object, so strays does not count them; what it finds was
  // made during the call itself.
  EXPECT_THAT(strays(built), ::testing::IsEmpty());
  // A builder leaves its result without a parent, free for the next builder to adopt.
  EXPECT_EQ(OM.getParentOid(built), NULL_OID);
  const OidSet adopted = OM.getTreeOids(built);
  // An argument that the builder dropped would be missing from the tree and stay behind in the
  // model.
  for (OID passed : args) {
    EXPECT_TRUE(adopted.count(passed)) << "argument " << passed << " not adopted";
  }
}

// Each call makes and registers one more object, so the order of calls decides which <arg N> it
// becomes.
OID anyStatement(ModelTest& t) {
  return t.argOf(ReturnStatement::ClassName);
}
OID anyExpression(ModelTest& t) {
  return t.argOf(IntConstantExpression::ClassName);
}

// Gaps in the offsets come from placeholders that are made with an object and later replaced. For
// the illegal statement, +0 to +3 are the statement with three nested placeholders, +4 to +6 the
// real expression with two, +7 and +8 the real instance with one, and +9 the real reference.
// Passing 0 for an optional child leaves that composition out of the tree.
const BuilderCase StatementCases[] = {
    {"GuardedStatement",
     [](ModelTest& t) {
       // Made in a statement of its own: C++ does not fix the order in which function arguments
       // are evaluated, so two registering calls in one argument list could swap <arg 0> and <arg
       // 1>.
       const OID guard = t.argOf(OtherwiseGuard::ClassName);
       return constructGuardedStatement(t.OM, guard, anyStatement(t));
     },
     "GuardedStatement +0\n"
     "  Guard: <arg 0>\n"
     "  Statement: <arg 1>\n"},
    {"GuardedStatementWithoutGuard",
     [](ModelTest& t) { return constructGuardedStatement(t.OM, 0, anyStatement(t)); },
     "GuardedStatement +0\n"
     "  Statement: <arg 0>\n"},
    {"ExpressionGuard",
     [](ModelTest& t) { return constructExpressionGuard(t.OM, anyExpression(t)); },
     "ExpressionGuard +0\n"
     "  Expression: <arg 0>\n"},
    {"OtherwiseGuard", [](ModelTest& t) { return constructOtherwiseGuard(t.OM); },
     "OtherwiseGuard +0\n"},
    {"CompoundWrapsVariableDeclarations",
     [](ModelTest& t) {
       const OID variable = t.argOf(VariableDeclaration::ClassName);
       // The statement that wraps the declaration takes over its location, so the declaration is
       // given one before the call.
       t.place(variable, t.addFile("m.ozm"), SomePlace);
       return constructCompoundBehaviourStatement(t.OM, {variable, anyStatement(t)});
     },
     "CompoundStatement +0\n"
     "  Statements: VariableDeclarationStatement +1\n"
     "    Variable: <arg 0>\n"
     "  Statements: <arg 1>\n"},
    {"OnEventStatementOfSeveralEvents",
     [](ModelTest& t) {
       // Inside braces the elements are evaluated from left to right, so these two are reliably
       // <arg 0> and <arg 1>.
       const OidVec events{t.argOf(EventInstance::ClassName), t.argOf(EventInstance::ClassName)};
       return constructOnEventStatement(t.OM, events, anyStatement(t));
     },
     "OnEventStatement +0\n"
     "  Events: <arg 0>\n"
     "  Events: <arg 1>\n"
     "  Statement: <arg 2>\n"},
    {"OnEventStatementOfOneEvent",
     [](ModelTest& t) {
       // Passes a single identity instead of a vector; the tree has the same form with one event.
       const OID event = t.argOf(EventInstance::ClassName);
       return constructOnEventStatement(t.OM, event, anyStatement(t));
     },
     "OnEventStatement +0\n"
     "  Events: <arg 0>\n"
     "  Statement: <arg 1>\n"},
    {"BlockingStatement",
     [](ModelTest& t) { return constructBlockingStatement(t.OM, anyStatement(t)); },
     "BlockingStatement +0\n"
     "  Statement: <arg 0>\n"},
    {"IllegalStatementBuildsInnerObjectsInOrder",
     [](ModelTest& t) { return constructIllegalStatement(t.OM); },
     "ActionStatement +0\n"
     "  Expression: ActionExpression +4\n"
     "    Event: EventInstance \"illegal\" +7\n"
     "      Event: EventReference \"illegal\" +9\n"},
    {"AssignmentWithValue",
     [](ModelTest& t) {
       // The variable reference ends up at +2 because +1 was the placeholder it replaced. The
       // value is an older object and takes up no offset.
       return constructAssignmentBehaviourStatement(t.OM, "a.x", anyExpression(t));
     },
     "AssignmentStatement +0\n"
     "  Value: <arg 0>\n"
     "  Variable: VariableReference \"a.x\" +2\n"},
    {"AssignmentWithoutValue",
     [](ModelTest& t) { return constructAssignmentBehaviourStatement(t.OM, "x", 0); },
     "AssignmentStatement +0\n"
     "  Variable: VariableReference \"x\" +2\n"},
    {"NameStatement",
     [](ModelTest& t) { return constructNameStatement(t.OM, "f", true, {anyExpression(t)}); },
     "NameStatement +0\n"
     "  Expression: NameExpression \"f\" +2\n"
     "    Arguments: <arg 0>\n"},
    {"IfStatementWithEverything",
     [](ModelTest& t) {
       // Made in the order condition, then, else, which gives them the numbers 0, 1 and 2. The
       // printer sorts by composition name, so ElseStatement with <arg 2> comes first in the text.
       const OID condition = anyExpression(t);
       const OID thenStatement = anyStatement(t);
       return constructIfStatement(t.OM, condition, thenStatement, anyStatement(t));
     },
     "IfStatement +0\n"
     "  ElseStatement: <arg 2>\n"
     "  Expression: <arg 0>\n"
     "  ThenStatement: <arg 1>\n"},
    {"IfStatementThenOnly",
     [](ModelTest& t) { return constructIfStatement(t.OM, 0, anyStatement(t), 0); },
     "IfStatement +0\n"
     "  ThenStatement: <arg 0>\n"},
    {"ReplyOnPort",
     [](ModelTest& t) { return constructReplyStatement(t.OM, "p", anyExpression(t)); },
     "ReplyStatement +0\n"
     "  Expression: <arg 0>\n"
     "  Port: PortReference \"p\" +1\n"},
    {"ReplyBare", [](ModelTest& t) { return constructReplyStatement(t.OM, "", 0); },
     "ReplyStatement +0\n"},
    {"Return", [](ModelTest& t) { return constructReturnStatement(t.OM, anyExpression(t)); },
     "ReturnStatement +0\n"
     "  Expression: <arg 0>\n"},
    {"ReturnBare", [](ModelTest& t) { return constructReturnStatement(t.OM, 0); },
     "ReturnStatement +0\n"},
};

INSTANTIATE_TEST_SUITE_P(Builders, StatementBuilderTest, ::testing::ValuesIn(StatementCases),
                         [](const auto& info) { return std::string(info.param.label); });

// GoogleTest ties a TEST_P to its own suite, so the base's test does not run for this class.
// Deriving from it only reuses the parameter type and the model, and the test has to be defined
// again below.
class ExpressionBuilderTest : public StatementBuilderTest {};

// Makes the same checks as for statements, except that it does not look at the parent of the
// result.
TEST_P(ExpressionBuilderTest, CommitsItsTreeWithoutPlaceholders) {
  const OID built = GetParam().build(*this);
  EXPECT_EQ(tree(built), GetParam().tree);
  EXPECT_THAT(strays(built), ::testing::IsEmpty());
  const OidSet adopted = OM.getTreeOids(built);
  for (OID passed : args) {
    EXPECT_TRUE(adopted.count(passed)) << "argument " << passed << " not adopted";
  }
}

// In the assignment case the offsets show the order of building, variable +3 before value +4,
// although the text lists Value first. Constants print no value here, so their contents are
// checked by ConstantsKeepTheirValues.
const BuilderCase ExpressionCases[] = {
    {"Not", [](ModelTest& t) { return constructNotExpression(t.OM, anyExpression(t)); },
     "BooleanNotExpression +0\n"
     "  Expr: <arg 0>\n"},
    {"IntConstant", [](ModelTest& t) { return constructIntConstantExpression(t.OM, -7); },
     "IntConstantExpression +0\n"},
    {"Data", [](ModelTest& t) { return constructDataExpression(t.OM, "$x$"); },
     "DataExpression +0\n"},
    {"NamedWithArguments",
     [](ModelTest& t) {
       // Kept apart from the second argument so that the numbering follows the order in the
       // argument list.
       const OID first = anyExpression(t);
       return constructNamedExpression(t.OM, "a.b", true, {first, anyExpression(t)});
     },
     "NameExpression \"a.b\" +0\n"
     "  Arguments: <arg 0>\n"
     "  Arguments: <arg 1>\n"},
    {"AssignmentExpressionBuildsVariableThenValue",
     [](ModelTest& t) { return constructAssignmentExpression(t.OM, "x", "y"); },
     "AssignmentExpression +0\n"
     "  Value: NameExpression \"y\" +4\n"
     "  Variable: VariableReference \"x\" +3\n"},
    {"EventInstanceWithoutPort",
     [](ModelTest& t) { return constructEventInstance(t.OM, "", "e", false); },
     "EventInstance \"e\" +0\n"
     "  Event: EventReference \"e\" +2\n"},
    {"EventInstanceOnPort",
     [](ModelTest& t) { return constructEventInstance(t.OM, "p", "e", true); },
     "EventInstance \"p.e\" +0\n"
     "  Event: EventReference \"e\" +2\n"
     "  Port: PortReference \"p\" +3\n"},
    {"EventInstanceWithArguments",
     [](ModelTest& t) {
       // Both arguments exist before the instance does, so the event and port references keep the
       // offsets +2 and +3 that they have without arguments.
       const OID first = anyExpression(t);
       return constructEventInstance(t.OM, "p", "e", true, {first, anyExpression(t)});
     },
     "EventInstance \"p.e\" +0\n"
     "  Arguments: <arg 0>\n"
     "  Arguments: <arg 1>\n"
     "  Event: EventReference \"e\" +2\n"
     "  Port: PortReference \"p\" +3\n"},
    {"IllegalInstance", [](ModelTest& t) { return constructIllegalInstance(t.OM); },
     "EventInstance \"illegal\" +0\n"
     "  Event: EventReference \"illegal\" +2\n"},
    {"OptionalInstance", [](ModelTest& t) { return constructOptionalInstance(t.OM); },
     "EventInstance \"optional\" +0\n"
     "  Event: EventReference \"optional\" +2\n"},
    {"InevitableInstance", [](ModelTest& t) { return constructInevitableInstance(t.OM); },
     "EventInstance \"inevitable\" +0\n"
     "  Event: EventReference \"inevitable\" +2\n"},
};

INSTANTIATE_TEST_SUITE_P(Builders, ExpressionBuilderTest, ::testing::ValuesIn(ExpressionCases),
                         [](const auto& info) { return std::string(info.param.label); });

/// The ten two-operand builders differ only in the class they make.
struct BinaryCase {
  // A function pointer carries no default arguments, so the placement is part of the type and the
  // test has to pass it.
  OID (*build)(om::ObjectModel&, OID, OID, const Placement&);
  // Written with its namespace; the tests cut off the five characters of "ozm::" to get the
  // printed class name.
  const char* className;
};

class BinaryExpressionTest : public ModelTest, public ::testing::WithParamInterface<BinaryCase> {};

TEST_P(BinaryExpressionTest, TakesBothOperandsInOrder) {
  // The operands are made in two statements so that left is surely <arg 0> and right <arg 1>. Both
  // have the same class, so only these numbers would reveal swapped operands.
  const OID left = anyExpression(*this);
  const OID right = anyExpression(*this);
  // The empty braces stand for a placement that places nothing.
  const OID built = GetParam().build(OM, left, right, {});
  const std::string shortName = std::string(GetParam().className).substr(5);
  EXPECT_EQ(tree(built), shortName + " +0\n  Expr1: <arg 0>\n  Expr2: <arg 1>\n");
  EXPECT_THAT(strays(built), ::testing::IsEmpty());
}

// The test names come from the class names, so each class may appear only once. Dropping "ozm::"
// also removes the colons, which GoogleTest does not accept in a name.
INSTANTIATE_TEST_SUITE_P(
    Builders, BinaryExpressionTest,
    ::testing::Values(BinaryCase{constructAndExpression, "ozm::BooleanAndExpression"},
                      BinaryCase{constructOrExpression, "ozm::BooleanOrExpression"},
                      BinaryCase{constructIsEqualExpression, "ozm::IsEqualExpression"},
                      BinaryCase{constructIsNotEqualExpression, "ozm::IsNotEqualExpression"},
                      BinaryCase{constructIsLessExpression, "ozm::IsLessExpression"},
                      BinaryCase{constructIsLessEqualExpression, "ozm::IsLessEqualExpression"},
                      BinaryCase{constructIsGreaterExpression, "ozm::IsGreaterExpression"},
                      BinaryCase{constructIsGreaterEqualExpression,
                                 "ozm::IsGreaterEqualExpression"},
                      BinaryCase{constructPlusExpression, "ozm::PlusExpression"},
                      BinaryCase{constructMinusExpression, "ozm::MinusExpression"}),
    [](const auto& info) { return std::string(info.param.className).substr(5); });

struct BoolTextCase {
  const char* text;
  BooleanValue expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BoolTextCase. The quotes make the trailing blank of "false " visible.
void PrintTo(const BoolTextCase& c, std::ostream* out) {
  *out << '"' << c.text << '"';
}

class BoolConstantTextTest : public ModelTest,
                             public ::testing::WithParamInterface<BoolTextCase> {};

// The comparison is exact: "False" differs in case and "false " by a blank, so both give boolTrue.
// Unrecognized text is neither refused nor turned into boolUnknown.
TEST_P(BoolConstantTextTest, OnlyTheExactTextFalseIsFalse) {
  const OID built = constructBoolConstantExpression(OM, GetParam().text);
  EXPECT_EQ(get<BooleanConstantExpression>(built).getValue(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Builders, BoolConstantTextTest,
    ::testing::Values(BoolTextCase{"false", boolFalse}, BoolTextCase{"true", boolTrue},
                      BoolTextCase{"False", boolTrue}, BoolTextCase{"FALSE", boolTrue},
                      BoolTextCase{"", boolTrue}, BoolTextCase{"false ", boolTrue}),
    testnames::PrintedCase());

using BuiltValuesTest = ModelTest;

// The printed trees of integer and data constants look alike whatever they hold, so the values are
// read back here. The last builder takes a BooleanValue instead of text and must keep even
// boolUnknown.
TEST_F(BuiltValuesTest, ConstantsKeepTheirValues) {
  EXPECT_EQ(get<IntConstantExpression>(constructIntConstantExpression(OM, -7)).getValue(), -7);
  EXPECT_EQ(get<DataExpression>(constructDataExpression(OM, "$x$")).getValue(), "$x$");
  EXPECT_EQ(get<BooleanConstantExpression>(ConstructBooleanConstantExpression(OM, boolUnknown))
                .getValue(),
            boolUnknown);
}

// Parentheses are recorded as passed, whether or not there are arguments. The inevitable instance
// has no such parameter and is built without them.
TEST_F(BuiltValuesTest, EventInstanceRecordsParenthesesAndNoPort) {
  const EventInstance& plain = get<EventInstance>(constructEventInstance(OM, "", "e", false));
  EXPECT_FALSE(plain.getParentheses());
  EXPECT_FALSE(plain.hasPort());
  EXPECT_TRUE(plain.getArguments().empty());
  EXPECT_TRUE(get<EventInstance>(constructEventInstance(OM, "p", "e", true)).getParentheses());
  EXPECT_FALSE(get<EventInstance>(constructInevitableInstance(OM)).getParentheses());
}

// The parentheses of a call are stored in its name expression, not in the statement. The right
// side of an assignment expression is a bare name, so it has neither parentheses nor arguments.
TEST_F(BuiltValuesTest, NameStatementAndAssignmentExpressionFlags) {
  const NameStatement& call = get<NameStatement>(constructNameStatement(OM, "f", true, {}));
  EXPECT_TRUE(call.getExpression().getParentheses());
  const AssignmentExpression& assignment =
      get<AssignmentExpression>(constructAssignmentExpression(OM, "x", "y"));
  const NameExpression* value = assignment.getValue().asNameExpression();
  // The cast gives null for another class of expression, so the test has to stop here before the
  // pointer is used.
  ASSERT_NE(value, nullptr);
  EXPECT_FALSE(value->getParentheses());
  EXPECT_TRUE(value->getArguments().empty());
}

TEST_F(BuiltValuesTest, CompoundGivesDeclarationStatementTheDeclarationsLocation) {
  const OID variable = constructVariableDeclaration(OM, "int", "x", 0);
  // The declaration must have its location before the compound is built, because the wrapping
  // statement receives it during that call.
  place(variable, addFile("m.ozm"), SomePlace);
  const CompoundStatement& compound =
      get<CompoundStatement>(constructCompoundBehaviourStatement(OM, {variable}));
  ASSERT_EQ(compound.getStatements().size(), 1u);
  const VariableDeclarationStatement* statement =
      compound.getStatements()[0]->asVariableDeclarationStatement();
  ASSERT_NE(statement, nullptr);
  // The wrapper refers to the very declaration that was passed in, not to a copy of it.
  EXPECT_EQ(statement->getVariableOid(), variable);
  ExpectPlace(*statement, SomePlace, "m.ozm");
}

// The reference sits at +1, so it is the one created together with the expression. Had it been
// replaced, as the event reference of an event instance is, it would be at +2.
TEST_F(BuiltValuesTest, EnumConstantReusesItsValueReferenceBoundToTheDeclaration) {
  const OID value = constructEnumValueDeclaration(OM, "Red");
  const OID built = ConstructEnumConstantExpression(OM, get<EnumValueDeclaration>(value));
  EXPECT_EQ(tree(built), "EnumConstantExpression +0\n  Value: EnumValueReference \"Red\" +1\n");
  // The tree shows the name only; this shows that the reference is also bound.
  EXPECT_EQ(get<EnumConstantExpression>(built).getValue().getDeclarationOid(), value);
}

/// Declarations with a location, for the instances that are bound at once.
class BoundEventInstanceTest : public ModelTest {
 public:
  // Event and port get different places, so that the tests can tell from which of the two an
  // instance took its location.
  BoundEventInstanceTest() {
    const OID file = addFile("m.ozm");
    event = constructEventDeclaration(OM, edirIn, "void", "ev", {});
    place(event, file, SomePlace);
    port = constructPortDeclaration(OM, "I", "pp", idirProvided, false, false);
    place(port, file, OtherPlace);
  }
  OID event, port;
};

// The event declaration supplies everything: the name, the binding, and the location of both the
// instance and its event reference.
TEST_F(BoundEventInstanceTest, WithoutPortTakesTheEventsNameAndLocation) {
  const OID built = ConstructEventInstance(OM, get<EventDeclaration>(event));
  EXPECT_EQ(tree(built), "EventInstance \"ev\" +0\n  Event: EventReference \"ev\" +2\n");
  const EventInstance& instance = get<EventInstance>(built);
  EXPECT_EQ(instance.getEvent().getDeclarationOid(), event);
  ExpectPlace(instance, SomePlace, "m.ozm");
  ExpectPlace(instance.getEvent(), SomePlace, "m.ozm");
  EXPECT_THAT(strays(built), ::testing::IsEmpty());
}

// The port's location takes precedence for the instance as a whole. Its name joins both names with
// a dot, "pp" and "ev" giving "pp.ev", while each reference keeps its own plain name.
TEST_F(BoundEventInstanceTest, WithPortIsNamedPortDotEventAtThePort) {
  const OID built =
      ConstructEventInstance(OM, get<EventDeclaration>(event), get<PortDeclaration>(port));
  EXPECT_EQ(tree(built),
            "EventInstance \"pp.ev\" +0\n"
            "  Event: EventReference \"ev\" +2\n"
            "  Port: PortReference \"pp\" +3\n");
  const EventInstance& instance = get<EventInstance>(built);
  EXPECT_EQ(instance.getEvent().getDeclarationOid(), event);
  EXPECT_EQ(instance.getPort().getDeclarationOid(), port);
  ExpectPlace(instance, OtherPlace, "m.ozm");
  ExpectPlace(instance.getPort(), OtherPlace, "m.ozm");
  EXPECT_THAT(strays(built), ::testing::IsEmpty());
}

TEST_F(BoundEventInstanceTest, DestructRemovesTheInstanceFromItsParent) {
  const OID instance = ConstructEventInstance(OM, get<EventDeclaration>(event));
  // Read before the destruction, since the instance can no longer be asked for it afterwards.
  const OID reference = get<EventInstance>(instance).getEventOid();
  // Gives the instance a parent, so that its removal from a list of events can be observed.
  const OID handler = constructOnEventStatement(OM, instance, constructReturnStatement(OM, 0));
  DestructEventInstance(OM, get<EventInstance>(instance));
  // tryFind returns null for an unknown identity where find would throw, which suits a check for
  // absence.
  EXPECT_EQ(OM.tryFind(instance), nullptr);
  EXPECT_EQ(OM.tryFind(reference), nullptr);
  // The handler itself survives with an empty list; an identity left in it would refer to nothing.
  EXPECT_TRUE(get<OnEventStatement>(handler).getEvents().empty());
  // The destroyed reference was bound to the event, so its entry in the user index has to go as
  // well.
  EXPECT_EQ(OM.getUserOids(event), OidSet{});
}

}  // namespace
}  // namespace ozm_test
