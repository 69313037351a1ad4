// Numbering the distinct event queues.
#include "interpreter/QueueIdentities.h"

// Queues of one hash are told apart by their entries; a version met before is known at once.
std::uint64_t QueueIdentities::of(const EventQueue& queue) {
  if (queue.empty()) return 0;
  if (queue.knownIdentity() != 0) return queue.knownIdentity();
  auto [it, last] = known.equal_range(queue.contentHash());
  for (; it != last; ++it) {
    if (!it->second.sameEntries(queue)) continue;
    queue.rememberIdentity(it->second.knownIdentity());
    return queue.knownIdentity();
  }
  queue.rememberIdentity(known.size() + 1);
  known.emplace(queue.contentHash(), queue);
  return queue.knownIdentity();
}
