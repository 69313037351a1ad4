// The state text a diagram formed last for each instance: the steps between two changes of an
// instance's variables show the same state, which is then formed once and replayed.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "interpreter/StateVector.h"

/// The states must outlive it: a state is known by what it shares with the last one.
template <typename Piece>
class ShownStates {
 public:
  /// A state's text, and its number: states that show the same text have the same number, so
  /// that what is formed around a text can be kept for it.
  struct Shown {
    std::optional<Piece> piece;
    std::size_t number = 0;
  };

  /// The instance's last state's text when the state shows the same, else empty, to be formed
  /// anew and numbered.
  Shown& shownOf(const StateVector& state) {
    Last& last = lastOf(state.getModelInstance().get());
    if (last.state == nullptr || !state.showsSharedWith(*last.state)) {
      last.state = &state;
      last.shown.piece.reset();
    }
    return last.shown;
  }

  /// Numbers a text just formed. A run whose states keep changing shows ever new texts: past a
  /// bound each new one gets a number of its own without being kept.
  void number(Shown& shown, std::string_view text) {
    if (numbers.size() >= kMaxKept) {
      shown.number = numbers.size() + unkept++;
      return;
    }
    const auto known = numbers.find(text);
    if (known != numbers.end()) {
      shown.number = known->second;
      return;
    }
    shown.number = numbers.size();
    numbers.emplace(std::string(text), shown.number);
  }

 private:
  static constexpr std::size_t kMaxKept = std::size_t{1} << 12;

  struct Last {
    const ModelInstance* instance = nullptr;
    const StateVector* state = nullptr;
    Shown shown;
  };

  /// A diagram shows a handful of instances.
  Last& lastOf(const ModelInstance* instance) {
    for (Last& last : lasts) {
      if (last.instance == instance) return last;
    }
    lasts.push_back({instance, nullptr, {}});
    return lasts.back();
  }

  std::vector<Last> lasts;
  /// Looked up by the text formed, without a copy of it.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>()(text);
    }
  };
  std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> numbers;
  std::size_t unkept = 0;
};
