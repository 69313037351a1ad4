// The identities of the event queues of one model instance's states: a number per distinct list
// of entries, so that a state's key holds its queue as one word and equal words mean equal
// queues.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "interpreter/EventQueue.h"

class QueueIdentities {
 public:
  /// Zero for the empty queue; the same number for queues with the same entries, and another
  /// for any other. A queue remembers its number, as do the copies made of it after.
  std::uint64_t of(const EventQueue& queue);

 private:
  /// The number of the queue's entries, a new one when they were not met before.
  std::uint64_t numberOfEntries(const EventQueue& queue);
  void grow();
  std::size_t mask() const { return slots.size() - 1; }

  /// One version of each distinct queue, by its number less one.
  std::vector<EventQueue> known;
  /// The numbers of the known queues by their hash, in a table open to probing; zero marks a
  /// free slot.
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t number = 0;
  };
  std::vector<Slot> slots;
  /// The versions numbered last, by version: copies of one version made before it was numbered
  /// ask for it too, and find it here without a probe into the whole table.
  static constexpr std::size_t kRecent = 64;
  std::array<EventQueue, kRecent> recent;
};
