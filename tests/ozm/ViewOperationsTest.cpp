// View casts, projections and identity projections: element order and repetitions kept,
// the four projection cases, and the failures that pass through from the accessors.
#include <string>
#include <vector>

#include "tests/ozm/ModelFixture.h"

namespace {

using ozmtest::expectMessage;
using ozmtest::objectsOf;
using Objects = std::vector<const om::Object*>;

// A narrowing cast filters a view by class and a widening cast retypes it. Both give a new view in
// the order of the source, so the tests compare lists of object addresses, in order, rather than
// the contents of the objects.
class ViewCasts : public ozmtest::ModelFixture {};

// Four locations of three kinds go in, and each cast must pick out just its own branch. The named
// ones sit at positions 0 and 3 and come out as {first, second}: the two in between are dropped
// and leave no null behind.
TEST_F(ViewCasts, NarrowingKeepsTheBranchInSourceOrder) {
  const auto& first = create<ozm::Namespace>();
  const auto& ifStatement = create<ozm::IfStatement>();
  const auto& system = create<ozm::System>();
  const auto& second = create<ozm::Namespace>();
  ozm::ConstLocationVec locations;
  for (const ozm::Location* l :
       std::vector<const ozm::Location*>{&first, &ifStatement, &system, &second}) {
    locations.push_back(l);
  }
  EXPECT_EQ(objectsOf(locations.asNamed()), (Objects{&first, &second}));
  EXPECT_EQ(objectsOf(locations.asBehaviourStatement()), Objects{&ifStatement});
  EXPECT_EQ(objectsOf(locations.asSystem()), Objects{&system});
  // A cast that matches no element gives an empty view instead of failing.
  EXPECT_TRUE(locations.asExpression().empty());
  // Casts can be chained because each result is itself a view, here narrowed one level further.
  EXPECT_EQ(objectsOf(locations.asNamed().asNamespace()), (Objects{&first, &second}));
  // The casts build new views, so the source must still hold all four elements.
  EXPECT_EQ(locations.size(), 4u);
}

// The component is pushed at both ends. A cast that collected into a set, or stopped at the first
// match, would give one entry here instead of two.
TEST_F(ViewCasts, NarrowingKeepsDeeperSubclassesAndRepetitions) {
  const auto& component = create<ozm::ComponentDeclaration>();
  const auto& internal = create<ozm::InternalDeclaration>();
  const auto& enumType = create<ozm::EnumTypeDeclaration>();
  ozm::ConstNamedVec named;
  named.push_back(&component);
  named.push_back(&internal);
  named.push_back(&enumType);
  named.push_back(&component);
  // The objects pushed are of strict subclasses of the classes asked for, so a test for the exact
  // class would find nothing.
  EXPECT_EQ(objectsOf(named.asModelDeclaration()), (Objects{&component, &component}));
  EXPECT_EQ(objectsOf(named.asPortDeclaration()), Objects{&internal});
  EXPECT_EQ(objectsOf(named.asTypeDeclaration()), Objects{&enumType});
}

// Widening has nothing to filter, since a component is also a named object and a location: a, b, a
// must come back as three entries.
TEST_F(ViewCasts, WideningKeepsEveryElementAndNarrowsBack) {
  const auto& a = create<ozm::ComponentDeclaration>();
  const auto& b = create<ozm::ComponentDeclaration>();
  ozm::ConstComponentDeclarationVec components;
  components.push_back(&a);
  components.push_back(&b);
  components.push_back(&a);
  EXPECT_EQ(objectsOf(components.asLocation()), (Objects{&a, &b, &a}));
  EXPECT_EQ(objectsOf(components.asNamed()), (Objects{&a, &b, &a}));
  // Going up to the parent class and down again must give an equal view, with the repeated element
  // still in it.
  EXPECT_EQ(components.asModelDeclaration().asComponentDeclaration(), components);
  EXPECT_TRUE(ozm::ConstComponentDeclarationVec().asModelDeclaration().empty());
}

// The base class can be instantiated itself, so a view of it may hold objects that belong to none
// of its subclasses. Narrowing has to leave those out.
TEST_F(ViewCasts, FiltersDropThePlainBaseClass) {
  const auto& binding = create<ozm::BindingStatement>();
  const auto& plain = create<ozm::ConstructorStatement>();
  ozm::ConstConstructorStatementVec statements;
  statements.push_back(&plain);
  statements.push_back(&binding);
  EXPECT_EQ(objectsOf(statements.asBindingStatement()), Objects{&binding});
}

// A projection calls one getter for each element of a view and gathers the results. The member
// decides what an element without a value does: a mandatory child makes the object projection fail
// and gives a null identity, an optional member or reference is skipped, and an empty list adds
// nothing.
class Projections : public ozmtest::ModelFixture {};

// g1 is pushed twice and its statement must come out twice, so result i belongs to element i.
TEST_F(Projections, MandatoryChildrenOnePerElement) {
  const auto& g1 = create<ozm::GuardedStatement>();
  const auto& g2 = create<ozm::GuardedStatement>();
  ozm::ConstGuardedStatementVec guarded;
  guarded.push_back(&g1);
  guarded.push_back(&g2);
  guarded.push_back(&g1);
  EXPECT_EQ(objectsOf(guarded.getStatement()),
            (Objects{&g1.getStatement(), &g2.getStatement(), &g1.getStatement()}));
  EXPECT_EQ(guarded.getStatementOid(),
            (OidVec{g1.getStatementOid(), g2.getStatementOid(), g1.getStatementOid()}));
  EXPECT_TRUE(ozm::ConstGuardedStatementVec().getStatement().empty());
}

// The two projections part ways here. The object projection looks the child up in the model and
// fails on 0; the identity projection reports what is stored, so its result keeps one entry per
// element, with NULL_OID in the middle.
TEST_F(Projections, UnsetMandatoryChildFailsButItsIdentityIsNull) {
  const auto& a = create<ozm::BooleanAndExpression>();
  // The copy keeps its tie to the model, so the lookup is reached and complains about id 0. An
  // object with no model would fail on its owner first.
  ozm::BooleanAndExpression unset(a);
  unset.getCompositionRef(ozm::BooleanAndExpression::Expr2Composition).clear();
  ozm::ConstBooleanAndExpressionVec expressions;
  expressions.push_back(&a);
  expressions.push_back(&unset);
  expressions.push_back(&a);
  expectMessage([&] { expressions.getExpr2(); }, "find: Object with id 0 not found");
  EXPECT_EQ(expressions.getExpr2Oid(), (OidVec{a.getExpr2Oid(), NULL_OID, a.getExpr2Oid()}));
}

// Three elements give two results, so an optional projection can't be paired with its source by
// index: e3 comes from position 2 but lands at position 1.
TEST_F(Projections, OptionalMembersSkipElementsWithout) {
  const auto& withElse = create<ozm::IfStatement>();
  const auto& without = create<ozm::IfStatement>();
  const auto& alsoElse = create<ozm::IfStatement>();
  const auto& e1 = create<ozm::ReturnStatement>();
  const auto& e3 = create<ozm::ReplyStatement>();
  edit(withElse, [&](ozm::IfStatement& s) { s.setElseStatement(e1); });
  edit(alsoElse, [&](ozm::IfStatement& s) { s.setElseStatement(e3); });
  ozm::ConstIfStatementVec ifs;
  ifs.push_back(&withElse);
  ifs.push_back(&without);
  ifs.push_back(&alsoElse);
  EXPECT_EQ(objectsOf(ifs.getElseStatement()), (Objects{&e1, &e3}));
  EXPECT_EQ(ifs.getElseStatementOid(), (OidVec{e1.getOid(), e3.getOid()}));
  // The then branch is mandatory and gives one identity per element, three for three, where the
  // else branch gave two.
  EXPECT_EQ(ifs.getThenStatementOid().size(), 3u);
}

// Two references to one port give that port twice; results are not merged by target.
TEST_F(Projections, SharedReferenceTargetsRepeat) {
  const auto& port = create<ozm::PortDeclaration>();
  const auto& r1 = create<ozm::PortReference>();
  const auto& r2 = create<ozm::PortReference>();
  const auto& unset = create<ozm::PortReference>();
  // One declaration is set by object and the next by identity. Both forms must lead to the same
  // port.
  edit(r1, [&](ozm::PortReference& r) { r.setDeclaration(port); });
  edit(r2, [&](ozm::PortReference& r) { r.setDeclaration(port.getOid()); });
  ozm::ConstPortReferenceVec references;
  references.push_back(&r1);
  // The reference without a declaration sits in the middle, so a null left in its place would show
  // up between the two ports.
  references.push_back(&unset);
  references.push_back(&r2);
  EXPECT_EQ(objectsOf(references.getDeclaration()), (Objects{&port, &port}));
  EXPECT_EQ(references.getDeclarationOid(), (OidVec{port.getOid(), port.getOid()}));
}

// The identity is read from the stored association without a lookup, so a number that no object
// has passes through. Only the object projection asks the model, and fails there.
TEST_F(Projections, DanglingIdentitiesAreReturnedAsStored) {
  ozm::TypeReference dangling(create<ozm::TypeReference>());
  dangling.getAssociationRef(ozm::TypeReference::DeclarationAssociation).set(555555);
  ozm::ConstTypeReferenceVec references;
  references.push_back(&dangling);
  EXPECT_EQ(references.getDeclarationOid(), OidVec{555555});
  expectMessage([&] { references.getDeclaration(); }, "find: Object with id 555555 not found");
}

// The lists are joined in the order of the elements and, within each, in stored order: [m1, m2],
// then nothing for n2, then [m3].
TEST_F(Projections, ListsAreConcatenated) {
  const auto& n1 = create<ozm::Namespace>();
  const auto& n2 = create<ozm::Namespace>();
  const auto& n3 = create<ozm::Namespace>();
  const auto& m1 = create<ozm::ComponentDeclaration>();
  const auto& m2 = create<ozm::InterfaceDeclaration>();
  const auto& m3 = create<ozm::ComponentDeclaration>();
  edit(n1, [&](ozm::Namespace& n) { n.setModels(OidVec{m1.getOid(), m2.getOid()}); });
  edit(n3, [&](ozm::Namespace& n) { n.addToModels(m3.getOid()); });
  ozm::ConstNamespaceVec namespaces;
  namespaces.push_back(&n1);
  namespaces.push_back(&n2);
  namespaces.push_back(&n3);
  EXPECT_EQ(objectsOf(namespaces.getModels()), (Objects{&m1, &m2, &m3}));
  EXPECT_EQ(namespaces.getModelsOid(), (OidVec{m1.getOid(), m2.getOid(), m3.getOid()}));
  // The result of a projection is a view again and can be narrowed straight away.
  EXPECT_EQ(objectsOf(namespaces.getModels().asInterfaceDeclaration()), Objects{&m2});

  // Unlike the identities of a single reference, those of a list are looked up too, so one number
  // unknown to the model fails the whole call, although the other namespaces are fine.
  ozm::Namespace missing(n2);
  missing.addToModels(OID{666666});
  namespaces.push_back(&missing);
  expectMessage([&] { namespaces.getModelsOid(); }, "find: Object with id 666666 not found");
}

// Asking a subclass view for the behaviour must give the same as asking the view widened to the
// parent class: one entry for the interface that has a behaviour, none for the component without.
TEST_F(Projections, ParentMembersGoThroughTheWideningCast) {
  const auto& component = create<ozm::ComponentDeclaration>();
  const auto& interface = create<ozm::InterfaceDeclaration>();
  const auto& behaviour = create<ozm::Behaviour>();
  edit(interface, [&](ozm::InterfaceDeclaration& i) { i.setBehaviour(behaviour); });
  ozm::ConstInterfaceDeclarationVec interfaces;
  interfaces.push_back(&interface);
  EXPECT_EQ(objectsOf(interfaces.getBehaviour()), Objects{&behaviour});
  ozm::ConstComponentDeclarationVec components;
  components.push_back(&component);
  EXPECT_TRUE(components.getBehaviour().empty());
  EXPECT_EQ(components.getBehaviour(), components.asModelDeclaration().getBehaviour());

  const auto& file = create<ozm::File>();
  const auto& named = create<ozm::Named>();
  edit(named, [&](ozm::Named& n) { n.setFile(file); });
  ozm::ConstNamedVec namedVec;
  namedVec.push_back(&named);
  // The component has no file set and is skipped, so two elements give one file.
  namedVec.push_back(&component);
  EXPECT_EQ(objectsOf(namedVec.getFile()), Objects{&file});
}

// An object built by hand belongs to no model and has nowhere to look a child up. Its stored
// identities can still be read, as that needs nothing outside the object.
TEST_F(Projections, ObjectsOutsideAModelFailWhenALookupIsNeeded) {
  ozm::ActionStatement loose;
  ozm::ConstActionStatementVec statements;
  statements.push_back(&loose);
  // An unset child counts as identity 0, which needs the model as much as any other.
  expectMessage([&] { statements.getExpression(); }, "Owner is 0");
  // A child number makes no difference to the object projection, which still stops at the missing
  // owner. The identity projection hands the 4 back unchanged.
  loose.getCompositionRef(ozm::ActionStatement::ExpressionComposition).set(4);
  expectMessage([&] { statements.getExpression(); }, "Owner is 0");
  EXPECT_EQ(statements.getExpressionOid(), OidVec{4});
}

}  // namespace
