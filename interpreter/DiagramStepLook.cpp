// Step looks: which recorded steps a diagram may draw alike.
#include "interpreter/DiagramStepLook.h"

#include <functional>

namespace {

// The seed is shifted into each new value, so the result depends on the order in which values are
// mixed in.
void mix(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

std::size_t bits(const void* pointer) {
  return std::hash<const void*>()(pointer);
}

}  // namespace

// Equal looks replay each other's text, so a field added to the look must be compared here and in
// `describes`; leaving it out of the hash would only cost collisions.
bool StepLook::operator==(const StepLook& other) const {
  return kind == other.kind && eventCallAction == other.eventCallAction &&
         internalAction == other.internalAction && numbered == other.numbered &&
         statement == other.statement && eventInstance == other.eventInstance &&
         portEvent.port == other.portEvent.port && portEvent.event == other.portEvent.event &&
         location == other.location && shown == other.shown && instance == other.instance;
}

std::size_t StepLookHash::operator()(const StepLook& look) const {
  // The three flags fill the bits below the kind: kind 2 with eventCallAction and numbered gives
  // 16 + 4 + 1 = 21.
  std::size_t seed = static_cast<std::size_t>(look.kind) * 8 + (look.eventCallAction ? 4 : 0) +
                     (look.internalAction ? 2 : 0) + (look.numbered ? 1 : 0);
  // `location` and `shown` are often the same pointer, which a plain exclusive or would cancel
  // out.
  for (const void* field :
       {static_cast<const void*>(look.statement), static_cast<const void*>(look.eventInstance),
        static_cast<const void*>(look.portEvent.port),
        static_cast<const void*>(look.portEvent.event), static_cast<const void*>(look.location),
        static_cast<const void*>(look.shown), static_cast<const void*>(look.instance)})
    mix(seed, bits(field));
  return seed;
}

std::optional<StepLook> lookOf(const ProgramStep& recorded, const ozm::Location* shown,
                               bool numbered) {
  // `piecesOf` then returns null and drops its last entry, so the step after this one is looked up
  // in the map.
  if (recorded.hasValue()) return std::nullopt;
  // Values go by position: swapping neighbouring flags, or `location` and `shown`, would still
  // compile.
  return StepLook{recorded.stepKind,
                  recorded.eventCallAction,
                  recorded.internalAction,
                  numbered,
                  recorded.getStatement(),
                  recorded.eventInstance,
                  recorded.getRecordedPortEvent(),
                  recorded.getLocation(),
                  shown,
                  &recorded.instance()};
}
