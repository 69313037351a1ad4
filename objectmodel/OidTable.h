// Values by identity in one flat array: open addressing with linear probing. A large model keeps
// tens of thousands of such values (scopes, statement orders); a table of nodes would scatter
// them over the heap and cost a miss or two per lookup where this costs about one.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "objectmodel/OID.h"

namespace om {

/// Keys are identities, never NULL_OID, which marks a free slot. A value must be default
/// constructible and movable; the values move when the table grows.
template <class Value>
class OidTable {
 public:
  Value* find(OID key) noexcept {
    if (m_Size == 0) return nullptr;
    Slot& slot = m_Slots[slotOf(key)];
    return slot.key == key ? &slot.value : nullptr;
  }
  const Value* find(OID key) const noexcept { return const_cast<OidTable*>(this)->find(key); }

  /// The value under `key`; when there is none, the one that `make()` gives is stored first. A
  /// throw of `make` or of the growth leaves the table as it was.
  template <class Make>
  Value& findOrMake(OID key, Make make) {
    if (Value* found = find(key)) return *found;
    roomForOneMore();
    Value made = make();
    Slot& slot = m_Slots[slotOf(key)];
    slot.key = key;
    slot.value = std::move(made);
    ++m_Size;
    return slot.value;
  }

  void assign(OID key, Value value) {
    findOrMake(key, [] { return Value{}; }) = std::move(value);
  }

  /// Drops the value under `key`, if any.
  void erase(OID key) noexcept {
    if (m_Size == 0) return;
    std::size_t hole = slotOf(key);
    if (m_Slots[hole].key != key) return;
    // Without tombstones: the slots after the hole in its run move up into it unless that
    // would put them before their home slot.
    for (std::size_t next = (hole + 1) & mask(); m_Slots[next].key != NULL_OID;
         next = (next + 1) & mask()) {
      const std::size_t fromHome = (next - home(m_Slots[next].key)) & mask();
      if (fromHome >= ((next - hole) & mask())) {
        m_Slots[hole] = std::move(m_Slots[next]);
        hole = next;
      }
    }
    m_Slots[hole] = Slot{};
    --m_Size;
  }

  std::size_t size() const noexcept { return m_Size; }

 private:
  struct Slot {
    OID key = NULL_OID;
    Value value{};
  };

  static constexpr unsigned kFirstBits = 4;

  std::size_t mask() const noexcept { return m_Slots.size() - 1; }

  // Multiplicative hashing: nearly consecutive keys spread evenly over the slots.
  std::size_t home(OID key) const noexcept {
    constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>((static_cast<std::uint64_t>(key) * kGolden) >> (64 - m_Bits));
  }

  /// The slot that holds `key`, else the free slot where it would go.
  std::size_t slotOf(OID key) const noexcept {
    assert(key != NULL_OID);
    std::size_t slot = home(key);
    while (m_Slots[slot].key != NULL_OID && m_Slots[slot].key != key) slot = (slot + 1) & mask();
    return slot;
  }

  /// At most three quarters of the slots are taken: runs stay short with keys spread this evenly,
  /// and a large model's tables stay small.
  void roomForOneMore() {
    if (4 * (m_Size + 1) <= 3 * m_Slots.size()) return;
    const unsigned bits = m_Slots.empty() ? kFirstBits : m_Bits + 1;
    std::vector<Slot> old(std::size_t{1} << bits);
    old.swap(m_Slots);
    m_Bits = bits;
    for (Slot& slot : old) {
      if (slot.key != NULL_OID) m_Slots[slotOf(slot.key)] = std::move(slot);
    }
  }

  std::vector<Slot> m_Slots;
  std::size_t m_Size = 0;
  unsigned m_Bits = 0;
};

}  // namespace om
