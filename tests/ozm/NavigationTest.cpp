// Typed navigation getObj<Class>(): direct children of one class over all compositions in
// name order, each in stored order, with the failures of children the model cannot resolve.
#include <string>
#include <vector>

#include "objectmodel/ParentOfClass.h"
#include "tests/ozm/ModelFixture.h"

namespace {

using ozmtest::expectMessage;
using ozmtest::objectsOf;
using Objects = std::vector<const om::Object*>;

// Builds small trees with create() and edit(), then compares the children or ancestors found by
// class with the stored objects, by address. An edit commits a copy into the object already
// stored, so references taken before the edit show the new children afterwards and need not be
// fetched again.
class Navigation : public ozmtest::ModelFixture {};

// Checks the search by class number against the search by class name. Two null results agree as
// well, so classes without a matching ancestor can be listed too.
template <class Class>
void expectAncestorAgreesWithItsName(const om::Object& object) {
  EXPECT_EQ(om::tryGetParentOfClass<Class>(object), object.tryGetParentOfType(Class::ClassName))
      << Class::ClassName;
}

// The fold runs one check per class in the order given, and a failed check does not keep the later
// ones from running.
template <class... Classes>
void expectAncestorsAgreeWithTheirNames(const om::Object& object) {
  (expectAncestorAgreesWithItsName<Classes>(object), ...);
}

TEST_F(Navigation, NearestAncestorOfAClassByNumberIsTheOneFoundByName) {
  // if statement > assignment (its then branch) > variable reference
  const auto& ifStatement = create<ozm::IfStatement>();
  const auto& assignment = create<ozm::AssignmentStatement>();
  edit(ifStatement, [&](ozm::IfStatement& s) { s.setThenStatement(assignment); });
  // The variable reference was created along with the assignment, which gives a chain of three
  // objects from two create() calls.
  const ozm::VariableReference& variable = assignment.getVariable();

  // Both the assignment and the if statement are behaviour statements, so this shows that the
  // nearest one wins.
  EXPECT_EQ(om::tryGetParentOfClass<ozm::BehaviourStatement>(variable), &assignment);
  EXPECT_EQ(om::tryGetParentOfClass<ozm::IfStatement>(variable), &ifStatement);
  EXPECT_EQ(om::tryGetParentOfClass<ozm::BehaviourStatement>(assignment), &ifStatement)
      << "not its own ancestor";
  // An object of the model without a parent gives null. Only an object without a model, as below,
  // raises an exception.
  EXPECT_EQ(om::tryGetParentOfClass<ozm::Location>(ifStatement), nullptr);
  expectAncestorsAgreeWithTheirNames<ozm::Location, ozm::BehaviourStatement, ozm::IfStatement,
                                     ozm::AssignmentStatement, ozm::CompoundStatement,
                                     ozm::InterfaceDeclaration, ozm::Expression>(variable);

  ozm::VariableReference outside;
  expectMessage([&] { om::tryGetParentOfClass<ozm::Location>(outside); }, "Owner is 0");
}

TEST_F(Navigation, IfStatementListsTheElseBranchBeforeTheThenBranch) {
  const auto& ifStatement = create<ozm::IfStatement>();
  const auto& thenBranch = ifStatement.getThenStatement();
  // A new if statement already has a then branch but no else branch, so one child is listed.
  EXPECT_EQ(objectsOf(ifStatement.getObjBehaviourStatement()), Objects{&thenBranch});

  const auto& elseBranch = create<ozm::AssignmentStatement>();
  const auto& thenAssignment = create<ozm::AssignmentStatement>();
  const auto& condition = create<ozm::BooleanNotExpression>();
  edit(ifStatement, [&](ozm::IfStatement& s) {
    s.setElseStatement(elseBranch);
    s.setThenStatement(thenAssignment);
    s.setExpression(condition);
  });
  // The order follows the composition names, Else before Then, and not the order in which the
  // branches read in the source language.
  EXPECT_EQ(objectsOf(ifStatement.getObjBehaviourStatement()),
            (Objects{&elseBranch, &thenAssignment}));
  EXPECT_EQ(objectsOf(ifStatement.getObjAssignmentStatement()),
            (Objects{&elseBranch, &thenAssignment}));
  // Setting a composition that holds one child replaces that child, so the then branch made at
  // creation is no longer listed.
  EXPECT_TRUE(ifStatement.getObjCompoundStatement().empty());
  // The same child is found by its own class and by its base class.
  EXPECT_EQ(objectsOf(ifStatement.getObjBooleanNotExpression()), Objects{&condition});
  EXPECT_EQ(objectsOf(ifStatement.getObjExpression()), Objects{&condition});
  // The and-expression below the condition is a grandchild.
  EXPECT_TRUE(ifStatement.getObjBooleanAndExpression().empty());
}

TEST_F(Navigation, SubclassChildrenPassTheBaseClassTest) {
  const auto& behaviour = create<ozm::Behaviour>();
  const auto& variable = create<ozm::VariableDeclaration>();
  const auto& parameter = create<ozm::ParameterDeclaration>();
  edit(behaviour, [&](ozm::Behaviour& b) {
    b.setVariables(OidVec{variable.getOid(), parameter.getOid()});
  });
  // A parameter declaration is also a variable declaration, so the base class lists both children
  // while the subclass below lists only the parameter.
  EXPECT_EQ(objectsOf(behaviour.getObjVariableDeclaration()), (Objects{&variable, &parameter}));
  EXPECT_EQ(objectsOf(behaviour.getObjParameterDeclaration()), Objects{&parameter});
}

TEST_F(Navigation, NamespaceSeparatesModelsNamespacesAndTypes) {
  const auto& ns = create<ozm::Namespace>();
  const auto& component = create<ozm::ComponentDeclaration>();
  const auto& interface = create<ozm::InterfaceDeclaration>();
  const auto& nested = create<ozm::Namespace>();
  const auto& type = create<ozm::IntTypeDeclaration>();
  edit(ns, [&](ozm::Namespace& n) {
    // The interface is put first although the component was created first, so the check below can
    // tell stored order from creation order.
    n.setModels(OidVec{interface.getOid(), component.getOid()});
    n.addToNamespaces(nested.getOid());
    n.addToTypes(type.getOid());
  });
  EXPECT_EQ(objectsOf(ns.getObjModelDeclaration()), (Objects{&interface, &component}));
  EXPECT_EQ(objectsOf(ns.getObjComponentDeclaration()), Objects{&component});
  EXPECT_EQ(objectsOf(ns.getObjInterfaceDeclaration()), Objects{&interface});
  EXPECT_EQ(objectsOf(ns.getObjNamespace()), Objects{&nested});
  // The child is an int type, found here through its base class.
  EXPECT_EQ(objectsOf(ns.getObjTypeDeclaration()), Objects{&type});
}

TEST_F(Navigation, OnlyDirectChildrenCount) {
  const auto& outer = create<ozm::CompoundStatement>();
  const auto& middle = create<ozm::CompoundStatement>();
  const auto& inner = create<ozm::CompoundStatement>();
  // All three statements have the same class, so only their depth can keep the inner one out of
  // the result.
  edit(middle, [&](ozm::CompoundStatement& s) { s.addToStatements(inner.getOid()); });
  edit(outer, [&](ozm::CompoundStatement& s) { s.addToStatements(middle.getOid()); });
  EXPECT_EQ(objectsOf(outer.getObjCompoundStatement()), Objects{&middle});
}

TEST_F(Navigation, TwoOperandsComeInOperandOrder) {
  const auto& less = create<ozm::IsLessExpression>();
  const auto& left = create<ozm::VariableExpression>();
  const auto& right = create<ozm::VariableExpression>();
  edit(less, [&](ozm::IsLessExpression& e) {
    // The second operand is set first, so an order that merely followed the calls would fail the
    // check.
    e.setExpr2(right);
    e.setExpr1(left);
  });
  EXPECT_EQ(objectsOf(less.getObjVariableExpression()), (Objects{&left, &right}));
  EXPECT_TRUE(less.getObjPlusExpression().empty());
}

TEST_F(Navigation, ArgumentsComeInArgumentOrderAndSubclassesInheritTheMembers) {
  const auto& event = create<ozm::EventInstance>();
  const auto& one = create<ozm::IntConstantExpression>();
  const auto& x = create<ozm::VariableExpression>();
  const auto& two = create<ozm::IntConstantExpression>();
  edit(event, [&](ozm::EventInstance& e) {
    e.setArguments(OidVec{one.getOid(), x.getOid(), two.getOid()});
  });
  // The variable expression between the two constants is dropped and the others keep their
  // relative order.
  EXPECT_EQ(objectsOf(event.getObjIntConstantExpression()), (Objects{&one, &two}));

  const auto& parameter = create<ozm::ParameterDeclaration>();
  // A new parameter has no initial value, so there is nothing to list until one is set.
  EXPECT_TRUE(parameter.getObjIntConstantExpression().empty());
  const auto& three = create<ozm::IntConstantExpression>();
  edit(parameter, [&](ozm::ParameterDeclaration& p) { p.setInitialValue(three); });
  EXPECT_EQ(objectsOf(parameter.getObjIntConstantExpression()), Objects{&three});
  // The type reference already exists after creation, as the initial value does not.
  EXPECT_EQ(objectsOf(parameter.getObjTypeReference()), Objects{&parameter.getType()});

  // A view filled by hand filters in the same way: `three` stays ahead of `one` because it was
  // pushed first, although it was created later.
  ozm::ConstExpressionVec expressions;
  expressions.push_back(&three);
  expressions.push_back(&x);
  expressions.push_back(&one);
  EXPECT_EQ(objectsOf(expressions.asIntConstantExpression()), (Objects{&three, &one}));
}

TEST_F(Navigation, InheritedCompositionsAreWalkedToo) {
  const auto& component = create<ozm::ComponentDeclaration>();
  const auto& behaviour = create<ozm::Behaviour>();
  edit(component, [&](ozm::ComponentDeclaration& c) { c.setBehaviour(behaviour); });
  EXPECT_EQ(objectsOf(component.getObjBehaviour()), Objects{&behaviour});  // from ModelDeclaration
  EXPECT_TRUE(component.getObjPortDeclaration().empty());

  // Only this copy gets the broken reference. It is never committed, so the stored component keeps
  // its behaviour.
  ozm::ComponentDeclaration dangling(component);
  dangling.getCompositionRef(ozm::ModelDeclaration::BehaviourComposition).set(777777);
  // Ports alone are asked for, but every child must resolve.
  expectMessage([&] { dangling.getObjPortDeclaration(); }, "find: Object with id 777777 not found");
}

TEST_F(Navigation, GuardsAndBindings) {
  const auto& guarded = create<ozm::GuardedStatement>();
  // The guard is not filled in at creation, so even the matching class finds nothing at first.
  EXPECT_TRUE(guarded.getObjExpressionGuard().empty());
  const auto& guard = create<ozm::ExpressionGuard>();
  edit(guarded, [&](ozm::GuardedStatement& s) { s.setGuard(guard); });
  EXPECT_EQ(objectsOf(guarded.getObjExpressionGuard()), Objects{&guard});
  // The guard that was set is of a sibling class, so it passes the test for the base class Guard
  // but not this one.
  EXPECT_TRUE(guarded.getObjOtherwiseGuard().empty());
  EXPECT_EQ(objectsOf(guarded.getObjGuard()), Objects{&guard});

  const auto& system = create<ozm::System>();
  EXPECT_TRUE(system.getObjBindingStatement().empty());
  const auto& instance = create<ozm::ComponentInstanceDeclaration>();
  const auto& first = create<ozm::BindingStatement>();
  const auto& plain = create<ozm::ConstructorStatement>();
  const auto& second = create<ozm::BindingStatement>();
  edit(system, [&](ozm::System& s) {
    // The instance sits in another composition and is no statement, so it must appear in neither
    // list below.
    s.addToInstances(instance.getOid());
    s.setStatements(OidVec{second.getOid(), plain.getOid(), first.getOid()});
  });
  EXPECT_EQ(objectsOf(system.getObjBindingStatement()), (Objects{&second, &first}));
  // Binding statements are constructor statements too, so the base class returns all three in the
  // order stored, second, plain, first, and the subclass returns the same order without the plain
  // one.
  EXPECT_EQ(objectsOf(system.getObjConstructorStatement()), (Objects{&second, &plain, &first}));
}

TEST_F(Navigation, ObjectsOutsideAModelNavigateOnlyWhenChildless) {
  ozm::CompoundStatement loose;
  // With no children there is no id to look up, so the missing model does not matter.
  EXPECT_TRUE(loose.getObjIfStatement().empty());
  // The id is stored without being resolved; the failure comes only when navigation looks for the
  // object.
  loose.addToStatements(OID{5});
  expectMessage([&] { loose.getObjIfStatement(); }, "Owner is 0");
  // This call works on the same loose object, so unlike the navigation above it needs no model.
  EXPECT_EQ(loose.toConstVec().size(), 1u);
}

TEST_F(Navigation, EachCallIsANewSnapshot) {
  const auto& compound = create<ozm::CompoundStatement>();
  const auto& first = create<ozm::ReturnStatement>();
  edit(compound, [&](ozm::CompoundStatement& s) { s.addToStatements(first.getOid()); });
  // The result is kept by value, so the later commit cannot change it.
  ozm::ConstReturnStatementVec before = compound.getObjReturnStatement();
  // Two calls with no edit in between compare equal, although each builds its own result.
  EXPECT_EQ(compound.getObjReturnStatement(), before);
  const auto& second = create<ozm::ReturnStatement>();
  edit(compound, [&](ozm::CompoundStatement& s) { s.addToStatements(second.getOid()); });
  // The old result still has one element while a new call sees two.
  EXPECT_EQ(before.size(), 1u);
  EXPECT_EQ(compound.getObjReturnStatement().size(), 2u);
}

}  // namespace
