// The flat table of values by identity: against an ordered map as the oracle, through growth and
// through erasures inside runs of collided keys, and unchanged by a value that fails to be made.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>

#include "objectmodel/OidTable.h"

namespace {

void expectSameAs(const om::OidTable<long>& table, const std::map<OID, long>& oracle, OID last) {
  ASSERT_EQ(table.size(), oracle.size());
  for (OID key = 1; key <= last; ++key) {
    const long* found = table.find(key);
    const auto expected = oracle.find(key);
    if (expected == oracle.end()) {
      EXPECT_EQ(found, nullptr) << key;
    } else {
      ASSERT_NE(found, nullptr) << key;
      EXPECT_EQ(*found, expected->second) << key;
    }
  }
}

// Keys close together (as a model's identities are) and far apart, stored, replaced and erased
// at random; a check after every round catches a run that an erasure broke.
TEST(OidTable, AgreesWithAnOrderedMapThroughGrowthAndErasure) {
  struct Case {
    const char* name;
    OID keys;  // keys are drawn from 1..keys
    int steps;
  };
  const Case cases[] = {{"dense", 300, 4000}, {"sparse", 100000, 4000}, {"tiny", 3, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 random(7);
    std::uniform_int_distribution<OID> key(1, c.keys);
    om::OidTable<long> table;
    std::map<OID, long> oracle;
    for (int step = 0; step < c.steps; ++step) {
      const OID k = key(random);
      switch (random() % 4) {
        case 0:
          table.erase(k);
          oracle.erase(k);
          break;
        case 1:
          table.assign(k, step);
          oracle[k] = step;
          break;
        default:
          EXPECT_EQ(table.findOrMake(k, [step] { return long{step}; }),
                    oracle.try_emplace(k, step).first->second);
      }
      if (step % 500 == 0) expectSameAs(table, oracle, c.keys);
    }
    for (const auto& [k, value] : oracle) {
      ASSERT_NE(table.find(k), nullptr);
      EXPECT_EQ(*table.find(k), value);
    }
    EXPECT_EQ(table.size(), oracle.size());
  }
}

TEST(OidTable, AValueThatFailsToBeMadeLeavesTheTableAsItWas) {
  om::OidTable<std::unique_ptr<int>> table;
  for (OID key = 1; key <= 12; ++key)
    table.assign(key, std::make_unique<int>(static_cast<int>(key)));
  const int* held = table.find(3)->get();
  // The thirteenth value is the one that grows the table.
  EXPECT_THROW(
      table.findOrMake(13, []() -> std::unique_ptr<int> { throw std::runtime_error("x"); }),
      std::runtime_error);
  EXPECT_EQ(table.find(13), nullptr);
  EXPECT_EQ(table.size(), 12u);
  // The values own what they held before and keep it through the growth.
  table.assign(13, std::make_unique<int>(13));
  EXPECT_EQ(table.find(3)->get(), held);
  for (OID key = 1; key <= 13; ++key) EXPECT_EQ(**table.find(key), key);
}

}  // namespace
