// The event queue's entries and the hash that follows them.
#include "interpreter/EventQueue.h"

#include <cassert>
#include <functional>
#include <vector>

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

}  // namespace

void EventQueue::push(const std::string& name) {
  hash = sum(hash, product(entryHash(name), scale));
  scale = product(scale, kBase);
  entries.assign(end++, name);
  identity = 0;
}

void EventQueue::pop() {
  assert(!empty() && "pop from an empty queue");
  hash = product(difference(hash, entryHash(front())), kBaseInverse);
  scale = product(scale, kBaseInverse);
  entries.erase(first++);
  identity = 0;
}

bool EventQueue::sameEntries(const EventQueue& other) const {
  if (sharesAllWith(other)) return true;
  if (size() != other.size() || hash != other.hash) return false;
  std::vector<const std::string*> mine;
  mine.reserve(size());
  forEach([&mine](const std::string& name) { mine.push_back(&name); });
  std::size_t next = 0;
  return other.entries.allOf([&](const auto& entry) { return entry.second == *mine[next++]; });
}
