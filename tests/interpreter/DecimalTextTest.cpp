// Decimal texts counted up from the last one match a fresh conversion, across carries, signs and
// jumps.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "interpreter/DecimalText.h"

namespace {

struct Sequence {
  const char* what;
  std::vector<long> values;
};

class DecimalTextTest : public testing::TestWithParam<Sequence> {};

TEST_P(DecimalTextTest, EachValueReadsAsItsConversion) {
  DecimalText text;
  for (const long value : GetParam().values) {
    EXPECT_EQ(text.of(value), std::to_string(value)) << GetParam().what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, DecimalTextTest,
    testing::Values(Sequence{"from zero", {0, 1, 2, 3}},
                    Sequence{"carry into a new digit", {8, 9, 10, 11}},
                    Sequence{"carries through every digit", {998, 999, 1000, 1001}},
                    Sequence{"counted up after a jump", {5, 6, 41, 42, 7, 8}},
                    Sequence{"through zero from below", {-2, -1, 0, 1}},
                    Sequence{"repeated and downward", {3, 3, 2, 1}},
                    Sequence{"at the ends of the range",
                             {LONG_MIN, LONG_MIN + 1, LONG_MAX - 1, LONG_MAX, 1}}));

}  // namespace
