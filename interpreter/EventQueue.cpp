// The event queue's entries and the hash that follows them.
#include "interpreter/EventQueue.h"

#include <cassert>
#include <functional>

namespace {

// Arithmetic modulo the Mersenne prime 2^61 - 1: a product takes one wide multiplication and
// two folds, and every value below the prime has an inverse, so that the front entry can be
// taken out of the hash again.
constexpr std::uint64_t kPrime = (std::uint64_t{1} << 61) - 1;

constexpr std::uint64_t folded(std::uint64_t value) {
  value = (value & kPrime) + (value >> 61);
  return value >= kPrime ? value - kPrime : value;
}

constexpr std::uint64_t product(std::uint64_t a, std::uint64_t b) {
  const unsigned __int128 full = static_cast<unsigned __int128>(a) * b;
  return folded(static_cast<std::uint64_t>(full & kPrime) + static_cast<std::uint64_t>(full >> 61));
}

constexpr std::uint64_t sum(std::uint64_t a, std::uint64_t b) {
  return folded(a + b);
}

constexpr std::uint64_t difference(std::uint64_t a, std::uint64_t b) {
  return folded(a + kPrime - b);
}

constexpr std::uint64_t power(std::uint64_t base, std::uint64_t exponent) {
  std::uint64_t result = 1;
  for (; exponent != 0; exponent >>= 1) {
    if ((exponent & 1) != 0) result = product(result, base);
    base = product(base, base);
  }
  return result;
}

constexpr std::uint64_t kBase = 0x5bd1e9955bd1e995ull % kPrime;
constexpr std::uint64_t kBaseInverse = power(kBase, kPrime - 2);
static_assert(product(kBase, kBaseInverse) == 1);

std::uint64_t entryHash(const std::string& name) {
  return std::hash<std::string>()(name) % kPrime;
}

/// Entries taken from the front stay in a log until there are more of them than this and than
/// the entries held: the log is then started anew, which costs no more than the entries taken.
constexpr std::uint64_t kTakenKept = 16;

}  // namespace

void EventQueue::push(const std::string& name) {
  const std::uint64_t entry = entryHash(name);
  if (!continuesLog(name)) startLog();
  if (end - log->base == log->entries.size()) log->entries.push_back({name, entry});
  hash = sum(hash, product(entry, scale));
  scale = product(scale, kBase);
  ++end;
  identity = 0;
}

bool EventQueue::continuesLog(const std::string& name) const {
  if (log == nullptr) return false;
  const std::uint64_t next = end - log->base;
  if (next < log->entries.size()) return log->entries[next].name == name;
  const std::uint64_t taken = first - log->base;
  return taken <= kTakenKept || taken <= size();
}

// A log no other copy reads is cut in place.
void EventQueue::startLog() {
  if (log != nullptr && log.use_count() == 1) {
    log->entries.resize(end - log->base);
    log->entries.erase(log->entries.begin(), log->entries.begin() + (first - log->base));
    log->base = first;
    return;
  }
  auto fresh = std::make_shared<Log>();
  fresh->base = first;
  fresh->entries.reserve(size() + 1);
  for (std::uint64_t place = first; place != end; ++place) fresh->entries.push_back(at(place));
  log = std::move(fresh);
}

void EventQueue::pop() {
  assert(!empty() && "pop from an empty queue");
  hash = product(difference(hash, at(first).hash), kBaseInverse);
  scale = product(scale, kBaseInverse);
  ++first;
  identity = 0;
}

// Multiplied through, so that every bit of the three reaches the low bits that a table reads.
std::size_t EventQueue::versionHash() const {
  std::uint64_t mixed = reinterpret_cast<std::uintptr_t>(log.get());
  for (std::uint64_t part : {first, end}) mixed = (mixed ^ part) * 0x9e3779b97f4a7c15ull;
  return mixed ^ (mixed >> 32);
}

bool EventQueue::sameEntries(const EventQueue& other) const {
  if (sharesAllWith(other)) return true;
  if (size() != other.size() || hash != other.hash) return false;
  for (std::uint64_t offset = 0; offset != size(); ++offset) {
    if (at(first + offset).name != other.at(other.first + offset).name) return false;
  }
  return true;
}
