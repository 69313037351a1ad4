// The identities of the event queues of one model instance's states: a number per distinct list
// of entries, so that a state's key holds its queue as one word and equal words mean equal
// queues.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "interpreter/EventQueue.h"

class QueueIdentities {
 public:
  /// Zero for the empty queue; the same number for queues with the same entries, and another
  /// for any other. A queue remembers its number, as do the copies made of it after.
  std::uint64_t of(const EventQueue& queue);

 private:
  /// One version of each distinct queue, by its hash, having its number in it.
  std::unordered_multimap<std::uint64_t, EventQueue> known;
};
