// The persistent map against an ordinary one: lookups, the floor query, the ordered walk and
// removals stay right through the tree's rotations, and an older version never sees a later
// change.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <vector>

#include "interpreter/PersistentMap.h"

namespace {

using Map = PersistentMap<int, int>;

void expectSame(const Map& map, const std::map<int, int>& expected, int keys) {
  std::vector<Map::Entry> visited;
  map.forEach([&visited](const Map::Entry& entry) { visited.push_back(entry); });
  EXPECT_EQ(visited, std::vector<Map::Entry>(expected.begin(), expected.end()));
  // The walk stops at the first entry that fails, having asked every entry before it.
  std::size_t asked = 0;
  const bool all = map.allOf([&asked](const Map::Entry& entry) {
    ++asked;
    return entry.first < 100;
  });
  const auto firstFailing = expected.lower_bound(100);
  EXPECT_EQ(all, firstFailing == expected.end());
  EXPECT_EQ(asked, static_cast<std::size_t>(std::distance(expected.begin(), firstFailing)) +
                       (all ? 0 : 1));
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

// Removing many entries in one pass builds the tree anew: the older version keeps every entry,
// and the new tree takes further updates as any other.
TEST(PersistentMapTest, ErasesManyAtOnce) {
  constexpr int keys = 300;
  Map map;
  std::map<int, int> expected;
  for (int key = 0; key < keys; ++key) {
    map.assign(key, -key);
    expected[key] = -key;
  }
  const Map full = map;
  const std::map<int, int> fullExpected = expected;
  map.eraseWhere([](int key) { return key % 5 != 0; });
  std::erase_if(expected, [](const auto& entry) { return entry.first % 5 != 0; });
  expectSame(map, expected, keys);
  for (int key = 1; key < keys; key += 2) {
    map.assign(key, key);
    expected[key] = key;
  }
  map.erase(10);
  expected.erase(10);
  expectSame(map, expected, keys);
  expectSame(full, fullExpected, keys);
  map.eraseWhere([](int) { return true; });
  EXPECT_TRUE(map.empty());
}

// Updates are kept beside the tree a few at a time before they go into it: every version kept
// on the way, each sharing some of them, still reads as its own ordinary map. Few keys, so that
// the updates rewrite and remove keys of the tree as well as recent ones.
TEST(PersistentMapTest, EveryKeptVersionAgreesWhileUpdatesGoIntoTheTree) {
  constexpr int keys = 40;
  Map map;
  std::map<int, int> expected;
  std::vector<std::pair<Map, std::map<int, int>>> versions;
  unsigned step = 1;
  for (int i = 0; i < 600; ++i) {
    step = step * 1103515245u + 12345u;
    const int key = static_cast<int>((step >> 8) % keys);
    if ((step >> 20) % 3 == 0) {
      map.erase(key);
      expected.erase(key);
    } else {
      map.assign(key, i);
      expected[key] = i;
    }
    versions.emplace_back(map, expected);
  }
  for (const auto& [version, itsExpected] : versions) expectSame(version, itsExpected, keys);
  for (int key = 0; key < keys; ++key) map.erase(key);
  EXPECT_TRUE(map.empty());
  EXPECT_FALSE(versions.back().first.empty());
}

// A block of recent changes that no kept copy shares takes the next change in place. Versions
// kept only now and then, with changes in place between them, still read as their own maps;
// half the keys are declared as a state declares a variable: first without a value, then given
// one with a copy kept between.
TEST(PersistentMapTest, ChangesInPlaceOnlyWhatNoKeptVersionShares) {
  constexpr int keys = 60;
  for (const int keepEvery : {2, 3, 5}) {
    SCOPED_TRACE(keepEvery);
    Map map;
    std::map<int, int> expected;
    std::vector<std::pair<Map, std::map<int, int>>> versions;
    unsigned step = 7;
    for (int i = 0; i < 400; ++i) {
      step = step * 1103515245u + 12345u;
      const int key = static_cast<int>((step >> 8) % keys);
      const unsigned kind = (step >> 20) % 4;
      if (kind == 0) {
        map.erase(key);
        expected.erase(key);
      } else if (kind == 1 && expected.count(key) == 0) {
        map.assign(key, 0);
        versions.emplace_back(map, std::map<int, int>(expected.begin(), expected.end()));
        versions.back().second[key] = 0;
        map.assign(key, i);
        expected[key] = i;
      } else {
        map.assign(key, i);
        expected[key] = i;
      }
      if (i % keepEvery == 0) versions.emplace_back(map, expected);
    }
    expectSame(map, expected, keys);
    for (const auto& [version, itsExpected] : versions) expectSame(version, itsExpected, keys);
  }
}

// Versions go on from older copies, as a search goes back to a state it left: a change made
// from a copy that another version already went on from must not show in that one, and a
// version dropped on the way leaves its changes to be written over by the one it went on from.
// Few keys mostly rewrite the recent changes; many take them into the tree.
TEST(PersistentMapTest, VersionsGoingOnFromTheSameCopyKeepApart) {
  for (const int keys : {3, 12, 200}) {
    SCOPED_TRACE(keys);
    std::vector<std::pair<Map, std::map<int, int>>> versions(1);
    unsigned step = 11;
    for (int i = 0; i < 1500; ++i) {
      step = step * 1103515245u + 12345u;
      std::pair<Map, std::map<int, int>> next;
      const unsigned way = (step >> 4) % 4;
      if (way == 0) {
        next = versions[(step >> 8) % versions.size()];
      } else if (way == 1 && versions.size() > 1) {
        versions.pop_back();
        next = std::move(versions.back());
        versions.pop_back();
      } else {
        next = versions.back();
      }
      auto& [map, expected] = next;
      const int key = static_cast<int>((step >> 12) % keys);
      if ((step >> 24) % 4 == 0) {
        map.erase(key);
        expected.erase(key);
      } else {
        map.assign(key, i);
        expected[key] = i;
      }
      versions.push_back(std::move(next));
    }
    for (const auto& [version, itsExpected] : versions) expectSame(version, itsExpected, keys);
  }
}

}  // namespace
