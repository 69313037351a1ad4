// The run counter's integer against the compiler's two-word integer where both reach, on values
// thousands of bits long, where every carry and borrow runs through the whole number, and against
// plain binary digits on values whose set bits lie words apart, which are stored without the zero
// words below them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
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

/// Binary digits, least significant first, as long as the widest value of a test.
using Digits = std::vector<int>;
constexpr std::size_t kDigits = 800;

BigCount fromDigits(const Digits& digits) {
  BigCount value;
  for (std::size_t i = digits.size(); i-- > 0;) {
    value += value;
    if (digits[i] != 0) value += BigCount(1);
  }
  return value;
}

Digits sumOf(const Digits& a, const Digits& b) {
  Digits sum(kDigits, 0);
  int carry = 0;
  for (std::size_t i = 0; i < kDigits; ++i) {
    const int total = a[i] + b[i] + carry;
    sum[i] = total % 2;
    carry = total / 2;
  }
  return sum;
}

Digits differenceOf(const Digits& a, const Digits& b) {
  Digits difference(kDigits, 0);
  int borrow = 0;
  for (std::size_t i = 0; i < kDigits; ++i) {
    const int total = a[i] - b[i] - borrow;
    difference[i] = (total + 2) % 2;
    borrow = total < 0 ? 1 : 0;
  }
  return difference;
}

bool lessThan(const Digits& a, const Digits& b) {
  return std::lexicographical_compare(a.rbegin(), a.rend(), b.rbegin(), b.rend());
}

/// Values of a few set bits at places below, on and above word boundaries and far apart, a
/// power of two less one that spans many words, and zero; none reaches the top digit, so that
/// every sum fits.
std::vector<Digits> spreadSamples() {
  const std::vector<std::vector<std::size_t>> setBits{{},
                                                      {0},
                                                      {63},
                                                      {64},
                                                      {640},
                                                      {0, 640},
                                                      {63, 64},
                                                      {64, 65},
                                                      {5, 300},
                                                      {128, 129, 700},
                                                      {191, 192, 640},
                                                      {1, 2, 3},
                                                      {700, 701},
                                                      {320, 384}};
  std::vector<Digits> values;
  for (const auto& bits : setBits) {
    Digits digits(kDigits, 0);
    for (const std::size_t bit : bits) digits[bit] = 1;
    values.push_back(digits);
  }
  Digits ones(kDigits, 0);
  std::fill(ones.begin() + 3, ones.begin() + 650, 1);
  values.push_back(ones);
  return values;
}

TEST(BigCount, AgreesWithBinaryDigitsWhereSetBitsLieWordsApart) {
  const std::vector<Digits> values = spreadSamples();
  for (const Digits& a : values) {
    Digits half(a.begin() + 1, a.end());
    half.push_back(0);
    EXPECT_EQ(fromDigits(a).halved(), fromDigits(half));
    EXPECT_EQ(fromDigits(a).isOdd(), a[0] == 1);
    for (const Digits& b : values) {
      EXPECT_EQ(fromDigits(a) + fromDigits(b), fromDigits(sumOf(a, b)));
      EXPECT_EQ(fromDigits(a) < fromDigits(b), lessThan(a, b));
      EXPECT_EQ(fromDigits(a) == fromDigits(b), a == b);
      if (!lessThan(a, b)) {
        EXPECT_EQ(fromDigits(a) - fromDigits(b), fromDigits(differenceOf(a, b)));
      }
    }
  }
}

}  // namespace
