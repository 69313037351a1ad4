// Class identities: numbers in pre-order of a class tree, so that a class and every class below
// it hold one range of numbers and a class test is two comparisons instead of a name or
// hierarchy walk.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>

namespace om {

using ClassId = std::uint16_t;

/// om::Object, the root of every numbered tree; also what a class defined without a number
/// reports, as it is known to be an om::Object only.
inline constexpr ClassId ObjectClassId = 0;
/// The number of no class: a range starting here holds nothing numbered.
inline constexpr ClassId NoClassId = std::numeric_limits<ClassId>::max();

/// A class's own number and the last number of the classes below it.
struct ClassRange {
  ClassId first = NoClassId;
  ClassId last = NoClassId;

  constexpr bool numbered() const { return first != NoClassId; }
  /// Only meaningful for a numbered range.
  constexpr bool contains(ClassId id) const { return first <= id && id <= last; }
  auto operator<=>(const ClassRange&) const = default;
};

/// A class that carries its range as the constant ClassIds (the generated classes do).
template <class T>
concept NumberedClass = requires {
  { T::ClassIds } -> std::convertible_to<ClassRange>;
};

}  // namespace om
