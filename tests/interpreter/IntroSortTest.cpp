// The result order of the search: descending progress, equal progress kept in found order up
// to 16 results, and a fixed (unstable) order beyond.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "interpreter/BigCount.h"
#include "interpreter/IntroSort.h"

namespace {

/// A result: its progress into the trace, and the position in which the search found it.
using Found = std::pair<int, int>;

bool furtherFirst(const Found& a, const Found& b) {
  return a.first > b.first;
}

std::vector<Found> numbered(const std::vector<int>& progress) {
  std::vector<Found> found;
  for (int i = 0; i < static_cast<int>(progress.size()); ++i) found.emplace_back(progress[i], i);
  return found;
}

std::vector<Found> randomResults(unsigned seed, int count, int distinct) {
  std::mt19937 random(seed);
  std::vector<int> progress;
  for (int i = 0; i < count; ++i) progress.push_back(static_cast<int>(random() % distinct));
  return numbered(progress);
}

TEST(IntroSort, UpToSixteenResultsEqualProgressKeepsFoundOrder) {
  for (int count = 0; count <= 16; ++count) {
    std::vector<Found> found = randomResults(7u + count, count, 3);
    std::vector<Found> expected = found;
    std::stable_sort(expected.begin(), expected.end(), furtherFirst);
    introsort::sort(found.begin(), found.end(), furtherFirst);
    EXPECT_EQ(found, expected) << count << " results";
  }
}

TEST(IntroSort, ManyResultsAreOrderedByProgress) {
  for (int count : {17, 40, 257, 5000}) {
    for (int distinct : {1, 2, 50, 100000}) {
      std::vector<Found> found = randomResults(count * 31u + distinct, count, distinct);
      introsort::sort(found.begin(), found.end(), furtherFirst);
      EXPECT_TRUE(std::is_sorted(found.begin(), found.end(), furtherFirst));
      std::vector<bool> seen(count, false);
      for (const Found& f : found) seen[f.second] = true;
      EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](bool b) { return b; }));
    }
  }
}

TEST(IntroSort, SeventeenEqualResultsLeaveTheFoundOrder) {
  // Beyond 16 results the median-of-three partition moves equal states: the order is fixed, but
  // not the order found.
  std::vector<Found> found = numbered(std::vector<int>(17, 4));
  introsort::sort(found.begin(), found.end(), furtherFirst);
  std::vector<int> order;
  for (const Found& f : found) order.push_back(f.second);
  EXPECT_FALSE(std::is_sorted(order.begin(), order.end()));
}

#ifdef __GLIBCXX__
// The standard library shipped with the compiler takes the same steps up to its heap fallback,
// which a depth budget of 2 log n never reaches on these inputs.
TEST(IntroSort, MatchesTheCompilersSortOnTiesBeyondSixteen) {
  for (int count : {17, 18, 33, 100, 1000}) {
    for (int distinct : {1, 2, 5}) {
      std::vector<Found> found = randomResults(count + 1000u * distinct, count, distinct);
      std::vector<Found> expected = found;
      std::sort(expected.begin(), expected.end(), furtherFirst);
      introsort::sort(found.begin(), found.end(), furtherFirst);
      EXPECT_EQ(found, expected) << count << " results, " << distinct << " distinct";
    }
  }
}
#endif

// The first of n equal results is told from n alone, for n beyond what could be sorted; here
// against the sort itself for every n up to a few thousand.
TEST(IntroSort, FirstOfEqualIsTheResultTheSortPutsFirst) {
  for (int count = 1; count <= 4096; ++count) {
    std::vector<Found> found = numbered(std::vector<int>(count, 0));
    introsort::sort(found.begin(), found.end(), furtherFirst);
    const std::optional<std::uint64_t> first =
        introsort::firstOfEqual(BigCount(static_cast<std::uint64_t>(count))).word();
    ASSERT_TRUE(first.has_value());
    ASSERT_EQ(*first, static_cast<std::uint64_t>(found.front().second)) << count << " results";
  }
}

TEST(IntroSort, SortsMoveOnlyElements) {
  std::vector<std::unique_ptr<int>> values;
  for (int i = 0; i < 40; ++i) values.push_back(std::make_unique<int>((i * 7) % 13));
  introsort::sort(
      values.begin(), values.end(),
      [](const std::unique_ptr<int>& a, const std::unique_ptr<int>& b) { return *a > *b; });
  EXPECT_TRUE(std::is_sorted(
      values.begin(), values.end(),
      [](const std::unique_ptr<int>& a, const std::unique_ptr<int>& b) { return *a > *b; }));
}

}  // namespace
