// The event queue of one interpreter state: the names in the order they were queued, shared by
// its copies node by node, with a hash of the entries that follows each entry as it comes and
// goes, so that a queue is told from another by a word, however long it grows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "interpreter/PersistentMap.h"

class EventQueue {
 public:
  std::size_t size() const { return end - first; }
  bool empty() const { return end == first; }
  void push(const std::string& name);
  /// The queue is not empty.
  void pop();
  /// The queue is not empty.
  const std::string& front() const { return *entries.find(first); }
  /// Hands every entry to `visit`, front first.
  template <class Visit>
  void forEach(Visit&& visit) const {
    entries.forEach([&visit](const auto& entry) { visit(entry.second); });
  }

  /// Whether both are one version of the queue, and so surely hold the same entries.
  bool sharesAllWith(const EventQueue& other) const {
    return entries.sharesAllWith(other.entries) && first == other.first && end == other.end;
  }
  /// Whether both hold the same entries in the same order, however each came by them.
  bool sameEntries(const EventQueue& other) const;
  /// Equal for queues with the same entries; seldom equal for others.
  std::uint64_t contentHash() const { return hash; }

  /// The identity a table of queue identities gave this version, zero until it gave one.
  std::uint64_t knownIdentity() const { return identity; }
  void rememberIdentity(std::uint64_t given) const { identity = given; }

 private:
  /// By the number each entry took when it was queued, so that taking the front entry or
  /// queueing one costs a path of the tree.
  PersistentMap<std::uint64_t, std::string> entries;
  /// The number of the front entry, and the number the next entry takes.
  std::uint64_t first = 0;
  std::uint64_t end = 0;
  /// The sum of each entry's hash times the base to the power of its place from the front,
  /// modulo a prime, and the base to the power of the length.
  std::uint64_t hash = 0;
  std::uint64_t scale = 1;
  /// Copied with the version, which holds the same entries; a change forgets it.
  mutable std::uint64_t identity = 0;
};
