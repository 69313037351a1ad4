// Where an object keeps the value of one association or composition: the class holds each value
// as a plain data member, and its definition records the member's name, its place in the object
// and its definition, so that the store reaches every value of any object without a name search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace om {

template <class Definition>
struct MemberSlot {
  /// The class's own name constant: it outlives the definition.
  std::string_view name;
  /// Bytes from the start of the object (its om::Object part) to the value.
  std::uint32_t offset;
  const Definition* definition;
};

/// A class's slots of one kind in name order, the order in which callers see the members.
template <class Definition>
using MemberSlots = std::vector<MemberSlot<Definition>>;

/// Names of slots mostly share their text: equal pointers spare comparing the characters.
inline bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a.data() == b.data() || a == b);
}

/// The slot named `name`, or null. Callers pass the class's own name constants, which mostly
/// share the slot's text: the pointer test spares comparing the characters.
template <class Definition>
const MemberSlot<Definition>* findSlot(const MemberSlot<Definition>* begin,
                                       const MemberSlot<Definition>* end, std::string_view name) {
  for (const auto* slot = begin; slot != end; ++slot) {
    if (slot->name.data() == name.data() && slot->name.size() == name.size()) return slot;
  }
  for (const auto* slot = begin; slot != end; ++slot) {
    if (slot->name == name) return slot;
  }
  return nullptr;
}

template <class Definition>
const MemberSlot<Definition>* findSlot(const MemberSlots<Definition>& slots,
                                       std::string_view name) {
  return findSlot(slots.data(), slots.data() + slots.size(), name);
}

}  // namespace om

// The byte offset of a member value in its class, for the slots. Model classes are polymorphic,
// so not standard-layout, where offsetof is conditionally supported; both compilers of the build
// support it for a class without virtual bases.
// clang-format off
#define OM_MEMBER_OFFSET(Class, member)                                 \
  ([]() -> std::uint32_t {                                              \
    _Pragma("GCC diagnostic push")                                      \
    _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")            \
    return static_cast<std::uint32_t>(offsetof(Class, member));         \
    _Pragma("GCC diagnostic pop")                                       \
  }())
// clang-format on
