// The event queue against an ordinary one: copies that share a log and then go apart, take
// entries from the front past the point where the log is started anew, or queue the name another
// copy queued already, each keep their own entries, and equal entries hash and compare alike.
#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "interpreter/EventQueue.h"
#include "interpreter/QueueIdentities.h"

namespace {

using Model = std::deque<std::string>;

struct Copy {
  EventQueue queue;
  Model model;
};

std::vector<std::string> entriesOf(const EventQueue& queue) {
  std::vector<std::string> entries;
  queue.forEach([&entries](const std::string& name) { entries.push_back(name); });
  return entries;
}

void expectHolds(const Copy& copy, std::size_t index) {
  ASSERT_EQ(copy.queue.size(), copy.model.size()) << index;
  EXPECT_EQ(entriesOf(copy.queue), std::vector<std::string>(copy.model.begin(), copy.model.end()))
      << index;
  if (!copy.model.empty()) {
    EXPECT_EQ(copy.queue.front(), copy.model.front()) << index;
  }
}

// Few names, so that copies often queue what another queued at the same place; a queue kept
// short, so that the front passes many taken entries.
TEST(EventQueueTest, CopiesKeepTheirOwnEntriesThroughEveryChange) {
  const std::vector<std::string> names{"r.a", "r.b", "s.c"};
  std::mt19937 random(7);
  std::vector<Copy> copies(1);
  for (int round = 0; round < 4000; ++round) {
    Copy& copy = copies[random() % copies.size()];
    const unsigned action = random() % 8;
    if (action == 0 && copies.size() < 24) {
      copies.push_back(copy);
    } else if (action < 4 && copy.model.size() < 40) {
      const std::string& name = names[random() % names.size()];
      copy.queue.push(name);
      copy.model.push_back(name);
    } else if (!copy.model.empty()) {
      copy.queue.pop();
      copy.model.pop_front();
    }
    for (std::size_t i = 0; i < copies.size(); ++i) expectHolds(copies[i], i);
  }
  for (const Copy& one : copies) {
    for (const Copy& other : copies) {
      EXPECT_EQ(one.queue.sameEntries(other.queue), one.model == other.model);
      if (one.model == other.model) {
        EXPECT_EQ(one.queue.contentHash(), other.queue.contentHash());
      }
    }
  }
}

// A version shares all with a copy of itself, and an empty queue with any empty one; a change on
// either side, or the same entries come by another way, share nothing.
TEST(EventQueueTest, SharesAllOnlyWithItsOwnVersion) {
  EventQueue queue;
  queue.push("r.a");
  queue.push("r.b");
  EventQueue copy = queue;
  EXPECT_TRUE(copy.sharesAllWith(queue));
  copy.pop();
  EXPECT_FALSE(copy.sharesAllWith(queue));
  EventQueue again;
  again.push("r.b");
  EXPECT_FALSE(again.sharesAllWith(copy));
  EXPECT_TRUE(again.sameEntries(copy));
  copy.pop();
  EXPECT_TRUE(copy.sharesAllWith(EventQueue()));
}

// Identities follow the entries: copies made before the number was given, queues built apart
// and queues whose log was started anew get the number of their entries.
TEST(EventQueueTest, IdentitiesFollowTheEntries) {
  QueueIdentities identities;
  EventQueue queue;
  for (int i = 0; i < 100; ++i) queue.push("r.a");
  const EventQueue earlyCopy = queue;
  const std::uint64_t hundred = identities.of(queue);
  EXPECT_NE(hundred, 0u);
  EXPECT_EQ(identities.of(earlyCopy), hundred);
  EventQueue apart;
  for (int i = 0; i < 150; ++i) apart.push("r.a");
  for (int i = 0; i < 50; ++i) apart.pop();
  apart.push("r.a");
  apart.pop();
  EXPECT_EQ(identities.of(apart), hundred);
  apart.pop();
  const std::uint64_t ninetyNine = identities.of(apart);
  EXPECT_NE(ninetyNine, hundred);
  queue.pop();
  EXPECT_EQ(identities.of(queue), ninetyNine);
  EXPECT_EQ(identities.of(EventQueue()), 0u);
}

}  // namespace
