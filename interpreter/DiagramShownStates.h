// The state texts a diagram formed: the steps between two changes of an instance's variables
// show the same state, and a run that goes round shows the same few states again and again, so
// each text is formed once and replayed.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "interpreter/StateKey.h"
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

  /// The text kept for what the state shows, else an empty one, to be formed and numbered. The
  /// instance's last state tells when the state shares its entries; else the entries are read
  /// and looked up.
  Shown& shownOf(const StateVector& state) {
    Last& last = lastOf(state.getModelInstance().get());
    if (sharesLast(last, state)) return *last.shown;
    last.state = &state;
    last.shown = &keptFor(state, last);
    return *last.shown;
  }

  /// The text of the instance's last state when the state shares its entries and the text is
  /// formed; null otherwise.
  const Shown* sharedWithLast(const StateVector& state) {
    Last& last = lastOf(state.getModelInstance().get());
    return sharesLast(last, state) && last.shown->piece ? last.shown : nullptr;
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
    Shown* shown = nullptr;
    /// Where a state stands whose text is not kept.
    Shown own;
  };

  /// Whether the state shows what the instance's last state showed: it is that very snapshot,
  /// or shares its entries. Then it stands for the instance's last state, as the steps after it
  /// mostly share its snapshot.
  static bool sharesLast(Last& last, const StateVector& state) {
    if (last.state == &state) return true;
    if (last.state == nullptr || !state.showsSharedWith(*last.state)) return false;
    last.state = &state;
    return true;
  }

  /// A diagram shows a handful of instances; their places never move, for their own texts.
  Last& lastOf(const ModelInstance* instance) {
    for (Last& last : lasts) {
      if (last.instance == instance) return last;
    }
    lasts.push_back({instance, nullptr, nullptr, {}});
    return lasts.back();
  }

  /// The text kept for the state's entries, known by their identities: a state changes at
  /// nearly every event of a long run, and writing its entries costs more than the lookup.
  Shown& keptFor(const StateVector& state, Last& last) {
    key.bytes.clear();
    state.appendShownKey(key);
    const auto found = kept.find(key.bytes);
    if (found != kept.end()) return found->second;
    if (kept.size() < kMaxKept) return kept[key.bytes];
    last.own = Shown();
    return last.own;
  }

  std::deque<Last> lasts;
  /// Looked up by the text formed, without a copy of it.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>()(text);
    }
  };
  std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> numbers;
  std::size_t unkept = 0;
  /// The texts by the entries they show; nodes keep their place.
  std::unordered_map<std::string, Shown> kept;
  StateKey key;
};
