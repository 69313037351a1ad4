// Keeping the keys of the states run at one position.
#include "interpreter/StateKeySet.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <functional>
#include <limits>

namespace {

// Holds a set of byte strings in an open-addressing table with linear probing. Each slot records a
// key's length, hash and place in separately allocated blocks, so growing the table moves slots
// but never key bytes. A null place marks a free slot.
std::uint32_t hashOf(std::string_view key) {
  const std::size_t full = std::hash<std::string_view>()(key);
  return static_cast<std::uint32_t>(full ^ (full >> 32));
}

}  // namespace

StateKeySet::StateKeySet(const StateKeySet& other) {
  for (const Slot& slot : other.slots) {
    // Inserting anew copies the bytes into this set's own blocks, so no slot points into the other
    // set.
    if (slot.bytes != nullptr) insert(std::string_view(slot.bytes, slot.length));
  }
}

StateKeySet& StateKeySet::operator=(const StateKeySet& other) {
  if (this != &other) *this = StateKeySet(other);
  return *this;
}

// At most half the slots are taken, so that probes stay short and always meet a free slot.
bool StateKeySet::insert(std::string_view key) {
  assert(key.size() <= std::numeric_limits<std::uint32_t>::max() && "a key of 4 GiB");
  // Growing comes before the probe because it changes the mask. With 8 slots, the fifth key gives
  // 10 > 8 and doubles them, even if it proves a duplicate.
  if (2 * (count + 1) > slots.size()) grow();
  const std::uint32_t hash = hashOf(key);
  std::size_t i = hash & mask();
  for (; slots[i].bytes != nullptr; i = (i + 1) & mask()) {
    const Slot& slot = slots[i];
    if (slot.hash == hash && std::string_view(slot.bytes, slot.length) == key) return false;
  }
  slots[i] = {keep(key), static_cast<std::uint32_t>(key.size()), hash};
  ++count;
  return true;
}

const char* StateKeySet::keep(std::string_view key) {
  if (blocks.empty() || capacityOfLast - usedOfLast < key.size()) {
    // A key longer than a block gets one of exactly its size.
    const std::size_t size = std::max(kBlockSize, key.size());
    blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
    capacityOfLast = size;
    usedOfLast = 0;
  }
  char* place = blocks.back().get() + usedOfLast;
  usedOfLast += key.size();
  return static_cast<char*>(std::memcpy(place, key.data(), key.size()));
}

void StateKeySet::grow() {
  std::vector<Slot> old(slots.empty() ? kFirstSlots : 2 * slots.size());
  old.swap(slots);
  for (const Slot& slot : old) {
    if (slot.bytes == nullptr) continue;
    // The keys are already distinct, so the stored hash suffices and no bytes are compared.
    std::size_t i = slot.hash & mask();
    while (slots[i].bytes != nullptr) i = (i + 1) & mask();
    slots[i] = slot;
  }
}

void StateKeySet::clear() {
  // A non-zero count also guarantees the last block that is kept below.
  if (count == 0) return;
  if (slots.size() > kFirstSlots) {
    slots = std::vector<Slot>(kFirstSlots);
  } else {
    slots.assign(slots.size(), Slot());
  }
  count = 0;
  blocks.erase(blocks.begin(), blocks.end() - 1);
  usedOfLast = 0;
}
