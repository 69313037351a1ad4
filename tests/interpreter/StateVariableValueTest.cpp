// Comparison, arithmetic, text forms and type matching of interpreter values.
#include <gtest/gtest.h>

#include <stdexcept>
#include <typeinfo>

#include "interpreter/StateVariableValue.h"
#include "ozm/BuiltinContent.h"
#include "tests/interpreter/InterpreterFixture.h"

namespace interptest {
namespace {

// Small has room inside and on both sides of its bounds, and Single holds one number. The names of
// the enumeration values differ between Color and Shape, so a lookup by name finds one
// declaration.
const char* const TypesModel = R"(
namespace lib {
  enum Color { Red, Green };
  enum Shape { Round, Square };
  subint Small { 0 .. 5 };
  subint Single { 3 .. 3 };
}
)";

class ValueTest : public InterpreterFixture {
 protected:
  void SetUp() override { load(TypesModel); }
  const ozm::EnumValueDeclaration& value(const char* name) {
    return named<ozm::EnumValueDeclaration>(name);
  }
  // Gives a pointer because isTypeMatch also accepts null, which the tests pass for a missing
  // type.
  const ozm::TypeDeclaration* type(const char* name) { return &named<ozm::TypeDeclaration>(name); }
};

TEST_F(ValueTest, IntegerMatchesSubrangeInclusively) {
  // Both bounds belong to the range: 0 and 5 fit Small, -1 and 6 do not. An integer never matches
  // bool or an enumeration here, even when its number is as small as 1.
  struct Case {
    int value;
    const char* type;
    bool match;
  } cases[] = {{5, "Small", true}, {0, "Small", true},  {6, "Small", false},
               {-1, "Small", false}, {3, "Single", true}, {4, "Single", false},
               {1, "bool", false},   {1, "Color", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(IntStateVariableValue(c.value).isTypeMatch(type(c.type)), c.match)
        << c.value << " in " << c.type;
  }
  EXPECT_FALSE(IntStateVariableValue(1).isTypeMatch(nullptr));
}

TEST_F(ValueTest, BooleanAndEnumerationMatchTheirOwnTypeOnly) {
  EXPECT_TRUE(BoolStateVariableValue(true).isTypeMatch(type("bool")));
  EXPECT_FALSE(BoolStateVariableValue(true).isTypeMatch(type("Small")));
  EXPECT_FALSE(BoolStateVariableValue(true).isTypeMatch(nullptr));
  EXPECT_TRUE(EnumStateVariableValue(value("Red")).isTypeMatch(type("Color")));
  EXPECT_FALSE(EnumStateVariableValue(value("Red")).isTypeMatch(type("Shape")));
  EXPECT_FALSE(EnumStateVariableValue(value("Red")).isTypeMatch(nullptr));
}

// The two text forms differ for enumerations: str() joins type and value with a dot, netName()
// with an underscore. A boolean made without an argument is false.
TEST_F(ValueTest, TextForms) {
  EXPECT_EQ(IntStateVariableValue(-42).str(), "-42");
  EXPECT_EQ(IntStateVariableValue(1234567).netName(), "1234567");
  EXPECT_EQ(BoolStateVariableValue().str(), "false");
  EXPECT_EQ(BoolStateVariableValue(true).netName(), "true");
  EXPECT_EQ(BoolStateVariableValue(ozm::boolUnknown).str(), "unknown");
  EXPECT_EQ(EnumStateVariableValue(value("Red")).str(), "Color.Red");
  EXPECT_EQ(EnumStateVariableValue(value("Red")).netName(), "Color_Red");
}

// Equality goes by the declaration, so two separate objects for Red are equal. Values of different
// enumerations are not merely unequal: comparing them throws.
TEST_F(ValueTest, EnumerationsCompareByDeclarationWithinOneType) {
  EnumStateVariableValue red(value("Red")), red2(value("Red")), green(value("Green"));
  EXPECT_TRUE(red == red2);
  EXPECT_FALSE(red == green);
  EXPECT_TRUE(red != green);
  // The comparison must give the same answer when the right side is known only as the base type.
  const StateVariableValue& generic = green;
  EXPECT_TRUE(red != generic);
  EnumStateVariableValue round(value("Round"));
  // The inner handler checks the text and throws again, so that EXPECT_THROW still sees the
  // exception and checks its type.
  EXPECT_THROW(
      try { (void)(red == round); } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Incompatible enum types in assignment");
        throw;
      },
      std::runtime_error);
  EXPECT_THROW((void)(red != round), std::runtime_error);
  EXPECT_TRUE(red.typeMatch(red2));
}

// An unknown value may be compared with another unknown one, but with a known one it throws,
// whichever side it is on. Its getValue() is false, so that result alone does not tell it from a
// real false.
TEST(BoolStateVariableValue, UnknownIsOnlyEqualToItself) {
  BoolStateVariableValue unknown(ozm::boolUnknown), other(true);
  EXPECT_TRUE(unknown == unknown);
  EXPECT_FALSE(unknown.getValue());
  try {
    (void)(unknown == other);
    // Without this the test would pass when nothing is thrown, as the check in the handler would
    // not run.
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Invalid use of BooleanValue boolUnknown");
  }
  EXPECT_THROW((void)(other != unknown), std::runtime_error);
  EXPECT_TRUE(BoolStateVariableValue(true) == BoolStateVariableValue(ozm::boolTrue));
  EXPECT_TRUE(BoolStateVariableValue() != BoolStateVariableValue(true));
}

TEST(IntStateVariableValue, OrderAndArithmeticWrapAround) {
  IntStateVariableValue two(2), three(3);
  EXPECT_TRUE(two < three);
  EXPECT_TRUE(three > two);
  EXPECT_TRUE(two <= two);
  EXPECT_TRUE(three >= two);
  EXPECT_FALSE(three <= two);
  EXPECT_EQ((two - three).iv, -1);
  // The sum wraps to the smallest int. That is written as -2147483647 - 1 because 2147483648 does
  // not fit an int before the minus is applied.
  EXPECT_EQ((IntStateVariableValue(2147483647) + IntStateVariableValue(1)).iv, -2147483647 - 1);
  EXPECT_EQ((IntStateVariableValue(-2147483647 - 1) - IntStateVariableValue(1)).iv, 2147483647);
}

TEST(StateVariableValue, MixedKindsThrowBadCast) {
  IntStateVariableValue one(1);
  BoolStateVariableValue yes(true);
  const StateVariableValue& generic = yes;
  // Through the base type the mismatch of kinds shows only at run time, as a failed cast.
  EXPECT_THROW((void)(one == generic), std::bad_cast);
  EXPECT_THROW((void)(generic != one), std::bad_cast);
  // Braces are needed: with parentheses the statement would declare a new variable named generic
  // instead of converting the value.
  EXPECT_THROW(IntStateVariableValue{generic}, std::bad_cast);
  EXPECT_TRUE(one == static_cast<const StateVariableValue&>(one));
  EXPECT_EQ(IntStateVariableValue(static_cast<const StateVariableValue&>(one)).iv, 1);
}

TEST(StateVariableValue, CloneKeepsKindAndContent) {
  IntStateVariableValue seven(7);
  UniqueValue copy = seven.clone();
  // The clone must be an object of its own, equal in value, owned by the returned pointer.
  EXPECT_NE(copy.get(), &seven);
  EXPECT_TRUE(*copy == seven);
  EXPECT_EQ(copy->str(), "7");
  EXPECT_EQ(BoolStateVariableValue(ozm::boolUnknown).clone()->str(), "unknown");
}

// The reply's type selects the field that is read: bval, ival or eval. A reply without a type
// gives null. The same reply is reused, so fields set earlier stay filled and must not affect the
// later results.
TEST_F(ValueTest, ValueOfAReply) {
  EXPECT_EQ(CreateStateVariableValue(ozm::PortReturn()), nullptr);
  ozm::PortReturn reply;
  reply.type = type("bool");
  reply.bval = false;
  EXPECT_EQ(CreateStateVariableValue(reply)->str(), "false");
  reply.type = type("Small");
  reply.ival = 4;
  EXPECT_EQ(CreateStateVariableValue(reply)->str(), "4");
  reply.type = type("Color");
  reply.eval = &value("Green");
  EXPECT_EQ(CreateStateVariableValue(reply)->str(), "Color.Green");
}

}  // namespace
}  // namespace interptest
