// The state text a diagram formed last for each instance: the steps between two changes of an
// instance's variables show the same state, which is then formed once and replayed.
#pragma once

#include <optional>
#include <vector>

#include "interpreter/StateVector.h"

/// The states must outlive it: a state is known by what it shares with the last one.
template <typename Piece>
class ShownStates {
 public:
  /// The piece that holds the state's text: kept when the instance's last state shows the same,
  /// else empty, to be formed anew.
  std::optional<Piece>& pieceOf(const StateVector& state) {
    Last& last = lastOf(state.getModelInstance().get());
    if (last.state == nullptr || !state.showsSharedWith(*last.state)) {
      last.state = &state;
      last.piece.reset();
    }
    return last.piece;
  }

 private:
  struct Last {
    const ModelInstance* instance = nullptr;
    const StateVector* state = nullptr;
    std::optional<Piece> piece;
  };

  /// A diagram shows a handful of instances.
  Last& lastOf(const ModelInstance* instance) {
    for (Last& last : lasts) {
      if (last.instance == instance) return last;
    }
    lasts.push_back({instance, nullptr, std::nullopt});
    return lasts.back();
  }

  std::vector<Last> lasts;
};
