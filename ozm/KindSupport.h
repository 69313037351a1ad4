// Helpers behind the generated kindOf() and visit(): the kind of an object within its branch,
// and the call of a visitor with the object as its own class.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "ozm/Kinds.g.h"

namespace ozm {

/// positions holds, for every class kind, its position in the branch's enumeration.
template <class BranchKind, std::size_t N>
BranchKind branchKind(Kind kind, const std::int8_t (&positions)[N]) {
  const auto index = static_cast<std::size_t>(kind);
  assert(index < N && positions[index] >= 0 && "an object of a branch has a class of it");
  return static_cast<BranchKind>(positions[index]);
}

/// One overload for several classes: [](const AnyOf<X, Y> auto& object) {...}.
template <class T, class... Classes>
concept AnyOf = (std::is_same_v<T, Classes> || ...);

/// A visitor written as lambdas, one per class or category: Overloaded{[](const X&) {...}, ...}.
template <class... Lambdas>
struct Overloaded : Lambdas... {
  using Lambdas::operator()...;
};
template <class... Lambdas>
Overloaded(Lambdas...) -> Overloaded<Lambdas...>;

namespace detail {

// Takes every class exactly, so that beside it only an overload for the class itself, or a
// constrained one for its category, is chosen; one for a base class is not.
struct RefuseOthers {
  template <class T>
  void operator()(const T&) const = delete;
};

template <class Visitor>
struct Exactly : Visitor, RefuseOthers {
  using Visitor::operator();
  using RefuseOthers::operator();
};

template <class Visitor>
using ExactlyAs =
    std::conditional_t<std::is_const_v<Visitor>, const Exactly<std::remove_cv_t<Visitor>>&,
                       Exactly<std::remove_cv_t<Visitor>>&>;

}  // namespace detail

/// Whether the visitor has an overload for T itself (or T's category), not only for a base.
template <class Visitor, class T>
inline constexpr bool handlesExactly = std::is_invocable_v<detail::ExactlyAs<Visitor>, const T&>;

/// One row of a generated visit(): the object is of class T.
template <class T, class Base, class Visitor>
decltype(auto) visitAs(const Base& object, Visitor& visitor) {
  static_assert(handlesExactly<Visitor, T>, "the visitor has no overload for this class");
  return visitor(static_cast<const T&>(object));
}

}  // namespace ozm
