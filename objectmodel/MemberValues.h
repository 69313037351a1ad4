// The association or composition values of one object, seen through its class's slots: pairs of
// member name and value in name order. A view, made in place; the values stay in the object.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <utility>

#include "objectmodel/AssociationDefinition.h"
#include "objectmodel/CompositionDefinition.h"
#include "objectmodel/MemberSlot.h"

namespace om {

/// The definition that a value class's slots carry.
template <class Value>
using DefinitionOf =
    std::conditional_t<std::is_same_v<std::remove_const_t<Value>, AssociationValue>,
                       AssociationDefinition, CompositionDefinition>;

/// `Value` is const for a const object.
template <class Value>
class MemberValues {
 public:
  using Slot = MemberSlot<DefinitionOf<Value>>;
  using Base = std::conditional_t<std::is_const_v<Value>, const char*, char*>;

  /// What iterating yields: the member's name and its value in the object.
  struct Entry {
    std::string_view first;
    Value& second;
  };

  class iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    using reference = Entry;
    struct Arrow {
      Entry entry;
      const Entry* operator->() const { return &entry; }
    };
    using pointer = Arrow;

    iterator(Base object, const Slot* slot) : m_Object(object), m_Slot(slot) {}
    Entry operator*() const { return Entry{m_Slot->name, valueAt(m_Object, *m_Slot)}; }
    Arrow operator->() const { return Arrow{**this}; }
    iterator& operator++() {
      ++m_Slot;
      return *this;
    }
    iterator& operator--() {
      --m_Slot;
      return *this;
    }
    bool operator==(const iterator& other) const { return m_Slot == other.m_Slot; }
    bool operator!=(const iterator& other) const { return m_Slot != other.m_Slot; }

   private:
    Base m_Object;
    const Slot* m_Slot;
  };
  using const_iterator = iterator;

  MemberValues(Base object, const MemberSlots<DefinitionOf<Value>>& slots)
      : m_Object(object), m_Begin(slots.data()), m_End(slots.data() + slots.size()) {}

  static Value& valueAt(Base object, const Slot& slot) {
    return *reinterpret_cast<Value*>(object + slot.offset);
  }

  Value* find(std::string_view name) const { return findMember(name).first; }
  /// The value of `name` with its definition, or two nulls.
  std::pair<Value*, const DefinitionOf<Value>*> findMember(std::string_view name) const {
    const Slot* slot = findSlot(m_Begin, m_End, name);
    if (slot == nullptr) return {nullptr, nullptr};
    return {&valueAt(m_Object, *slot), slot->definition};
  }

  std::size_t size() const { return static_cast<std::size_t>(m_End - m_Begin); }
  bool empty() const { return m_Begin == m_End; }
  iterator begin() const { return iterator(m_Object, m_Begin); }
  iterator end() const { return iterator(m_Object, m_End); }

  /// Whether both views go through one class's slots.
  template <class Other>
  bool sameSlots(const MemberValues<Other>& other) const {
    return m_Begin == other.m_Begin && m_End == other.m_End;
  }

  /// Equal names and values, in order.
  template <class Other>
  bool operator==(const MemberValues<Other>& other) const {
    if (size() != other.size()) return false;
    auto theirs = other.begin();
    for (const auto& [name, value] : *this) {
      const auto entry = *theirs;
      if (!sameName(name, entry.first) || !(value == entry.second)) return false;
      ++theirs;
    }
    return true;
  }

 private:
  template <class>
  friend class MemberValues;

  Base m_Object;
  const Slot* m_Begin;
  const Slot* m_End;
};

/// Calls `visit(mine, theirs)` for each member name that both hold, in name order.
template <class Mine, class Theirs, class Visit>
void forCommonMembers(const Mine& mine, const Theirs& theirs, Visit visit) {
  auto other = theirs.begin();
  // Objects of one class, the common case, meet on every slot.
  if (mine.sameSlots(theirs)) {
    for (const auto& [name, value] : mine) {
      visit(value, (*other).second);
      ++other;
    }
    return;
  }
  for (const auto& [name, value] : mine) {
    while (other != theirs.end() && (*other).first < name) ++other;
    if (other == theirs.end()) return;
    const auto entry = *other;
    if (entry.first == name) visit(value, entry.second);
  }
}

}  // namespace om
