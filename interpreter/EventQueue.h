// The event queue of one interpreter state: the names in the order they were queued, in a log
// that its copies share, with a hash of the entries that follows each entry as it comes and
// goes, so that a queue is told from another by a word, however long it grows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class EventQueue {
 public:
  std::size_t size() const { return end - first; }
  bool empty() const { return end == first; }
  void push(const std::string& name);
  /// The queue is not empty.
  void pop();
  /// The queue is not empty. Valid until the next push to any copy of the queue.
  const std::string& front() const { return at(first).name; }
  /// Hands every entry to `visit`, front first.
  template <class Visit>
  void forEach(Visit&& visit) const {
    for (std::uint64_t place = first; place != end; ++place) visit(at(place).name);
  }

  /// Whether both read the same stretch of one log, or are both empty, and so surely hold the
  /// same entries.
  bool sharesAllWith(const EventQueue& other) const {
    if (empty() || other.empty()) return empty() && other.empty();
    return log == other.log && first == other.first && end == other.end;
  }
  /// Whether both hold the same entries in the same order, however each came by them.
  bool sameEntries(const EventQueue& other) const;
  /// Equal for queues with the same entries; seldom equal for others.
  std::uint64_t contentHash() const { return hash; }
  /// Equal for queues that share all; seldom equal for others.
  std::size_t versionHash() const;

  /// The identity a table of queue identities gave this version, zero until it gave one.
  std::uint64_t knownIdentity() const { return identity; }
  void rememberIdentity(std::uint64_t given) const { identity = given; }

 private:
  struct Entry {
    std::string name;
    std::uint64_t hash;
  };
  /// The entries from the place `base` on, in queue order. Only appended to: a copy reads the
  /// stretch it holds, and what other copies append behind it is not its business.
  struct Log {
    std::uint64_t base = 0;
    std::vector<Entry> entries;
  };

  const Entry& at(std::uint64_t place) const { return log->entries[place - log->base]; }
  /// Whether the next entry may go into the log as it is: at its end, or where a copy already
  /// queued the same name.
  bool continuesLog(const std::string& name) const;
  /// A log of the entries alone, without those taken from the front.
  void startLog();

  std::shared_ptr<Log> log;
  /// The place of the front entry, and the place the next entry takes.
  std::uint64_t first = 0;
  std::uint64_t end = 0;
  /// The sum of each entry's hash times the base to the power of its place from the front,
  /// modulo a prime, and the base to the power of the length.
  std::uint64_t hash = 0;
  std::uint64_t scale = 1;
  /// Copied with the version, which holds the same entries; a change forgets it.
  mutable std::uint64_t identity = 0;
};
