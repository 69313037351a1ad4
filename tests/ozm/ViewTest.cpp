// Typed views and owner-side lists: single-element access, one-element views, list getters in
// stored order, sets, and the failures of lists that name missing or foreign objects.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Factory.g.h"
#include "ozm/Lists.h"
#include "tests/ozm/ModelFixture.h"

namespace {

using ozmtest::expectMessage;

// toPtr turns a view into a single pointer: null when empty, the element when there is one, and an
// exception for more, so that no element is picked silently. The message carries the name of the
// view class, which is why two classes are tried.
TEST(View, ToPtrGivesNullTheElementOrThrowsWithTheViewName) {
  ozm::File file;
  ozm::ConstFileVec files;
  EXPECT_EQ(files.toPtr(), nullptr);
  files.push_back(&file);
  EXPECT_EQ(files.toPtr(), &file);
  files.push_back(&file);  // counts elements, not objects
  expectMessage([&] { files.toPtr(); }, "toPtr(): More than one object in ConstFileVec.");
  ozm::InterfaceInstance a, b, c;
  ozm::ConstInterfaceInstanceVec instances;
  instances.push_back(&a);
  instances.push_back(&b);
  instances.push_back(&c);
  expectMessage([&] { instances.toPtr(); },
                "toPtr(): More than one object in ConstInterfaceInstanceVec.");
  // The exception leaves the view as it was.
  EXPECT_EQ(instances.size(), 3u);
}

// Copying a view copies its list of pointers, not the objects. The copy grows to three while
// models stays at two, and both still point at the same component.
TEST(View, IsAnOrdinaryValueOverSharedObjects) {
  ozm::ComponentDeclaration component;
  ozm::InterfaceDeclaration interface;
  ozm::ConstModelDeclarationVec models;
  models.push_back(&component);
  models.push_back(&interface);
  ozm::ConstModelDeclarationVec copy(models);
  copy.push_back(&component);
  EXPECT_EQ(models.size(), 2u);
  EXPECT_EQ(copy[0], models[0]);
  // Assigning a view to itself, here by way of an alias, must not empty it.
  ozm::ConstModelDeclarationVec& alias = models;
  models = alias;
  EXPECT_EQ(models.size(), 2u);
}

// The static type at the call decides the class of the view. The same root gives a root view when
// called directly and a location view through a reference to its base, and both hold the same
// object.
TEST(View, ToConstVecWrapsTheObjectAsTheClassItIsCalledThrough) {
  ozm::Root root;
  ozm::ConstRootVec asRoot = root.toConstVec();
  ozm::ConstLocationVec asLocation = static_cast<const ozm::Location&>(root).toConstVec();
  ASSERT_EQ(asRoot.size(), 1u);
  EXPECT_EQ(asRoot[0], &root);
  ASSERT_EQ(asLocation.size(), 1u);
  EXPECT_EQ(asLocation[0], &root);
}

// Each test gets its own factory and model. Objects from create belong to the model and are const,
// so a change is made on a copy and handed to update; references taken before that then show the
// new state.
class Lists : public ::testing::Test {
 protected:
  // The class is chosen by name at run time, and AsType checks that the object made really is a T
  // before it gives the typed reference.
  template <class T>
  const T& create() {
    return om::AsType<T>(model.createRecursive(T::ClassName));
  }

  /// Commits `ids` as the statements of `compound`.
  void setStatements(const ozm::CompoundStatement& compound, const OidVec& ids) {
    ozm::CompoundStatement copy(compound);
    copy.setStatements(ids);
    model.update(copy);
  }

