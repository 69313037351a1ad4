// Numbering the distinct event queues.
#include "interpreter/QueueIdentities.h"

#include <cassert>
#include <limits>

std::uint64_t QueueIdentities::of(const EventQueue& queue) {
  if (queue.empty()) return 0;
  if (queue.knownIdentity() != 0) return queue.knownIdentity();
  EventQueue& last = recent[queue.versionHash() % kRecent];
  if (last.sharesAllWith(queue)) {
    queue.rememberIdentity(last.knownIdentity());
  } else {
    queue.rememberIdentity(numberOfEntries(queue));
    last = queue;
  }
  return queue.knownIdentity();
}

// Queues of one hash are told apart by their entries. At most half the slots are taken, so that
// probes stay short and always meet a free one.
std::uint64_t QueueIdentities::numberOfEntries(const EventQueue& queue) {
  if (2 * (known.size() + 1) > slots.size()) grow();
  const auto hash = static_cast<std::uint32_t>(queue.contentHash());
  std::size_t i = hash & mask();
  for (; slots[i].number != 0; i = (i + 1) & mask()) {
    const EventQueue& other = known[slots[i].number - 1];
    if (slots[i].hash == hash && other.sameEntries(queue)) return other.knownIdentity();
  }
  assert(known.size() < std::numeric_limits<std::uint32_t>::max() && "4 G distinct queues");
  known.push_back(queue);
  known.back().rememberIdentity(known.size());
  slots[i] = {hash, static_cast<std::uint32_t>(known.size())};
  return known.size();
}

void QueueIdentities::grow() {
  std::vector<Slot> old(slots.empty() ? 16 : 2 * slots.size());
  old.swap(slots);
  for (const Slot& slot : old) {
    if (slot.number == 0) continue;
    std::size_t i = slot.hash & mask();
    while (slots[i].number != 0) i = (i + 1) & mask();
    slots[i] = slot;
  }
}
