// Comparison, arithmetic and text forms of interpreter values.
#include <gtest/gtest.h>

#include "interpreter/StateVariableValue.h"

namespace {

TEST(IntStateVariableValue, AdditionWrapsAround) {
  EXPECT_EQ((IntStateVariableValue(2147483647) + IntStateVariableValue(1)).iv, -2147483647 - 1);
}

}  // namespace