  // The order of these two members matters: members are initialised in the order of declaration,
  // and the model is built from the factory.
  ozm::Factory factory;
  om::ObjectModel model{factory};
};

TEST_F(Lists, GettersReturnTheChildrenInStoredOrder) {
  const auto& compound = create<ozm::CompoundStatement>();
  const auto& a = create<ozm::IfStatement>();
  const auto& b = create<ozm::CompoundStatement>();
  const auto& c = create<ozm::BehaviourStatement>();
  // The stored order c, a, b differs from the order of creation a, b, c, so a getter that returned
  // the children as they were created would fail below.
  setStatements(compound, {c.getOid(), a.getOid(), b.getOid()});

  ozm::ConstBehaviourStatementVec statements = compound.getStatements();
  ASSERT_EQ(statements.size(), 3u);
  EXPECT_EQ(statements[0], &c);
  EXPECT_EQ(statements[1], &a);
  EXPECT_EQ(statements[2], &b);
  EXPECT_EQ(compound.getStatementsVec(), statements);
  // A set compares by membership, so naming the three in another order than the stored one still
  // gives an equal set.
  EXPECT_EQ(compound.getStatementsSet(), (ozm::ConstBehaviourStatementSet{&a, &b, &c}));

  setStatements(compound, {b.getOid()});
  EXPECT_EQ(statements.size(), 3u);  // a snapshot
  EXPECT_EQ(compound.getStatements().size(), 1u);
}

// The list is typed by its base class, but its children may be of any subclass. They pass the
// class check, and the pointers still name the original objects.
TEST_F(Lists, ElementsOfSubclassesComeAsTheElementClass) {
  const auto& ns = create<ozm::Namespace>();
  const auto& enumType = create<ozm::EnumTypeDeclaration>();
  const auto& intType = create<ozm::IntTypeDeclaration>();
  ozm::Namespace copy(ns);
  copy.addToTypes(OidVec{enumType.getOid(), intType.getOid()});
  model.update(copy);
  ozm::ConstTypeDeclarationVec types = ns.getTypes();
  ASSERT_EQ(types.size(), 2u);
  EXPECT_EQ(types[0], &enumType);
  EXPECT_EQ(types[1], &intType);
}

// Three failures with three messages: no model to ask, a number the model doesn't know, and an
// object of the wrong class.
TEST_F(Lists, MissingAndForeignChildrenAreErrors) {
  ozm::Namespace loose;
  // An empty list needs no lookup, so even an object outside a model can answer.
  EXPECT_TRUE(loose.getModels().empty());
  EXPECT_TRUE(loose.getModelsSet().empty());
  loose.addToModels(OID{424242});
  expectMessage([&] { loose.getModels(); }, "Owner is 0");
  expectMessage([&] { loose.getModelsSet(); }, "Owner is 0");

  const auto& ns = create<ozm::Namespace>();
  // This copy and the next are never passed to update. They use the model for lookups, while the
  // stored namespace keeps its own list.
  ozm::Namespace missing(ns);
  missing.addToModels(OID{424242});
  expectMessage([&] { missing.getModels(); }, "find: Object with id 424242 not found");

  const auto& expression = create<ozm::Expression>();
  ozm::Namespace foreign(ns);
  // An expression is no model declaration, yet adding it succeeds, because only its number is
  // handed over. The mismatch shows when a getter resolves the number.
  foreign.addToModels(expression.getOid());
  const std::string wrongClass = "AsType(): Object is not of the requested type.";
  expectMessage([&] { foreign.getModels(); }, wrongClass);
  expectMessage([&] { foreign.getModelsSet(); }, wrongClass);
}

// A range resolves its elements when they are read, where a getter resolves the whole list at
// once. The elements and the messages must agree; what differs is when a failure shows.
TEST_F(Lists, RangesGiveTheGettersElementsAndFailAlike) {
  const auto& compound = create<ozm::CompoundStatement>();
  const auto& a = create<ozm::IfStatement>();
  const auto& b = create<ozm::ReturnStatement>();
  setStatements(compound, {b.getOid(), a.getOid()});
  const ozm::ListRange<ozm::BehaviourStatement> range = ozm::statementsOf(compound);
  const std::vector<const ozm::BehaviourStatement*> read(range.begin(), range.end());
  const ozm::ConstBehaviourStatementVec snapshot = compound.getStatements();
  // A range and a view are different types, so both are brought to plain vectors before they are
  // compared.
  EXPECT_EQ(read, std::vector<const ozm::BehaviourStatement*>(snapshot.begin(), snapshot.end()));
  ASSERT_EQ(range.size(), 2u);
  EXPECT_EQ(range.front(), &b);
  EXPECT_EQ(range.back(), &a);
  setStatements(compound, {a.getOid()});  // read through, not a snapshot
  EXPECT_EQ(range.size(), 1u);
  EXPECT_EQ(range[0], &a);

  ozm::Namespace loose;
  EXPECT_TRUE(ozm::listOf<ozm::ModelDeclaration>(loose, ozm::Namespace::ModelsComposition).empty());
  loose.addToModels(OID{424242});
  // A list with entries needs the model as soon as the range is made, so this fails before any
  // element is read. The empty list above gets by without one.
  expectMessage([&] { ozm::listOf<ozm::ModelDeclaration>(loose, "Models"); }, "Owner is 0");
  const auto& ns = create<ozm::Namespace>();
  ozm::Namespace foreign(ns);
  foreign.addToModels(OID{424242});
  // With a model at hand, an unknown number doesn't stop the range from being made. The failure
  // waits until front() looks the element up.
  const auto missing = ozm::listOf<ozm::ModelDeclaration>(foreign, "Models");
  expectMessage([&] { missing.front(); }, "find: Object with id 424242 not found");
  // setModels replaces the list, so the unknown number is gone and the wrong class is the only
  // thing left to fail on.
  foreign.setModels(OidVec{create<ozm::Expression>().getOid()});
  const auto wrongClass = ozm::listOf<ozm::ModelDeclaration>(foreign, "Models");
  expectMessage([&] { wrongClass.front(); }, "AsType(): Object is not of the requested type.");
}

// One row of the downcast table: className names the object to build, cast runs one as-method on
// it, and found says whether the object or null must come back. The result is an untyped pointer,
// so that casts to different classes fit one function type.
struct DownCastCase {
  const char* label;
  std::string_view className;
  std::function<const void*(const om::Object&)> cast;
  bool found;
};

// Builds a row from bare class names. The first row gets the label
// ModelDeclaration_asComponentDeclaration_onInterfaceDeclaration and calls
// asComponentDeclaration(). The dynamic_cast is to a reference, so a row whose object isn't a Base
// throws std::bad_cast instead of passing as an expected null.
#define OZM_DOWNCAST(Base, Sub, Kind, expected)                                               \
  DownCastCase {                                                                              \
#Base "_as" #Sub "_on" #Kind, ozm::Kind::ClassName,                                       \
        [](const om::Object& o)                                                               \
             -> const void* { return dynamic_cast<const ozm::Base&>(o).as##Sub(); }, expected \
  }

// The misses cover both a sibling class, such as an interface asked for as a component, and a
// plain base object asked for as its subclass. The hits include a component found as Named, which
// is a match on a class above its own.
const DownCastCase downCastCases[] = {
    OZM_DOWNCAST(ModelDeclaration, ComponentDeclaration, InterfaceDeclaration, false),
    OZM_DOWNCAST(ModelDeclaration, ComponentDeclaration, ComponentDeclaration, true),
    OZM_DOWNCAST(Location, Named, ComponentDeclaration, true),
    OZM_DOWNCAST(Location, InterfaceInstance, InterfaceInstance, true),
    OZM_DOWNCAST(Named, ModelDeclaration, InterfaceDeclaration, true),
    OZM_DOWNCAST(Expression, AssignmentExpression, Expression, false),
    OZM_DOWNCAST(Expression, NameExpression, Expression, false),
    OZM_DOWNCAST(Expression, NameExpression, NameExpression, true),
    OZM_DOWNCAST(BehaviourStatement, IfStatement, BehaviourStatement, false),
    OZM_DOWNCAST(BehaviourStatement, IfStatement, IfStatement, true),
    OZM_DOWNCAST(PortDeclaration, InternalDeclaration, PortDeclaration, false),
    OZM_DOWNCAST(ConstructorStatement, BindingStatement, BindingStatement, true),
    OZM_DOWNCAST(Guard, OtherwiseGuard, ExpressionGuard, false),
};

class DownCast : public ::testing::TestWithParam<DownCastCase> {};

TEST_P(DownCast, YieldsTheObjectOrNull) {
  // The factory alone is enough: the casts depend on the object's class, not on a model.
  ozm::Factory factory;
  std::unique_ptr<om::Object> object(factory.create(GetParam().className));
  const void* result = GetParam().cast(*object);
  if (GetParam().found) {
    // A dynamic_cast to a void pointer gives the start of the complete object, so the expected
    // address doesn't depend on the base class through which the object is held.
    EXPECT_EQ(result, dynamic_cast<const void*>(object.get()));
  } else {
    EXPECT_EQ(result, nullptr);
  }
}

// The labels become part of the test names, which GoogleTest wants unique and made of letters,
// digits and underscores. The class names joined by the macro meet that.
INSTANTIATE_TEST_SUITE_P(Casts, DownCast, ::testing::ValuesIn(downCastCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Walks down from Location to ComponentDeclaration one class at a time. The ASSERT lines end the
// test before a null result would be dereferenced.
TEST(DownCastChain, OneLevelAtATime) {
  ozm::ComponentDeclaration component;
  const ozm::Location& location = component;
  const ozm::Named* named = location.asNamed();
  ASSERT_NE(named, nullptr);
  const ozm::ModelDeclaration* model = named->asModelDeclaration();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->asComponentDeclaration(), &component);
  EXPECT_EQ(model->asInterfaceDeclaration(), nullptr);
}

}  // namespace
