// What a step element's text is made of, but for its number and its state: two steps that look
// alike give the same text around those, so a diagram forms that text once and replays it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "interpreter/MicroTrace.h"

/// The fields of a recorded step that its element's kind, instance, role, selection, event,
/// return and synchronization texts are read from.
struct StepLook {
  ProgramStepKind kind = PSK_Statement;
  bool eventCallAction = false;
  bool internalAction = false;
  bool numbered = false;
  const ozm::BehaviourStatement* statement = nullptr;
  const ozm::EventInstance* eventInstance = nullptr;
  ozm::PortEvent portEvent;
  const ozm::Location* location = nullptr;
  const ozm::Location* shown = nullptr;
  const ModelInstance* instance = nullptr;

  bool operator==(const StepLook& other) const;
  /// Whether this is the look of the step as drawn with `shown`: what a lookup of the look
  /// would find, without forming it. Asked of nearly every step of a diagram.
  bool describes(const ProgramStep& step, const ozm::Location* shownAs, bool numberedAs) const {
    return !step.hasValue() && kind == step.stepKind && eventCallAction == step.eventCallAction &&
           internalAction == step.internalAction && numbered == numberedAs &&
           statement == step.getStatement() && eventInstance == step.eventInstance &&
           portEvent == step.getRecordedPortEvent() && location == step.getLocation() &&
           shown == shownAs && instance == &step.instance();
  }
};

struct StepLookHash {
  std::size_t operator()(const StepLook& look) const;
};

/// The look of a step as drawn with `shown`; none for a step whose text also tells a carried
/// value: such steps are formed in full.
std::optional<StepLook> lookOf(const ProgramStep& step, const ozm::Location* shown, bool numbered);
inline std::optional<StepLook> lookOf(const MicroStep& step, const ozm::Location* shown,
                                      bool numbered) {
  return lookOf(*step.step, shown, numbered);
}

/// The texts kept for one look: the pieces around a step's number and state, and whole
/// elements but for their number, each for the text of the state it shows.
template <typename Piece>
struct LookPieces {
  struct Whole {
    std::size_t state = 0;
    /// Up to the number, and after the selection that the number closes.
    std::optional<Piece> head;
    std::optional<Piece> tail;
  };

  /// The whole element for the state's text: a look is mostly drawn with one or two states, and
  /// one drawn with ever other states reuses a few places in turn.
  Whole& wholeFor(std::size_t state) {
    for (Whole& whole : wholes) {
      if (whole.state == state) return whole;
    }
    return newWhole(state);
  }

  std::array<std::optional<Piece>, 2> around;

 private:
  /// Apart from the lookup, which nearly always finds its whole.
  Whole& newWhole(std::size_t state) {
    if (wholes.size() < kWholes) return wholes.emplace_back(Whole{state, {}, {}});
    Whole& reused = wholes[reuse++ % kWholes];
    reused = Whole{state, {}, {}};
    return reused;
  }

  static constexpr std::size_t kWholes = 4;
  std::vector<Whole> wholes;
  std::size_t reuse = 0;
};

/// The pieces of text kept for each look met so far in one diagram. A diagram mostly repeats a
/// cycle of looks, so the look that followed the last one is tried before any lookup.
template <typename Piece>
class StepLooks {
 public:
  using Pieces = LookPieces<Piece>;

  /// Null for a step without a look.
  Pieces* piecesOf(const MicroStep& step, const ozm::Location* shown, bool numbered) {
    Entry* entry = last != nullptr ? last->second.next : nullptr;
    if (entry == nullptr || !entry->first.describes(*step.step, shown, numbered)) {
      const std::optional<StepLook> look = lookOf(step, shown, numbered);
      if (!look) {
        last = nullptr;
        return nullptr;
      }
      entry = &*looks.try_emplace(*look).first;
    }
    if (last != nullptr) last->second.next = entry;
    last = entry;
    return &entry->second.pieces;
  }

 private:
  struct Known;
  using Entry = std::pair<const StepLook, Known>;
  struct Known {
    Pieces pieces;
    /// The look that came after this one the last time.
    Entry* next = nullptr;
  };

  // Nodes keep their place, so the pieces and the links stay valid while the map grows.
  std::unordered_map<StepLook, Known, StepLookHash> looks;
  Entry* last = nullptr;
};
