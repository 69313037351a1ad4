// Property value handles and property definitions.
#include <gtest/gtest.h>

#include <utility>

#include "objectmodel/PropertyDefinition.h"
#include "ozm/PropertyValue.h"
#include "tests/objectmodel/OmExpect.h"

namespace {

using om::PropertyDefinition;
using om::PropertyValueBase;

// Callers pass an int, a bool or a text; it converts implicitly to ozm::PropertyValue, which the
// handle then wraps.
PropertyValueBase handle(const ozm::PropertyValue& value) {
  return PropertyValueBase(value);
}
// The cast selects the constructor that takes an implementation pointer, which gives a handle
// without a value.
const PropertyValueBase kEmpty(static_cast<om::PropertyValueImpl*>(nullptr));

// Two empty handles are equal and an empty one sorts first, so comparing needs no hasImpl() test
// beforehand. Only getImpl() insists on a value.
TEST(PropertyValueBase, EmptyHandlesCompareBeforeFilledOnes) {
  const PropertyValueBase one = handle(1);
  EXPECT_FALSE(kEmpty == one);
  EXPECT_TRUE(kEmpty != one);
  EXPECT_TRUE(kEmpty < one);
  EXPECT_FALSE(one < kEmpty);
  EXPECT_TRUE(kEmpty == PropertyValueBase(kEmpty));
  EXPECT_FALSE(kEmpty < kEmpty);
  EXPECT_FALSE(kEmpty.hasImpl());
  EXPECT_OM_THROW(kEmpty.getImpl(), "PropertyValueBase::getImpl() impl is NULL");
  // A handle that is not const goes through the writable getImpl(), which must refuse in the same
  // way.
  PropertyValueBase mutableEmpty(kEmpty);
  EXPECT_OM_THROW(mutableEmpty.getImpl(), "PropertyValueBase::getImpl() impl is NULL");
}

// The steps run filled to filled, empty to filled, filled to empty, and finally a handle to
// itself.
TEST(PropertyValueBase, AssignmentCoversEveryCombinationOfEmptiness) {
  PropertyValueBase target = handle(1);
  target = handle(2);
  EXPECT_EQ(ozm::PropCast(target)->getInt(), 2);

  target = kEmpty;
  EXPECT_FALSE(target.hasImpl());

  // The target is empty here. The later write through the source must not reach the text that the
  // target received.
  PropertyValueBase source = handle(std::string("a"));
  target = source;
  *ozm::PropCastRef(source) = "b";
  EXPECT_EQ(ozm::PropCast(target)->getString(), "a");

  // Both sides name one object, so releasing the old value before copying the new one would lose
  // the text.
  PropertyValueBase& self = target;
  target = self;
  EXPECT_EQ(ozm::PropCast(target)->getString(), "a");
}

// Plain values are shared by copies; a write gives the writer a value of its own, whichever side
// writes. Texts are copied, so that a reference into one follows its holder's writes.
TEST(PropertyValueBase, CopiesPartOnTheFirstWrite) {
  PropertyValueBase original = handle(1);
  PropertyValueBase copy(original);
  // The const view matters: the writable getImpl() would part the two handles before their
  // addresses are compared.
  EXPECT_EQ(&std::as_const(copy).getImpl(), &std::as_const(original).getImpl());
  *ozm::PropCastRef(copy) = 2;
  EXPECT_EQ(ozm::PropCast(original)->getInt(), 1);
  // Assigning makes both hold 1 again, so the next write can come from the original: it becomes 3
  // while the copy stays 1.
  copy = original;
  *ozm::PropCastRef(original) = 3;
  EXPECT_EQ(ozm::PropCast(copy)->getInt(), 1);
  EXPECT_EQ(ozm::PropCast(original)->getInt(), 3);

  PropertyValueBase text = handle(std::string("a"));
  const PropertyValueBase textCopy(text);
  EXPECT_NE(&textCopy.getImpl(), &std::as_const(text).getImpl());
}

TEST(PropertyValueBase, TakesOwnershipOfAPointer) {
  // The handle takes over the new value, so the test must not delete it.
  PropertyValueBase owned(new ozm::PropertyValue(7));
  PropertyValueBase copy(owned);
  // Neither handle is const, so asking for the writable value already separates them, although
  // both still hold 7.
  EXPECT_NE(&copy.getImpl(), &owned.getImpl());
  EXPECT_TRUE(copy == owned);
}

TEST(PropertyValueBase, ValidateOfAnEmptyHandleFails) {
  // The old text shows that a failing validate() replaces the message.
  std::string message = "old";
  const PropertyDefinition def(ozm::btInt, handle(0), PropertyDefinition::sfSerialized,
                               PropertyDefinition::ufAlwaysUndoable);
  EXPECT_FALSE(kEmpty.validate(def, message));
  EXPECT_EQ(message, "Value implementation is NULL");
}

// The constructor validates the default against the declared type and throws the text that
// validate() would report.
TEST(PropertyDefinition, ChecksItsDefaultWhenBuilt) {
  EXPECT_OM_THROW(PropertyDefinition(ozm::btInt, kEmpty, PropertyDefinition::sfSerialized,
                                     PropertyDefinition::ufAlwaysUndoable),
                  "Value implementation is NULL");
  EXPECT_OM_THROW(PropertyDefinition(ozm::btInt, handle("x"), PropertyDefinition::sfSerialized,
                                     PropertyDefinition::ufAlwaysUndoable),
                  "Incorrect property type (string instead of int)");
}

TEST(PropertyDefinition, ValidatesLeavesMessageOnSuccessAndChecks) {
  const PropertyDefinition def(ozm::btBool, handle(false), PropertyDefinition::sfTransient,
                               PropertyDefinition::ufOptionallyUndoable);
  std::string message = "untouched";
  EXPECT_TRUE(def.validate(handle(true), message));
  EXPECT_EQ(message, "untouched");
  // An int is not converted to bool, so 3 is refused for its type, whatever its value.
  EXPECT_FALSE(def.validate(handle(3), message));
  EXPECT_EQ(message, "Incorrect property type (int instead of bool)");
  EXPECT_OM_THROW(def.check(handle(3)), "Incorrect property type (int instead of bool)");
  EXPECT_EQ(def.getType(), ozm::btBool);
  EXPECT_EQ(def.getSerializedFlag(), PropertyDefinition::sfTransient);
  EXPECT_EQ(def.getUndoFlag(), PropertyDefinition::ufOptionallyUndoable);
  EXPECT_TRUE(def.getDefaultValue() == handle(false));
}

TEST(PropertyDefinition, ComparesFieldByField) {
  // The serialized flag is fixed here; type, default value and undo flag vary, so each comparison
  // below shows what a change in them does.
  auto make = [](int type, const ozm::PropertyValue& value, PropertyDefinition::UndoFlagType undo) {
    return PropertyDefinition(type, handle(value), PropertyDefinition::sfSerialized, undo);
  };
  const PropertyDefinition a = make(ozm::btInt, 1, PropertyDefinition::ufAlwaysUndoable);
  const PropertyDefinition same = make(ozm::btInt, 1, PropertyDefinition::ufAlwaysUndoable);
  EXPECT_TRUE(a == same);
  EXPECT_FALSE(a < same);
  EXPECT_FALSE(same < a);
  EXPECT_TRUE(a < make(ozm::btInt, 2, PropertyDefinition::ufAlwaysUndoable));
  EXPECT_TRUE(a < make(ozm::btInt, 1, PropertyDefinition::ufOptionallyUndoable));
  // A btInt definition sorts before a btBool one, even though the default values differ too.
  EXPECT_TRUE(a < make(ozm::btBool, false, PropertyDefinition::ufAlwaysUndoable));
  EXPECT_TRUE(a != make(ozm::btInt, 2, PropertyDefinition::ufAlwaysUndoable));
  // Without arguments there is no check of the default: the type is 0 and the value handle stays
  // empty until something is assigned.
  PropertyDefinition copy;
  EXPECT_EQ(copy.getType(), 0);
  EXPECT_FALSE(copy.getDefaultValue().hasImpl());
  copy = a;
  EXPECT_TRUE(copy == a);
}

}  // namespace
