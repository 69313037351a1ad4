// Helper behind the generated kindOf(): the kind of an object within its branch.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "ozm/Kinds.g.h"

namespace ozm {

/// positions holds, for every class kind, its position in the branch's enumeration.
template <class BranchKind, std::size_t N>
BranchKind branchKind(Kind kind, const std::int8_t (&positions)[N]) {
  const auto index = static_cast<std::size_t>(kind);
  assert(index < N && positions[index] >= 0 && "an object of a branch has a class of it");
  return static_cast<BranchKind>(positions[index]);
}

}  // namespace ozm
