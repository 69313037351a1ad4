// Typed member accessors: values of every property type, references, mandatory and optional
// children and child lists, with the failures the object model reports through them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Factory.g.h"
#include "tests/ozm/ModelFixture.h"

namespace {

using ozmtest::expectMessage;

// One property of each type, reached through a class that may inherit it.
struct ValueCase {
  // Has the form "Kind::Member"; the suite below turns it into the test name.
  const char* label;
  // The class that the factory creates, which may be derived from the one that declares the
  // property.
  std::string_view className;
  std::string_view propertyName;
  // Writes the same value that is kept in the written member, through the typed setter.
  std::function<void(om::Object&)> set;
  // Wraps the typed result as a property value, so that one test body can compare every type.
  std::function<ozm::PropertyValue(const om::Object&)> get;
  std::function<ozm::PropertyValue(const om::Object&)> getDefault;
  ozm::PropertyValue written;
  ozm::PropertyValue deflt;
};

// Kind is the class to create and Declarer the class whose property name is used. For
// PlusExpression, Location, EndColumn, 17, 0 the object is a PlusExpression, the name is
// Location::EndColumnProperty, and the setter call is setEndColumn(17). The casts to a reference
// throw if the created object is of another class.
#define OZM_VALUE_CASE(Kind, Declarer, Member, newValue, defaultValue)               \
  ValueCase {                                                                        \
#Kind "::" #Member, ozm::Kind::ClassName, ozm::Declarer::Member##Property,         \
        [](om::Object& o) { dynamic_cast<ozm::Kind&>(o).set##Member(newValue); },        \
        [](const om::Object& o) {                                                          \
          return ozm::PropertyValue(dynamic_cast<const ozm::Kind&>(o).get##Member());    \
        },                                                                                 \
        [](const om::Object& o) {                                                          \
          return ozm::PropertyValue(                                                       \
              dynamic_cast<const ozm::Kind&>(o).getDefaultValueFor##Member());           \
        },                                                                                 \
        ozm::PropertyValue(newValue), ozm::PropertyValue(defaultValue) \
  }

// Where the first two arguments differ, the property is inherited. Each written value differs from
// its default, as otherwise a setter that does nothing would pass.
const ValueCase valueCases[] = {
    OZM_VALUE_CASE(ComponentDeclaration, Named, Name, std::string("Switch"), ""),
    OZM_VALUE_CASE(File, File, Name, std::string("model.ozm"), ""),
    OZM_VALUE_CASE(PlusExpression, Location, EndColumn, 17, 0),
    OZM_VALUE_CASE(IntTypeDeclaration, IntTypeDeclaration, MinValue, -5, 0),
    OZM_VALUE_CASE(InternalDeclaration, PortDeclaration, External, true, false),
    OZM_VALUE_CASE(EventDeclaration, EventDeclaration, Direction, ozm::edirOut, ozm::edirUnknown),
    OZM_VALUE_CASE(PortDeclaration, PortDeclaration, Direction, ozm::idirProvided,
                   ozm::idirUnknown),
    OZM_VALUE_CASE(ParameterDeclaration, ParameterDeclaration, Direction, ozm::pdirInOut,
                   ozm::pdirIn),
    OZM_VALUE_CASE(OnEventStatement, OnEventStatement, Silent, ozm::boolTrue, ozm::boolUnknown),
    OZM_VALUE_CASE(BooleanConstantExpression, BooleanConstantExpression, Value, ozm::boolFalse,
                   ozm::boolUnknown),
};

class ValueGroup : public ::testing::TestWithParam<ValueCase> {};

// The same member is reached in two ways, through the typed accessors and by property name, and
// both must agree before and after the write.
TEST_P(ValueGroup, ReadsAndWritesTheMemberThatTheNameProtocolSees) {
  const ValueCase& c = GetParam();
  ozm::Factory factory;
  std::unique_ptr<om::Object> object(factory.create(c.className));
  EXPECT_TRUE(c.get(*object) == c.deflt);
  EXPECT_TRUE(c.getDefault(*object) == c.deflt);
  // Taken before the write on purpose: the reference must show the new value later, so the setter
  // has to change the held value in place.
  const om::PropertyValueBase& held = object->getProperty(c.propertyName);
  c.set(*object);
  EXPECT_TRUE(c.get(*object) == c.written);
  EXPECT_TRUE(*ozm::PropCast(held) == c.written);
  EXPECT_TRUE(*ozm::PropCast(object->getProperty(c.propertyName)) == c.written);
  // Writing the member must leave the default alone.
  EXPECT_TRUE(c.getDefault(*object) == c.deflt);
}

INSTANTIATE_TEST_SUITE_P(Properties, ValueGroup, ::testing::ValuesIn(valueCases),
                         [](const auto& info) {
                           // Test names may not contain colons, so "File::Name" becomes
                           // "File_Name".
                           std::string name = info.param.label;
                           return name.replace(name.find("::"), 2, "_");
                         });

TEST(ValueGroupDetails, TextReferenceFollowsLaterWrites) {
  ozm::Named named;
  const std::string& name = named.getName();
  named.setName("x");
  EXPECT_EQ(name, "x");
  // The default is one object shared by all instances; only the addresses are compared.
  EXPECT_EQ(&named.getDefaultValueForName(), &ozm::Named().getDefaultValueForName());
}

// The setter does no range check, so a number cast to the enumeration comes back as it was.
TEST(ValueGroupDetails, EnumerationValuesAreStoredUnchecked) {
  ozm::EventDeclaration event;
  event.setDirection(static_cast<ozm::EventDirection>(7));
  EXPECT_EQ(static_cast<int>(event.getDirection()), 7);
}

/// A model holding a type reference, an enumeration type and an expression, all roots.
class Links : public ::testing::Test {
 protected:
  // The model owns the created object and any mandatory children made with it. The returned
  // reference is valid only until the model removes the object.
  template <class T>
  const T& create() {
    return om::AsType<T>(model.createRecursive(T::ClassName));
  }

  // The order of the members matters: the references below are initialised by calls to create(),
  // which needs the model, which in turn needs the factory.
  ozm::Factory factory;
  om::ObjectModel model{factory};
  const ozm::TypeReference& reference = create<ozm::TypeReference>();
  const ozm::EnumTypeDeclaration& enumType = create<ozm::EnumTypeDeclaration>();
  const ozm::Expression& expression = create<ozm::Expression>();
};

TEST_F(Links, ReferenceGroupSetsReadsAndClears) {
  // A copy keeps the owner of the stored object, so its accessors can look identities up, while
  // its changes stay private until update().
  ozm::TypeReference copy(reference);
  EXPECT_FALSE(copy.hasDeclaration());
  EXPECT_EQ(copy.getDeclarationOid(), NULL_OID);
  EXPECT_EQ(copy.tryGetDeclaration(), nullptr);
  // With no reference set, the plain getter looks up the null identity and throws, where the try
  // form returns null.
  expectMessage([&] { copy.getDeclaration(); }, "find: Object with id 0 not found");

  copy.setDeclaration(enumType);  // a subclass of the target is accepted
  EXPECT_TRUE(copy.hasDeclaration());
  EXPECT_EQ(&copy.getDeclaration(), &enumType);
  EXPECT_EQ(copy.tryGetDeclaration(), &enumType);
  copy.clearDeclaration();
  EXPECT_FALSE(copy.hasDeclaration());
  copy.setDeclaration(enumType.getOid());
  EXPECT_EQ(copy.getDeclarationOid(), enumType.getOid());

  // Committing the copy makes the stored reference a user of the enumeration type.
  model.update(copy);
  EXPECT_EQ(model.getUserOids(enumType.getOid()), OidSet{reference.getOid()});
}

TEST_F(Links, SingleWritersLookTheIdentityUpAndKeepTheOldValueOnFailure) {
  ozm::TypeReference copy(reference);
  // A valid value is set first, so that the refusals below have something to preserve.
  copy.setDeclaration(enumType.getOid());
  const std::string wrongClass = "AsType(): Object is not of the requested type.";
  // The expression exists in the model, but its class does not fit the reference.
  expectMessage([&] { copy.setDeclaration(expression.getOid()); }, wrongClass);
  expectMessage([&] { copy.setDeclaration(NULL_OID); }, "find: Object with id 0 not found");
  expectMessage([&] { copy.setDeclaration(987654); }, "find: Object with id 987654 not found");
  // This object has an identity of its own, but the model has never stored it.
  ozm::EnumTypeDeclaration unstored;
  expectMessage([&] { copy.setDeclaration(unstored); },
                "find: Object with id " + std::to_string(unstored.getOid()) + " not found");
  EXPECT_EQ(copy.getDeclarationOid(), enumType.getOid());

  // An uncommitted copy qualifies: only its identity must be stored.
  ozm::EnumTypeDeclaration enumCopy(enumType);
  copy.clearDeclaration();
  copy.setDeclaration(enumCopy);
  // The getter goes through the identity and so returns the stored object, not the copy that was
  // passed in.
  EXPECT_EQ(&copy.getDeclaration(), &enumType);
}

// Questions about the identity alone are answered without a model; anything that must find the
// object fails.
TEST_F(Links, ObjectsOutsideAModelAnswerOnlyWhatNeedsNoModel) {
  ozm::TypeReference loose;
  EXPECT_FALSE(loose.hasDeclaration());
  // Nothing is set, so there is nothing to look up and null is returned without asking for the
  // owner.
  EXPECT_EQ(loose.tryGetDeclaration(), nullptr);
  expectMessage([&] { loose.getDeclaration(); }, "Owner is 0");
  expectMessage([&] { loose.setDeclaration(enumType); }, "Owner is 0");
  expectMessage([&] { loose.setDeclaration(enumType.getOid()); }, "Owner is 0");
  // The generic association is written without a lookup, which is how an object outside a model
  // can get a reference. With it set, even the try form below needs the model.
  loose.getAssociationRef(ozm::TypeReference::DeclarationAssociation).set(enumType.getOid());
  EXPECT_EQ(loose.getDeclarationOid(), enumType.getOid());
  expectMessage([&] { loose.tryGetDeclaration(); }, "Owner is 0");
}

TEST_F(Links, MandatoryChildIsReadAndReplacedButNeverCleared) {
  const auto& behaviour = create<ozm::Behaviour>();
  const ozm::CompoundStatement& statement = behaviour.getStatement();
  // The identity is noted now because the update destroys this statement; the reference to it must
  // not be used after that.
  const OID replaced = statement.getOid();
  EXPECT_EQ(behaviour.getStatementOid(), replaced);
  EXPECT_EQ(&statement.getParent(), &behaviour);

  // The new statement starts as a root of the model and becomes a child when the copy is
  // committed.
  const auto& other = create<ozm::CompoundStatement>();
  ozm::Behaviour copy(behaviour);
  copy.setStatement(other);
  model.update(copy);
  // The update changes the stored behaviour in place, so the earlier reference to it sees the new
  // child.
  EXPECT_EQ(&behaviour.getStatement(), &other);
  EXPECT_EQ(model.tryFind(replaced), nullptr);  // the replaced child is gone
}

TEST_F(Links, OptionalChildCanBeEmptySetAndCleared) {
  const auto& component = create<ozm::ComponentDeclaration>();
  EXPECT_FALSE(component.hasBehaviour());
  EXPECT_EQ(component.tryGetBehaviour(), nullptr);
  expectMessage([&] { component.getBehaviour(); }, "find: Object with id 0 not found");

  const auto& behaviour = create<ozm::Behaviour>();
  // Saved for the last check, when the behaviour object no longer exists.
  const OID behaviourOid = behaviour.getOid();
  ozm::ComponentDeclaration copy(component);
  copy.setBehaviour(behaviour);
  model.update(copy);
  EXPECT_EQ(component.tryGetBehaviour(), &behaviour);
  EXPECT_EQ(&behaviour.getParent(), &component);

  // The same copy is used for a second update. Clearing the child does not turn it back into a
  // root: the commit deletes it.
  copy.clearBehaviour();
  EXPECT_EQ(copy.getBehaviourOid(), NULL_OID);
  model.update(copy);
  EXPECT_EQ(model.tryFind(behaviourOid), nullptr);
}

// Reads the list through the generic composition, so the typed writers are checked by a path other
// than their own accessors.
OidVec listOf(const ozm::CompoundStatement& statement) {
  return statement.getComposition(ozm::CompoundStatement::StatementsComposition).asOidVec();
}

// One write to a child list: the start, the action and the list expected afterwards, which for a
// refused write is the start again.
struct ListCase {
  const char* label;
  OidVec before;
  std::function<void(ozm::CompoundStatement&)> write;
  OidVec after;
  const char* message;  // null when the write succeeds
};

const ListCase listCases[] = {
    {"SetReplacesInOrder",
     {3},
     [](auto& s) {
       s.setStatements(OidVec{7, 5});
     },
     {7, 5},
     nullptr},
    {"SetEmptyEmpties", {3, 5}, [](auto& s) { s.setStatements(OidVec{}); }, {}, nullptr},
    {"SetRefusesRepetition",
     {3},
     [](auto& s) {
       s.setStatements(OidVec{5, 7, 5});
     },
     {3},
     "id not unique"},
    {"SetRefusesNull",
     {3},
     [](auto& s) {
       s.setStatements(OidVec{5, NULL_OID});
     },
     {3},
     "id may not be NULL_OID"},
    {"SetFromValue",
     {3},
     [](auto& s) {
       // The overload for a composition value takes over its whole content, so 8 replaces 3.
       om::CompositionValue value;
       value.push_back(8);
       s.setStatements(value);
     },
     {8},
     nullptr},
    {"AddSkipsPresent", {3, 5}, [](auto& s) { s.addToStatements(OID{5}); }, {3, 5}, nullptr},
    {"AddAppends", {3}, [](auto& s) { s.addToStatements(OID{4}); }, {3, 4}, nullptr},
    {"AddRefusesNull",
     {3},
     [](auto& s) { s.addToStatements(NULL_OID); },
     {3},
     "id may not be NULL_OID"},
    {"AddVectorOnceEach",
     {3},
     [](auto& s) {
       // The 3 is already in the list and the second 9 repeats the first, so only one 9 is added.
       s.addToStatements(OidVec{9, 3, 9});
     },
     {3, 9},
     nullptr},
    // Past a few entries the list is no longer scanned in place: the same answer, longer.
    {"AddLongVectorOnceEach",
     {3},
     [](auto& s) {
       // Of these 17 entries, 3 is present already and 10 comes twice, which leaves 15 to append
       // in the order given.
       s.addToStatements(OidVec{10, 11, 12, 13, 14, 15, 16, 17, 3, 18, 19, 20, 21, 22, 23, 24, 10});
     },
     {3, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24},
     nullptr},
    {"AddLongVectorRefusesNullWhole",
     {3},
     [](auto& s) {
       // The null identity comes last, after 14 valid entries, and none of those may remain in the
       // list.
       s.addToStatements(OidVec{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, NULL_OID});
     },
     {3},
     "id may not be NULL_OID"},
    {"AddVectorRefusesNullWhole",
     {3},
     [](auto& s) {
       s.addToStatements(OidVec{4, NULL_OID});
     },
     {3},
     "id may not be NULL_OID"},
    {"AddSetAscending",
     {},
     [](auto& s) {
       // A set is walked in ascending order, so 4 is appended before 9 although it is written
       // second.
       s.addToStatements(OidSet{9, 4});
     },
     {4, 9},
     nullptr},
    {"RemovePresent", {3, 5, 7}, [](auto& s) { s.removeFromStatements(5); }, {3, 7}, nullptr},
    {"RemoveAbsentChangesNothing", {3}, [](auto& s) { s.removeFromStatements(5); }, {3}, nullptr},
};

class ListGroup : public ::testing::TestWithParam<ListCase> {};

// List writers never look identities up, so the identities need not exist.
TEST_P(ListGroup, WritesOrLeavesTheListUnchanged) {
  const ListCase& c = GetParam();
  ozm::CompoundStatement statement;
  // The starting list goes through the same checked setter, so it must itself be free of
  // repetitions and nulls.
  statement.setStatements(c.before);
  if (c.message == nullptr) {
    c.write(statement);
  } else {
    expectMessage([&] { c.write(statement); }, c.message);
  }
  // Compared after a failure too: a refused write must not leave part of its entries behind.
  EXPECT_EQ(listOf(statement), c.after);
}

INSTANTIATE_TEST_SUITE_P(Writes, ListGroup, ::testing::ValuesIn(listCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ListGroupReaders, CountAndMembership) {
  ozm::CompoundStatement statement;
  EXPECT_FALSE(statement.hasStatements());
  // An empty list must not pass off the null identity as a member.
  EXPECT_FALSE(statement.isMemberOfStatements(NULL_OID));
  statement.setStatements(OidVec{3, 5});
  EXPECT_TRUE(statement.hasStatements());
  EXPECT_EQ(statement.getStatementsSize(), 2u);
  EXPECT_TRUE(statement.isMemberOfStatements(5));
  EXPECT_FALSE(statement.isMemberOfStatements(NULL_OID));
  statement.removeFromStatements(3);
  statement.removeFromStatements(5);
  // Asked again once the list has been filled and emptied, since leftovers of the removed entries
  // must not change the answer.
  EXPECT_FALSE(statement.isMemberOfStatements(NULL_OID));
  EXPECT_FALSE(statement.hasStatements());
}

}  // namespace
