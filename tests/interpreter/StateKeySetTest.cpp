// The set of state keys against an ordinary one: keys that differ in one byte, in length, or only
// past a block's size are told apart through the table's growth, a clear forgets them all, and
// a copy keeps its own.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "interpreter/StateKeySet.h"

namespace {

/// Keys alike but in one place: the byte that differs walks through them, and some are
/// prefixes of others; a few are longer than the blocks the bytes are kept in.
std::vector<std::string> keys() {
  std::vector<std::string> all{"", std::string(1, '\0'), std::string(2, '\0')};
  for (std::size_t length : {1, 7, 8, 9, 240, 5000, 70000}) {
    const std::string plain(length, 'k');
    all.push_back(plain);
    for (std::size_t place : {std::size_t{0}, length / 2, length - 1}) {
      std::string changed = plain;
      changed[place] = '\1';
      all.push_back(changed);
    }
  }
  for (int i = 0; i < 3000; ++i) all.push_back("state " + std::to_string(i * 7919));
  return all;
}

void expectKeepsOnce(StateKeySet& set, const std::vector<std::string>& all) {
  std::set<std::string> expected;
  for (const std::string& key : all) {
    EXPECT_EQ(set.insert(key), expected.insert(key).second) << key.size();
  }
  for (const std::string& key : all) EXPECT_FALSE(set.insert(key)) << key.size();
  EXPECT_EQ(set.size(), expected.size());
}

TEST(StateKeySetTest, KeepsEachKeyOnceAndForgetsThemOnClear) {
  const std::vector<std::string> all = keys();
  StateKeySet set;
  expectKeepsOnce(set, all);
  const StateKeySet copy = set;
  set.clear();
  EXPECT_EQ(set.size(), 0u);
  expectKeepsOnce(set, all);
  set.clear();
  StateKeySet fromCopy = copy;
  EXPECT_EQ(fromCopy.size(), copy.size());
  for (const std::string& key : all) EXPECT_FALSE(fromCopy.insert(key)) << key.size();
  EXPECT_TRUE(fromCopy.insert("a key of its own"));
  EXPECT_TRUE(set.insert("a key of its own"));
}

}  // namespace
