// Metamodel property values, their casts and the text forms of the value enumerations.
#include <gtest/gtest.h>

#include <typeinfo>

#include "ozm/PropertyValue.h"
#include "tests/CaseNames.h"
#include "tests/objectmodel/OmExpect.h"

namespace {

using ozm::PropertyValue;

// A value implementation of another class, to exercise the class checks.
struct ForeignValue : om::PropertyValueImpl {
  // The class has no state, so a new object is a full copy. The other overrides return constants
  // and never throw, so an exception in a test that uses this class comes from the checks in
  // PropertyValue.
  om::PropertyValueImpl* clone() const override { return new ForeignValue; }
  void assign(const om::PropertyValueImpl&) override {}
  bool equals(const om::PropertyValueImpl&) const override { return true; }
  bool less(const om::PropertyValueImpl&) const override { return false; }
  bool validate(const om::PropertyDefinition&, std::string&) const override { return true; }
};

// One enumeration under test, reduced to int so that enumerations of different types can share one
// parameterized test. The text at index i must belong to the value i, and at least two names are
// needed because names[1] serves both as the label and as the base of the misspelled inputs.
struct EnumCase {
  std::function<std::string(int)> toText;
  std::function<int(const std::string&)> fromText;
  std::vector<std::string> names;
  // The text of the exception, expected from both directions of the conversion.
  std::string failure;
};

// GoogleTest finds this overload through the argument's type and prints the case with it. The
// second name differs from case to case, so it identifies the enumeration.
void PrintTo(const EnumCase& c, std::ostream* out) {
  *out << c.names[1];
}

class EnumConversion : public testing::TestWithParam<EnumCase> {};

// Checks each value both ways, then the values just outside the range, then texts that nearly
// match.
TEST_P(EnumConversion, RoundTripsAndRefusesTheRest) {
  const EnumCase& c = GetParam();
  for (size_t i = 0; i < c.names.size(); ++i) {
    EXPECT_EQ(c.toText(static_cast<int>(i)), c.names[i]);
    EXPECT_EQ(c.fromText(c.names[i]), static_cast<int>(i));
  }
  // One past the last value: 3 for the event directions with three names, 4 for the parameter
  // directions with four.
  EXPECT_OM_THROW(c.toText(static_cast<int>(c.names.size())), c.failure);
  EXPECT_OM_THROW(c.toText(-1), c.failure);
  // Exact, case-sensitive matching: the reverse direction reports the same text.
  EXPECT_OM_THROW(c.fromText(c.names[1] + " "), c.failure);
  std::string lower = c.names[1];
  // Changes only the case of the first letter, so "edirIn" becomes "EdirIn" and must be refused.
  lower[0] = static_cast<char>(std::toupper(lower[0]));
  EXPECT_OM_THROW(c.fromText(lower), c.failure);
  EXPECT_OM_THROW(c.fromText(""), c.failure);
}

// Wraps the two typed conversion functions in lambdas that work on int. The cast lets numbers that
// name no enumerator reach toText, which the range checks rely on. The function pointers are
// captured by value, so the case stays usable after this call returns.
template <class Enum>
EnumCase enumCase(std::string (*toText)(Enum), Enum (*fromText)(const std::string&),
                  std::vector<std::string> names, std::string failure) {
  return EnumCase{[toText](int v) { return toText(static_cast<Enum>(v)); },
                  [fromText](const std::string& s) { return static_cast<int>(fromText(s)); },
                  std::move(names), std::move(failure)};
}

// The names stand in the order of their numeric values, starting with the unknown one at 0. A new
// enumerator needs its name added at the same position, or the check one past the end would meet a
// valid value.
INSTANTIATE_TEST_SUITE_P(
    Enumerations, EnumConversion,
    testing::Values(enumCase(ozm::EventDirection2String, ozm::String2EventDirection,
                             {"edirUnknown", "edirIn", "edirOut"},
                             "EventDirection2String: Unknown enum value"),
                    enumCase(ozm::PortDirection2String, ozm::String2PortDirection,
                             {"idirUnknown", "idirProvided", "idirRequired"},
                             "PortDirection2String: Unknown enum value"),
                    enumCase(ozm::ParameterDirection2String, ozm::String2ParameterDirection,
                             {"pdirUnknown", "pdirIn", "pdirOut", "pdirInOut"},
                             "ParameterDirection2String: Unknown enum value"),
                    enumCase(ozm::BooleanValue2String, ozm::String2BooleanValue,
                             {"boolUnknown", "boolFalse", "boolTrue"},
                             "BooleanValue2String: Unknown enum value")),
    testnames::PrintedCase());

TEST(PropertyType, TextFormsNeverThrow) {
  const char* names[] = {"unknown",
                         "string",
                         "int",
                         "bool",
                         "EventDirection",
                         "PortDirection",
                         "ParameterDirection",
                         "BooleanValue"};
  // The type code is the index into names, so the array needs an entry for each code below
  // PROPERTY_TYPE_COUNT. A new type without a name here would read past its end.
  for (int code = 0; code < ozm::PROPERTY_TYPE_COUNT; ++code) {
    EXPECT_EQ(ozm::PropertyTypeToString(static_cast<ozm::PropertyType>(code)), names[code]);
    EXPECT_EQ(ozm::StringToPropertyType(names[code]), static_cast<ozm::PropertyType>(code));
  }
  // Codes outside the range give a text here, where the value enumerations above throw.
  EXPECT_EQ(ozm::PropertyTypeToString(static_cast<ozm::PropertyType>(9)), "unknown");
  EXPECT_EQ(ozm::PropertyTypeToString(static_cast<ozm::PropertyType>(-1)), "unknown");
  // Matching is case-sensitive, and a text that does not match gives the unknown type instead of
  // an exception.
  EXPECT_EQ(ozm::StringToPropertyType("Int"), ozm::btUnknown);
  EXPECT_EQ(ozm::String2BooleanValue("boolFalse"), ozm::boolFalse);
  // False has the value 1 because 0 is boolUnknown, so casting a bool to this enumeration would
  // give the wrong value.
  EXPECT_EQ(ozm::boolFalse, 1);
}

TEST(PropertyValue, ConstructorsGiveTheirTypes) {
  EXPECT_EQ(PropertyValue().getType(), ozm::btUnknown);
  // A string literal must reach a constructor for text. Without one for character pointers,
  // overload resolution would prefer the built-in conversion from pointer to bool over
  // std::string.
  EXPECT_EQ(PropertyValue("").getType(), ozm::btString);
  EXPECT_EQ(PropertyValue("").getString(), "");
  EXPECT_EQ(PropertyValue(std::string("abc")).getString(), "abc");
  EXPECT_EQ(PropertyValue(3).getInt(), 3);
  EXPECT_TRUE(PropertyValue(true).getBool());
  EXPECT_EQ(PropertyValue(ozm::edirOut).getEventDirection(), ozm::edirOut);
  EXPECT_EQ(PropertyValue(ozm::idirRequired).getPortDirection(), ozm::idirRequired);
  EXPECT_EQ(PropertyValue(ozm::pdirIn).getParameterDirection(), ozm::pdirIn);
  EXPECT_EQ(PropertyValue(ozm::boolTrue).getBooleanValue(), ozm::boolTrue);
  // A property type as the argument selects the type of the value and is not stored as a number;
  // the value itself starts at that type's default.
  EXPECT_EQ(PropertyValue(ozm::btString).getString(), "");
  EXPECT_EQ(PropertyValue(ozm::btInt).getInt(), 0);
  EXPECT_FALSE(PropertyValue(ozm::btBool).getBool());
  EXPECT_EQ(PropertyValue(ozm::btParameterDirection).getParameterDirection(), ozm::pdirUnknown);
  EXPECT_EQ(PropertyValue(ozm::btUnknown).getType(), ozm::btUnknown);
}

TEST(PropertyValue, CheckedGettersRefuseOtherTypes) {
  EXPECT_OM_THROW(PropertyValue("").getBool(), "Incorrect property type");
  // Enumeration values are not readable as int, even though their enumerators convert to it in
  // C++.
  EXPECT_OM_THROW(PropertyValue(ozm::pdirIn).getInt(), "Incorrect property type");
  EXPECT_OM_THROW(PropertyValue(1).getString(), "Incorrect property type");
  EXPECT_OM_THROW(PropertyValue(1).getEventDirection(), "Incorrect property type");
  EXPECT_OM_THROW(PropertyValue(1).getPortDirection(), "Incorrect property type");
  EXPECT_OM_THROW(PropertyValue(1).getParameterDirection(), "Incorrect property type");
  EXPECT_OM_THROW(PropertyValue(1).getBooleanValue(), "Incorrect property type");
}

TEST(PropertyValue, NullTextIsRefused) {
  const char* none = nullptr;
  // The braces matter: with parentheses the statement would declare a variable called none and
  // test nothing.
  EXPECT_OM_THROW(PropertyValue{none}, "Incorrect property type");
  PropertyValue value(5);
  EXPECT_OM_THROW(value = none, "Incorrect property type");
  // The null is refused before anything is changed, so the old type and value survive.
  EXPECT_EQ(value.getInt(), 5);
  PropertyValue text("t");
  // The type does match here, so it is the null pointer alone that is refused.
  EXPECT_OM_THROW(text.setUnchecked(none), "Incorrect property type");
  EXPECT_EQ(text.getString(), "t");
}

TEST(PropertyValue, AssignmentChangesTypeAndCopiesAreDeep) {
  PropertyValue value("text");
  // Assignment replaces the type together with the value, here from string to int and then back
  // again.
  value = 5;
  EXPECT_EQ(value.getType(), ozm::btInt);
  EXPECT_EQ(value.getInt(), 5);
  value = "again";
  EXPECT_EQ(value.getString(), "again");
  PropertyValue copy(value);
  // Changing the copy must leave the original text alone, which shows that the two do not share
  // it.
  copy = std::string("changed");
  EXPECT_EQ(value.getString(), "again");
  value = PropertyValue();
  EXPECT_EQ(value.getType(), ozm::btUnknown);
  // Through the alias, source and target are one object, and its text must survive the assignment.
  PropertyValue& self = copy;
  copy = self;
  EXPECT_EQ(copy.getString(), "changed");
  // Starts from a string and passes through four more types, so each step has to drop the previous
  // type before the next one is stored.
  copy = false;
  copy = ozm::edirIn;
  copy = ozm::idirProvided;
  copy = ozm::pdirInOut;
  copy = ozm::boolFalse;
  EXPECT_EQ(copy.getBooleanValue(), ozm::boolFalse);
}

// Unchecked access requires that the value already has the type being read or written. The setter
// does not switch the type as assignment does, so each value is first constructed with the type
// that is used on it.
TEST(PropertyValue, UncheckedAccessReadsAndWritesTheLiveMember) {
  PropertyValue text("a");
  text.setUnchecked(std::string("b"));
  EXPECT_EQ(text.getUncheckedString(), "b");
  text.setUnchecked("c");
  EXPECT_EQ(text.getUncheckedString(), "c");
  PropertyValue number(1);
  number.setUnchecked(2);
  EXPECT_EQ(number.getUncheckedInt(), 2);
  PropertyValue flag(false);
  flag.setUnchecked(true);
  EXPECT_TRUE(flag.getUncheckedBool());
  PropertyValue event(ozm::edirIn);
  event.setUnchecked(ozm::edirOut);
  EXPECT_EQ(event.getUncheckedEventDirection(), ozm::edirOut);
  PropertyValue port(ozm::idirProvided);
  port.setUnchecked(ozm::idirRequired);
  EXPECT_EQ(port.getUncheckedPortDirection(), ozm::idirRequired);
  PropertyValue param(ozm::pdirIn);
  param.setUnchecked(ozm::pdirOut);
  EXPECT_EQ(param.getUncheckedParameterDirection(), ozm::pdirOut);
  PropertyValue boolean(ozm::boolFalse);
  boolean.setUnchecked(ozm::boolTrue);
  EXPECT_EQ(boolean.getUncheckedBooleanValue(), ozm::boolTrue);
}

TEST(PropertyValueDeathTest, UncheckedTextOfAnIntegerAborts) {
  // In this style the child process runs the test binary again from its start instead of
  // continuing from a fork, which matters if other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const PropertyValue number(42);
  EXPECT_DEATH((void)number.getUncheckedString(), "");
  PropertyValue text("x");
  // Writing with the wrong type ends the process as well, where `text = 3` would turn the value
  // into an int.
  EXPECT_DEATH(text.setUnchecked(3), "");
}

TEST(PropertyValue, ComparesTypeFirstThenValue) {
  EXPECT_TRUE(PropertyValue() == PropertyValue());
  // A value is never less than an equal one, as sorting and ordered containers require.
  EXPECT_FALSE(PropertyValue() < PropertyValue());
  // True sorts before false, the reverse of the built-in order for bool. Code that relies on
  // sorted values depends on this.
  EXPECT_TRUE(PropertyValue(true) < PropertyValue(false));
  EXPECT_FALSE(PropertyValue(false) < PropertyValue(true));
  EXPECT_FALSE(PropertyValue(true) < PropertyValue(true));
  // The string type has a lower code than int, so the contents are not compared at all.
  EXPECT_TRUE(PropertyValue("zzz") < PropertyValue(-100));
  EXPECT_TRUE(PropertyValue("ab") < PropertyValue("abc"));
  // With signed characters 0x80 would be negative and come first, which would reverse this result.
  EXPECT_TRUE(PropertyValue("a\x7f") < PropertyValue("a\x80")) << "bytes compare unsigned";
  EXPECT_TRUE(PropertyValue(-1) < PropertyValue(0));
  EXPECT_TRUE(PropertyValue(ozm::edirIn) < PropertyValue(ozm::edirOut));
  EXPECT_TRUE(PropertyValue(ozm::idirProvided) < PropertyValue(ozm::idirRequired));
  EXPECT_TRUE(PropertyValue(ozm::pdirIn) < PropertyValue(ozm::pdirOut));
  EXPECT_TRUE(PropertyValue(ozm::boolFalse) < PropertyValue(ozm::boolTrue));
  // The type decides again: edirOut is 2 and idirUnknown is 0, yet the event direction comes first
  // because its type code is lower.
  EXPECT_TRUE(PropertyValue(ozm::edirOut) < PropertyValue(ozm::idirUnknown));
  // An int and a bool are different types, so 1 and true are unequal although they would be equal
  // in C++.
  EXPECT_TRUE(PropertyValue(1) != PropertyValue(true));
  EXPECT_TRUE(PropertyValue("a") == PropertyValue("a"));
  EXPECT_TRUE(PropertyValue(false) == PropertyValue(false));
  EXPECT_TRUE(PropertyValue(ozm::pdirIn) == PropertyValue(ozm::pdirIn));
  EXPECT_FALSE(PropertyValue(ozm::boolTrue) == PropertyValue(ozm::boolFalse));
}

TEST(PropertyValue, VirtualInterfaceChecksTheClass) {
  const ForeignValue foreign;
  PropertyValue value(1);
  EXPECT_OM_THROW(value.assign(foreign), "PropertyValue::assign: assigning different class??");
  // The foreign class would answer true to equals, so the exception shows that PropertyValue
  // checks the class before comparing.
  EXPECT_OM_THROW(value.equals(foreign), "PropertyValue::equals: different class??");
  EXPECT_OM_THROW(value.less(foreign), "PropertyValue::less: different class??");
  // The refused assignment left the value as it was.
  EXPECT_EQ(value.getInt(), 1);
  // Between two PropertyValue objects the virtual assign may change the type, just as the operator
  // does.
  value.assign(PropertyValue("s"));
  EXPECT_EQ(value.getString(), "s");
  value.assign(value);
  EXPECT_TRUE(value.equals(PropertyValue("s")));
  EXPECT_TRUE(value.less(PropertyValue("t")));
  // The clone is a new object that belongs to the caller, so it is put into an owning pointer at
  // once.
  std::unique_ptr<om::PropertyValueImpl> clone(value.clone());
  EXPECT_TRUE(clone->equals(value));
}

TEST(PropertyValue, ValidatesAgainstTheDefinitionType) {
  const om::PropertyDefinition def(
      ozm::btBooleanValue, om::PropertyValueBase(PropertyValue(ozm::boolUnknown)),
      om::PropertyDefinition::sfSerialized, om::PropertyDefinition::ufAlwaysUndoable);
  std::string message;
  // The type bool and the enumeration BooleanValue are distinct property types, so a plain true
  // does not fit a definition of the latter.
  EXPECT_FALSE(PropertyValue(true).validate(def, message));
  EXPECT_EQ(message, "Incorrect property type (bool instead of BooleanValue)");
  message = "kept";
  EXPECT_TRUE(PropertyValue(ozm::boolTrue).validate(def, message));
  // The message is written only on failure, so a caller must look at the result and not at the
  // text.
  EXPECT_EQ(message, "kept");
}

TEST(PropCast, ReachesTheValueOrRefuses) {
  om::PropertyValueBase handle(new PropertyValue(4));
  EXPECT_EQ(ozm::PropCast(handle)->getInt(), 4);
  *ozm::PropCastRef(handle) = 5;
  // The new value is visible through the handle, so PropCastRef gives access to the stored object
  // and not to a copy.
  EXPECT_EQ(ozm::PropCast(handle)->getInt(), 5);
  om::PropertyValueBase foreign(new ForeignValue);
  // A value of another class raises the standard exception of a failed cast to a reference, so
  // callers get no null pointer to test for.
  EXPECT_THROW(ozm::PropCast(foreign), std::bad_cast);
  EXPECT_THROW(ozm::PropCastRef(foreign), std::bad_cast);
  // The cast gives the null a definite pointer type, which selects the constructor taking an
  // implementation. The handle is then empty, and both casts report that with the handle's own
  // message instead of std::bad_cast.
  om::PropertyValueBase empty(static_cast<om::PropertyValueImpl*>(nullptr));
  EXPECT_OM_THROW(ozm::PropCast(empty), "PropertyValueBase::getImpl() impl is NULL");
  EXPECT_OM_THROW(ozm::PropCastRef(empty), "PropertyValueBase::getImpl() impl is NULL");
}

}  // namespace
