// The run counter's integer against the compiler's two-word integer where both reach, and on
// values thousands of bits long, where every carry and borrow runs through the whole number.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "interpreter/BigCount.h"

namespace {

using Wide = unsigned __int128;

BigCount big(Wide value) {
  BigCount high(static_cast<std::uint64_t>(value >> 64));
  for (int bit = 0; bit < 64; ++bit) high = high + high;
  return high + BigCount(static_cast<std::uint64_t>(value));
}

/// Values around the word boundaries, and random ones of every length below 127 bits.
std::vector<Wide> samples() {
  const Wide word = Wide{1} << 64;
  std::vector<Wide> values{0, 1, 2, word - 1, word, word + 1, 2 * word - 1, (Wide{1} << 126) - 1};
  std::mt19937_64 random(42);
  for (int bits = 1; bits < 127; bits += 5) {
    const Wide value = (Wide{random()} << 64) | random();
    values.push_back(value >> (128 - bits));
  }
  return values;
}

TEST(BigCount, AgreesWithTwoWordArithmetic) {
  const std::vector<Wide> values = samples();
  for (const Wide a : values) {
    EXPECT_EQ(big(a).halved(), big(a / 2));
    EXPECT_EQ(big(a).isOdd(), a % 2 == 1);
    EXPECT_EQ(big(a).isZero(), a == 0);
    EXPECT_EQ(big(a).word().has_value(), a >> 64 == 0);
    for (const Wide b : values) {
      EXPECT_EQ(big(a) + big(b), big(a + b));
      EXPECT_EQ(big(a) < big(b), a < b);
      EXPECT_EQ(big(a) == big(b), a == b);
      if (a >= b) {
        EXPECT_EQ(big(a) - big(b), big(a - b));
      }
    }
  }
}

TEST(BigCount, CarriesAndBorrowsRunThroughLongValues) {
  BigCount power(1);
  for (int bit = 0; bit < 10000; ++bit) power += power;
  const BigCount ones = power - BigCount(1);
  EXPECT_TRUE(ones.isOdd());
  EXPECT_FALSE(power.isOdd());
  EXPECT_LT(ones, power);
  EXPECT_EQ(ones + BigCount(1), power);
  EXPECT_EQ(power - ones, BigCount(1));
  BigCount halved = power;
  for (int bit = 0; bit < 10000; ++bit) halved = halved.halved();
  EXPECT_EQ(halved, BigCount(1));
  EXPECT_TRUE(halved.halved().isZero());
}

}  // namespace
