// Construction, copy, assignment and the property protocol by name of the metamodel classes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Factory.g.h"
#include "tests/ozm/ModelFixture.h"

namespace {

using ozmtest::expectMessage;

// Checks how metamodel objects are created, copied, assigned and accessed through properties named
// by strings. Values are wrapped in a handle for setProperty(), and the small readers below unwrap
// what getProperty() returns. The rule behind many of the tests is that a reference to such a
// handle shows the object's current value, while a copied handle or a copied object is
// independent. The later tests reach the protected protocol and check that refused writes leave
// the old value in place.
om::PropertyValueBase value(const ozm::PropertyValue& content) {
  return om::PropertyValueBase(content);
}

int intProperty(const om::Object& object, const std::string& name) {
  return ozm::PropCast(object.getProperty(name))->getInt();
}

std::string stringProperty(const om::Object& object, const std::string& name) {
  return ozm::PropCast(object.getProperty(name))->getString();
}

/// Reaches the protected property protocol of any object, as the object model uses it. Leaf
/// classes are final, so the protocol is reached through the base instead of a subclass.
struct PropertyProtocol : om::Object {
  // Naming the member through the derived class satisfies protected access, while the resulting
  // pointer belongs to om::Object and so applies to any object. No PropertyProtocol object is
  // needed for this.
  static void assign(om::Object& target, const om::Object& source) {
    (target.*&PropertyProtocol::tryAssignProperties)(source, false);
  }
  static bool equal(const om::Object& left, const om::Object& right) {
    return (left.*&PropertyProtocol::propertiesEqual)(right);
  }
};

TEST(Construction, NewObjectsHaveTheirDefaultsAndEmptyMembers) {
  ozm::Named named;
  ozm::Named next;
  // Identities are consecutive, so this depends on the two objects being created directly one
  // after the other.
  EXPECT_EQ(next.getOid(), named.getOid() + 1);
  EXPECT_EQ(named.tryGetOwner(), nullptr);
  EXPECT_EQ(stringProperty(named, "Name"), "");
  for (const char* position :
       {"BeginLine", "BeginColumn", "EndLine", "EndColumn", "Line", "Column"}) {
    EXPECT_EQ(intProperty(named, position), 0) << position;
  }
  EXPECT_EQ(named.getAssociations().size(), 1u);
  // An association without a target is still present under its name, with size 0; asking for it is
  // no error.
  EXPECT_EQ(named.getAssociation("File").size(), 0u);
  EXPECT_TRUE(named.getCompositions().empty());

  // The temporary object lives until the end of the full expression, so its handle may be read
  // here but not kept. Parameters start as pdirIn, whereas the three enumerations checked next
  // start as unknown.
  EXPECT_EQ(
      ozm::PropCast(ozm::ParameterDeclaration().getProperty("Direction"))->getParameterDirection(),
      ozm::pdirIn);
  EXPECT_EQ(ozm::PropCast(ozm::PortDeclaration().getProperty("Direction"))->getPortDirection(),
            ozm::idirUnknown);
  EXPECT_EQ(ozm::PropCast(ozm::EventDeclaration().getProperty("Direction"))->getEventDirection(),
            ozm::edirUnknown);
  EXPECT_EQ(ozm::PropCast(ozm::OnEventStatement().getProperty("Silent"))->getBooleanValue(),
            ozm::boolUnknown);
}

TEST(Construction, EveryMemberOfTheDefinitionGetsAValue) {
  ozm::InternalDeclaration internal;
  // Both compositions must be registered even while they are empty.
  EXPECT_EQ(internal.getCompositions().size(), 2u);
  EXPECT_EQ(internal.getComposition("Interface").size(), 0u);
  EXPECT_EQ(internal.getComposition("Parameters").size(), 0u);
  EXPECT_EQ(ozm::PropCast(internal.getProperty("External"))->getBool(), false);
}

TEST(Copy, CarriesIdentityOwnerAndProperties) {
  ozm::NameExpression original;
  original.setProperty("Name", value("x"));
  original.setProperty("Line", value(4));
  ozm::NameExpression copy(original);
  // A copy stands for the same object and takes over its identity, unlike a new construction,
  // which gets the next one.
  EXPECT_EQ(copy.getOid(), original.getOid());
  EXPECT_TRUE(copy == original);
  std::unique_ptr<om::Object> clone(original.clone());
  // Cloning through the base pointer has to preserve the dynamic class.
  EXPECT_EQ(typeid(*clone), typeid(ozm::NameExpression));
  EXPECT_TRUE(*clone == original);

  copy.setProperty("Name", value("y"));
  EXPECT_EQ(stringProperty(original, "Name"), "x");
  // The identities are still equal at this point, so the comparison must look at the properties
  // too.
  EXPECT_FALSE(copy == original);
}

TEST(Copy, OfAStoredObjectChangesNothingUntilUpdate) {
  // Declared before the model, so it is destroyed after it.
  ozm::Factory factory;
  om::ObjectModel model(factory);
  const om::Object& stored = model.createRecursive("ozm::Named");
  ozm::Named copy(dynamic_cast<const ozm::Named&>(stored));
  // The copy names the model as its owner although the model holds the stored object, not this
  // one.
  EXPECT_EQ(copy.tryGetOwner(), &model);
  EXPECT_TRUE(copy == stored);
  // Taken before the write, this reference shows when the stored object really changes: it still
  // reads "" after the copy is renamed and "renamed" after update(), which therefore writes into
  // the existing object.
  const om::PropertyValueBase& held = stored.getProperty("Name");
  copy.setProperty("Name", value("renamed"));
  EXPECT_EQ(ozm::PropCast(held)->getString(), "");
  model.update(copy);
  EXPECT_EQ(ozm::PropCast(held)->getString(), "renamed");
  EXPECT_EQ(stringProperty(stored, "Name"), "renamed");
}

// The handles read by name belong to their object: its writers keep them current, a copy has
// its own, and an object made where a released one was (the free lists hand that place out
// first) starts without them.
TEST(PropertyProtocol, HandlesReadByNameBelongToTheirObject) {
  auto first = std::make_unique<ozm::Named>();
  first->setName("first");
  // The read by name matters: the released object must have had a handle before its place could
  // pass a stale one to the next object.
  EXPECT_EQ(stringProperty(*first, "Name"), "first");
  first.reset();
  auto second = std::make_unique<ozm::Named>();
  second->setEndLine(4);
  const om::PropertyValueBase& held = second->getProperty("Name");
  EXPECT_EQ(ozm::PropCast(held)->getString(), "");
  second->setName("second");
  EXPECT_EQ(ozm::PropCast(held)->getString(), "second");
  ozm::Named copy(*second);
  copy.setName("copy");
  EXPECT_EQ(ozm::PropCast(held)->getString(), "second");
  EXPECT_EQ(stringProperty(copy, "Name"), "copy");
  // The line was set before the copy was made and has not been read by name until now, so the copy
  // must carry the value itself.
  EXPECT_EQ(intProperty(copy, "EndLine"), 4);
  copy = *second;
  EXPECT_EQ(stringProperty(copy, "Name"), "second");
  // Destroying the source shows that the assigned text doesn't depend on it.
  second.reset();
  EXPECT_EQ(stringProperty(copy, "Name"), "second");
}

TEST(Assignment, CopiesEveryLevelAndIgnoresSelf) {
  ozm::ParameterDeclaration source, target;
  // One property from each level is set: the direction of the parameter, the name and the
  // position. An assignment that skipped a base class would lose one of them.
  source.setProperty("Direction", value(ozm::pdirOut));
  source.setProperty("Name", value("p"));
  source.setProperty("EndLine", value(9));
  target = source;
  EXPECT_TRUE(target == source);
  EXPECT_EQ(stringProperty(target, "Name"), "p");

  // Going through a reference gives a self-assignment that compilers don't warn about.
  ozm::ParameterDeclaration& alias = target;
  target = alias;
  EXPECT_EQ(intProperty(target, "EndLine"), 9);
  EXPECT_EQ(ozm::PropCast(target.getProperty("Direction"))->getParameterDirection(), ozm::pdirOut);
}

TEST(PropertyProtocol, AssigningFromAnotherClassCopiesTheSharedLevelsOnly) {
  ozm::NameExpression target;
  target.setProperty("Name", value("kept"));
  target.setProperty("Parentheses", value(true));
  ozm::DataExpression source;
  source.setProperty("Value", value("data"));
  source.setProperty("BeginColumn", value(3));
  source.setProperty("Column", value(5));
  // The two expression classes share their position properties, so BeginColumn goes from 0 to 3
  // and Column from 0 to 5. Name and Parentheses have no counterpart to be taken from and keep
  // their values.
  PropertyProtocol::assign(target, source);
  EXPECT_EQ(intProperty(target, "BeginColumn"), 3);
  EXPECT_EQ(intProperty(target, "Column"), 5);
  EXPECT_EQ(stringProperty(target, "Name"), "kept");
  EXPECT_TRUE(ozm::PropCast(target.getProperty("Parentheses"))->getBool());
}

TEST(PropertyProtocol, ObjectsOfAnotherClassAreNeverEqual) {
  ozm::NameExpression name;
  ozm::Expression expression;
  // Both objects hold default values, so the difference in class alone must make them unequal.
  EXPECT_FALSE(PropertyProtocol::equal(name, expression));
  ozm::NameExpression other;
  EXPECT_TRUE(PropertyProtocol::equal(name, other));
  other.setProperty("Parentheses", value(true));
  EXPECT_FALSE(PropertyProtocol::equal(name, other));
  // Restores the first difference, so that the next comparison fails on the inherited EndLine
  // alone.
  other.setProperty("Parentheses", value(false));
  other.setProperty("EndLine", value(1));
  EXPECT_FALSE(PropertyProtocol::equal(name, other));
}

TEST(PropertyProtocol, InheritedPropertiesAreReachedByName) {
  ozm::EventDeclaration event;
  event.setProperty("BeginLine", value(12));
  EXPECT_EQ(intProperty(event, "BeginLine"), 12);
  ozm::InternalDeclaration internal;
  internal.setProperty("Direction", value(ozm::idirRequired));
  EXPECT_EQ(ozm::PropCast(internal.getProperty("Direction"))->getPortDirection(),
            ozm::idirRequired);
  ozm::Root root;
  EXPECT_EQ(intProperty(root, "BeginLine"), 0);
}

// Every way of writing a property, each giving the expression the name "b" (own member) and
// the line 2 (inherited member).
struct Writer {
  const char* label;
  std::function<void(ozm::NameExpression&)> write;
};

ozm::NameExpression namedB() {
  ozm::NameExpression source;
  source.setName("b");
  source.setLine(2);
  return source;
}

// A further way of writing a property needs an entry here to be held to the same rule. The last
// two entries take their values from a temporary, so nothing may keep referring to the source.
const Writer writers[] = {
    {"typed setters",
     [](ozm::NameExpression& e) {
       e.setName("b");
       e.setLine(2);
     }},
    {"setProperty",
     [](ozm::NameExpression& e) {
       e.setProperty("Name", value("b"));
       e.setProperty("Line", value(2));
     }},
    {"assignment", [](ozm::NameExpression& e) { e = namedB(); }},
    {"tryAssignProperties", [](ozm::NameExpression& e) { PropertyProtocol::assign(e, namedB()); }},
};

// The handle by name is the object's member as a caller sees it: held, it follows every write
// without a new read and stays the one handle of that name; a copy taken from it keeps what
// it held.
TEST(PropertyProtocol, AHeldHandleFollowsEveryWrite) {
  for (const Writer& writer : writers) {
    SCOPED_TRACE(writer.label);
    ozm::NameExpression expression;
    expression.setName("a");
    expression.setLine(1);
    const om::PropertyValueBase& name = expression.getProperty("Name");
    const om::PropertyValueBase& line = expression.getProperty("Line");
    // These are copies, not references, and must be taken before the write: afterwards they still
    // read "a" and 1, while the references read "b" and 2.
    const om::PropertyValueBase keptName = name;
    const om::PropertyValueBase keptLine = line;

    writer.write(expression);
    EXPECT_EQ(ozm::PropCast(name)->getString(), "b");
    EXPECT_EQ(ozm::PropCast(line)->getInt(), 2);
    EXPECT_EQ(ozm::PropCast(keptName)->getString(), "a");
    EXPECT_EQ(ozm::PropCast(keptLine)->getInt(), 1);
    // Equal addresses show that a write changes the content of the handle and doesn't replace it,
    // which would leave held references dangling.
    EXPECT_EQ(&expression.getProperty("Name"), &name);
    EXPECT_EQ(&expression.getProperty("Line"), &line);
  }
}

TEST(PropertyProtocol, HandlesBelongToTheirObject) {
  ozm::NameExpression expression;
  expression.setLine(2);
  const om::PropertyValueBase& line = expression.getProperty("Line");
  ozm::NameExpression copy(expression);
  copy.setLine(3);
  // Distinct addresses prove that copying the object doesn't share the handle; the values 3 and 2
  // below then show the effect.
  EXPECT_NE(&copy.getProperty("Line"), &line);
  EXPECT_EQ(intProperty(copy, "Line"), 3);
  EXPECT_EQ(ozm::PropCast(line)->getInt(), 2);

  // Assigning from another class writes only the shared levels, and so only their handles.
  const om::PropertyValueBase& name = expression.getProperty("Name");
  // The handle was obtained before this write, so the later check also shows that it followed the
  // setter.
  expression.setName("kept");
  ozm::DataExpression data;
  data.setLine(5);
  PropertyProtocol::assign(expression, data);
  EXPECT_EQ(ozm::PropCast(line)->getInt(), 5);
  EXPECT_EQ(ozm::PropCast(name)->getString(), "kept");
}

TEST(PropertyProtocol, RefusesUnknownNamesAndValuesOfAnotherType) {
  ozm::Named named;
  named.setProperty("Name", value("before"));
  // The type is checked before anything is stored; the final check finds "before" after all the
  // refused writes.
  expectMessage([&] { named.setProperty("Name", value(3)); }, "Incorrect property type");
  // Property names are compared exactly, including case and trailing blanks.
  expectMessage([&] { named.setProperty("name", value("x")); }, "Property \"name\" not found");
  expectMessage([&] { named.getProperty("Name "); }, "Property \"Name \" not found");
  expectMessage([&] { ozm::Root().getProperty("Name"); }, "Property \"Name\" not found");
  // A handle without an implementation is refused when its content is requested.
  expectMessage([&] { named.setProperty("Name", om::PropertyValueBase(nullptr)); },
                "PropertyValueBase::getImpl() impl is NULL");
  EXPECT_EQ(stringProperty(named, "Name"), "before");
}

/// A value implementation that is not the metamodel's.
struct ForeignValue : om::PropertyValueImpl {
  om::PropertyValueImpl* clone() const override { return new ForeignValue; }
  void assign(const om::PropertyValueImpl&) override {}
  bool equals(const om::PropertyValueImpl&) const override { return true; }
  bool less(const om::PropertyValueImpl&) const override { return false; }
  // Accepts everything, so a refusal can't come from the value's own validation.
  bool validate(const om::PropertyDefinition&, std::string&) const override { return true; }
};

TEST(PropertyProtocol, RefusesAForeignValueImplementation) {
  ozm::IntConstantExpression constant;
  constant.setProperty("Value", value(7));
  // The write must fail on the cast to the metamodel's value type, before the stored 7 is touched.
  EXPECT_THROW(constant.setProperty("Value", om::PropertyValueBase(new ForeignValue)),
               std::bad_cast);
  EXPECT_EQ(intProperty(constant, "Value"), 7);
}

}  // namespace
