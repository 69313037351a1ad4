// Interface compliance paired step by step as the merge appends the steps.
#include "interpreter/MicroTracePairing.h"

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>

#include "interpreter/DiagramStepLook.h"
#include "ozm/Classification.h"

/// Whether two steps take part together, found once for each pair of looks: a long run repeats
/// a few pairs, mostly in a cycle, so the pair that followed the last one is tried before any
/// lookup. The looks hold every field the match reads but a carried value, so a step with a
/// value is compared every time.
class MicroTracePairing::Matches {
 public:
  bool match(const MicroStep& a, const MicroStep& b) {
    Entry* entry = last != nullptr ? last->second.next : nullptr;
    if (entry == nullptr || !entry->first.first.describes(*a.step, nullptr, false) ||
        !entry->first.second.describes(*b.step, nullptr, false)) {
      const std::optional<StepLook> lookA = lookOf(a, nullptr, false);
      const std::optional<StepLook> lookB = lookOf(b, nullptr, false);
      if (!lookA || !lookB) return MicroTrace::is_step_match(a, b);
      const auto [known, isNew] = m_known.try_emplace(Looks{*lookA, *lookB});
      if (isNew) known->second.matches = MicroTrace::is_step_match(a, b);
      entry = &*known;
    }
    if (last != nullptr) last->second.next = entry;
    last = entry;
    return entry->second.matches;
  }

 private:
  using Looks = std::pair<StepLook, StepLook>;
  struct Known;
  using Entry = std::pair<const Looks, Known>;
  struct Known {
    bool matches = false;
    /// The pair that came after this one the last time.
    Entry* next = nullptr;
  };
  struct PairHash {
    std::size_t operator()(const Looks& pair) const {
      const StepLookHash hash;
      return hash(pair.first) * 31 + hash(pair.second);
    }
  };
  // Nodes keep their place, so the links stay valid while the map grows.
  std::unordered_map<Looks, Known, PairHash> m_known;
  Entry* last = nullptr;
};

MicroTracePairing::MicroTracePairing() : matches(std::make_unique<Matches>()) {}

MicroTracePairing::~MicroTracePairing() = default;

void MicroTracePairing::takePaired(const MicroTrace::Steps& steps) {
  try {
    check(steps);
  } catch (...) {
    failure = std::current_exception();
  }
}

void MicroTracePairing::check(const MicroTrace::Steps& steps) {
  const std::size_t newest = steps.size() - 1;
  if (!needsCounterpart(steps[newest])) return;
  if (open == kNoStep) {
    open = newest;
    return;
  }
  if (!matches->match(steps[open], steps[newest])) {
    first = open;
    second = newest;
  }
  open = kNoStep;
}

bool MicroTracePairing::needsCounterpart(const MicroStep& step) {
  if (step.getStepKind() != PSK_OnEvent) return MicroTrace::is_match_required(step);
  // A port's step handles its port's event: the event is the recorded one either way.
  const ozm::EventDeclaration* event = step.step->getRecordedPortEvent().event;
  if (event == nullptr) return false;
  for (const auto& [known, builtin] : builtins) {
    if (known == event) return !builtin;
  }
  builtins.emplace_back(event, ozm::IsBuiltin(*event));
  return !builtins.back().second;
}

MicroTracePairing::Verdict MicroTracePairing::verdict() const {
  if (failure) std::rethrow_exception(failure);
  if (first != kNoStep) return {first, second, kNoStep};
  return {kNoStep, kNoStep, open};
}
