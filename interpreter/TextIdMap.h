// What an instance has found out about a text, by the text's number: an open-addressed table,
// since the numbers are those of the whole process and an instance asks about a few of them.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "interpreter/InternedText.h"

template <class Value>
class TextIdMap {
 public:
  /// The value of the text, made by `make` the first time. A copy: making another value may
  /// move the table.
  template <class Make>
  Value remembered(TextId id, Make make) {
    const std::uint32_t key = static_cast<std::uint32_t>(id) + 1;
    std::size_t slot = slotOf(key);
    if (m_slots[slot].first == key) return m_slots[slot].second;
    Value made = make();
    if (2 * (m_used + 1) > m_slots.size()) {
      grow();
      slot = slotOf(key);
    }
    m_slots[slot] = {key, made};
    ++m_used;
    return made;
  }

 private:
  /// The slot of the key, else the free slot where it would go.
  std::size_t slotOf(std::uint32_t key) const {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = (key * std::uint64_t{0x9E3779B1}) >> 7 & mask;
    while (m_slots[slot].first != 0 && m_slots[slot].first != key) slot = (slot + 1) & mask;
    return slot;
  }

  void grow() {
    std::vector<std::pair<std::uint32_t, Value>> old(2 * m_slots.size());
    old.swap(m_slots);
    for (const auto& entry : old)
      if (entry.first != 0) m_slots[slotOf(entry.first)] = entry;
  }

  /// One plus the text's number, zero for a free slot; at most half are taken.
  std::vector<std::pair<std::uint32_t, Value>> m_slots =
      std::vector<std::pair<std::uint32_t, Value>>(16);
  std::size_t m_used = 0;
};
