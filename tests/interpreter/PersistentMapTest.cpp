// The persistent map against an ordinary one: lookups, the floor query and removals stay right
// through the tree's rotations, and an older version never sees a later change.
#include <gtest/gtest.h>

#include <map>

#include "interpreter/PersistentMap.h"

namespace {

using Map = PersistentMap<int, int>;

void expectSame(const Map& map, const std::map<int, int>& expected, int keys) {
  for (int key = -1; key <= keys; ++key) {
    const int* found = map.find(key);
    auto it = expected.find(key);
    ASSERT_EQ(found != nullptr, it != expected.end()) << key;
    if (found != nullptr) {
      EXPECT_EQ(*found, it->second) << key;
    }
    const Map::Entry* floor = map.floor(key);
    auto above = expected.upper_bound(key);
    ASSERT_EQ(floor != nullptr, above != expected.begin()) << key;
    if (floor != nullptr) {
      EXPECT_EQ(floor->first, std::prev(above)->first) << key;
    }
  }
}

TEST(PersistentMapTest, AgreesWithAnOrdinaryMapAndKeepsOlderVersions) {
  constexpr int keys = 500;
  Map map;
  std::map<int, int> expected;
  // A stride coprime with the count visits every key in scrambled order.
  for (int i = 0; i < keys; ++i) {
    const int key = i * 7 % keys;
    map.assign(key, i);
    expected[key] = i;
  }
  const Map full = map;
  const std::map<int, int> fullExpected = expected;
  for (int i = 0; i < keys; i += 3) {
    map.erase(i);
    expected.erase(i);
  }
  map.erase(1000);
  map.assign(1, -1);
  expected[1] = -1;
  expectSame(map, expected, keys);
  expectSame(full, fullExpected, keys);
  EXPECT_FALSE(map.sharesAllWith(full));
  for (int key = 0; key < keys; ++key) map.erase(key);
  EXPECT_TRUE(map.empty());
}

}  // namespace
