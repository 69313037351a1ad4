// What a step element's text is made of, but for its number and its state: two steps that look
// alike give the same text around those, so a diagram forms that text once and replays it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>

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
};

struct StepLookHash {
  std::size_t operator()(const StepLook& look) const;
};

/// The look of a step as drawn with `shown`; none for a step whose text also tells a carried
/// value: such steps are formed in full.
std::optional<StepLook> lookOf(const MicroStep& step, const ozm::Location* shown, bool numbered);

/// The pieces of text kept for each look met so far in one diagram. A diagram mostly repeats a
/// cycle of looks, so the look that followed the last one is tried before any lookup.
template <typename Piece>
class StepLooks {
 public:
  using Pieces = std::array<std::optional<Piece>, 2>;

  /// Null for a step without a look.
  Pieces* piecesOf(const MicroStep& step, const ozm::Location* shown, bool numbered) {
    const std::optional<StepLook> look = lookOf(step, shown, numbered);
    if (!look) {
      last = nullptr;
      return nullptr;
    }
    Entry* entry = last != nullptr ? last->second.next : nullptr;
    if (entry == nullptr || !(entry->first == *look)) entry = &*looks.try_emplace(*look).first;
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
