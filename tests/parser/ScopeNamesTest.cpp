// The names of a scope: every name keeps its own entries through the index's growth, names that
// differ only in a byte or in length stay apart, and a walk meets them in the order they came.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parser/ScopeNames.h"

namespace {

using language::HashedName;
using language::ScopeNames;

TEST(ScopeNames, EveryNameKeepsItsEntriesAsTheIndexGrows) {
  ScopeNames names;
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(names.find(HashedName("a")), nullptr);
  // Enough names for several doublings, among them prefixes and names a byte apart.
  std::vector<std::string> added;
  for (int i = 0; i < 600; ++i) added.push_back("n" + std::to_string(i));
  added.insert(added.end(), {"", "n", "n1\x01", "N1"});
  for (std::size_t i = 0; i < added.size(); ++i) {
    names.findOrAdd(HashedName(added[i]))[i % ScopeNames::kTables] = static_cast<OID>(i + 1);
  }
  for (std::size_t i = 0; i < added.size(); ++i) {
    const ScopeNames::Slots* slots = names.find(HashedName(added[i]));
    ASSERT_NE(slots, nullptr) << added[i];
    for (std::size_t rank = 0; rank < ScopeNames::kTables; ++rank) {
      EXPECT_EQ((*slots)[rank],
                rank == i % ScopeNames::kTables ? static_cast<OID>(i + 1) : NULL_OID)
          << added[i];
    }
  }
  for (const char* absent : {"n600", "n01", "n1\x02", "m1"}) {
    EXPECT_EQ(names.find(HashedName(absent)), nullptr) << absent;
  }
  EXPECT_FALSE(names.empty());
}

// Room made for names that are to come re-indexes the names already there, however much is asked.
TEST(ScopeNames, NamesBeforeAndAfterARoomMadeAreAllFound) {
  for (std::size_t room : {0, 1, 3, 4, 100}) {
    ScopeNames names;
    names.reserve(room);
    EXPECT_TRUE(names.empty());
    std::vector<std::string> added;
    for (int i = 0; i < 9; ++i) added.push_back("v" + std::to_string(i));
    for (std::size_t i = 0; i < added.size(); ++i) {
      if (i == 5) names.reserve(room);
      names.findOrAdd(HashedName(added[i]))[0] = static_cast<OID>(i + 1);
    }
    for (std::size_t i = 0; i < added.size(); ++i) {
      const ScopeNames::Slots* slots = names.find(HashedName(added[i]));
      ASSERT_NE(slots, nullptr) << added[i] << " room " << room;
      EXPECT_EQ((*slots)[0], static_cast<OID>(i + 1)) << added[i] << " room " << room;
    }
    EXPECT_EQ(names.find(HashedName("v9")), nullptr);
  }
}

TEST(ScopeNames, AnExistingNameIsFoundNotAddedAgain) {
  ScopeNames names;
  names.findOrAdd(HashedName("x"))[0] = 1;
  names.findOrAdd(HashedName("x"))[2] = 3;
  std::vector<std::string> seen;
  names.forEach([&](std::string_view name, const ScopeNames::Slots& slots) {
    seen.emplace_back(name);
    EXPECT_EQ(slots, (ScopeNames::Slots{1, NULL_OID, 3, NULL_OID}));
  });
  EXPECT_EQ(seen, std::vector<std::string>{"x"});
}

TEST(ScopeNames, WalkMeetsNamesInTheOrderTheyCame) {
  ScopeNames names;
  const std::vector<std::string> order = {"zeta", "alpha", "mid", "beta", "omega", "a",
                                          "b",    "c",     "d",   "e",    "f",     "g"};
  for (const std::string& name : order) names.findOrAdd(HashedName(name));
  std::vector<std::string> seen;
  names.forEach([&](std::string_view name, const ScopeNames::Slots&) { seen.emplace_back(name); });
  EXPECT_EQ(seen, order);
}

}  // namespace
