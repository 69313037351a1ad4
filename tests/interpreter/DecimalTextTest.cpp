// Decimal texts counted up from the last one match a fresh conversion, across carries, signs and
// jumps, and a short one ends the word that a writer copies in its place.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <string_view>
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
    const std::string_view written = text.of(value);
    EXPECT_EQ(written, std::to_string(value)) << GetParam().what;
    // A short text is the end of the word that stands for it.
    const std::string_view word = text.endingWord();
    ASSERT_EQ(word.size(), DecimalText::kWord);
    if (written.size() <= word.size()) {
      EXPECT_EQ(word.substr(word.size() - written.size()), written) << GetParam().what;
    }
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
