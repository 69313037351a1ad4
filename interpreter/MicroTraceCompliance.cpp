// Interface compliance of a merged micro trace: the component and each port's interface must
// take every call, action, notification and return together; the first mismatch is blamed.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "interpreter/DiagramStepLook.h"
#include "interpreter/MicroTrace.h"
#include "interpreter/ModelInstance.h"
#include "ozm/Classification.h"

namespace {

const ozm::PortDeclaration& portOf(const ozm::PortEvent& pe) {
  if (pe.port == nullptr) {
    throw std::runtime_error("PortEvent has no port");
  }
  return *pe.port;
}

bool isInternal(const ozm::PortDeclaration& port) {
  return port.asInternalDeclaration() != nullptr;
}

// The component accepted a call that the provided interface declares illegal.
bool isProvidedIllegal(const MicroStep& step) {
  return step.isIllegal() && step.instanceRole() == "provided";
}

/// Whether two steps take part together, found once for each pair of looks: a long run repeats
/// a few pairs, mostly in a cycle, so the pair that followed the last one is tried before any
/// lookup. The looks hold every field the match reads but a carried value, so a step with a
/// value is compared every time.
class StepMatches {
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

}  // namespace

bool MicroTrace::is_match_required(const MicroStep& step) {
  switch (step.getStepKind()) {
    case PSK_OnEvent: {
      const auto* event = step.getPortEvent().event;
      return event != nullptr && !ozm::IsBuiltin(*event);
    }
    case PSK_Statement:
      return step.isEventCallAction() && !isInternal(portOf(step.getPortEvent()));
    case PSK_Enqueue:
      return !isInternal(portOf(step.getPortEvent()));
    case PSK_Receive:
    case PSK_OnEventReturn:
    case PSK_ActionReturn:
    case PSK_Dequeue:
      return true;
    default:
      return false;
  }
}

bool MicroTrace::is_step_match(const MicroStep& a, const MicroStep& b) {
  if (!is_match_required(a) || !is_match_required(b)) {
    return false;
  }
  if (a.isReturn()) {
    return b.isReturn() && a.getPortReturn() == b.getPortReturn();
  }
  return !b.isReturn() && a.getPortEvent() == b.getPortEvent();
}

MicroTrace::Steps MicroTrace::compliant(Steps steps) {
  if (steps.empty() || steps.back().isError()) {
    return steps;
  }
  // The step that waits for its counterpart; kNoStep while none does.
  std::size_t open = kNoStep;
  StepMatches matches;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (i + kStepsAhead < steps.size()) prefetchStep(steps[i + kStepsAhead].step);
    if (!is_match_required(steps[i])) {
      continue;
    }
    if (open == kNoStep) {
      open = i;
      continue;
    }
    if (!matches.match(steps[open], steps[i])) {
      return blame(std::move(steps), open, i);
    }
    open = kNoStep;
  }
  if (open != kNoStep) {
    isInterfaceComplianceError = true;
    violatedPort = steps[open].tryGetPort();
    violatingIndex = open;
    steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(open) + 1, steps.end());
  }
  return steps;
}

MicroTrace::Steps MicroTrace::blame(Steps steps, std::size_t a, std::size_t b) {
  isInterfaceComplianceError = true;
  std::size_t cut = a;
  if (isProvidedIllegal(steps[a]) || isProvidedIllegal(steps[b])) {
    const std::size_t s = steps[a].isMainModelStep() ? a : b;
    violatedPort = steps[s].tryGetPort();
    cut = b;
    // The blame goes to the component's handling of the forbidden call; the first step is
    // never examined.
    for (std::size_t i = s; i > 0; --i) {
      const MicroStep& candidate = steps[i];
      if (candidate.isMainModelStep() && candidate.isOnEvent() &&
          candidate.tryGetPort() == violatedPort) {
        violatingIndex = i;
        cut = i;
        break;
      }
    }
  } else {
    violatedPort = steps[a].tryGetPort();
    violatingIndex = a;
  }
  steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(cut) + 1, steps.end());
  return steps;
}

std::string MicroTrace::getProtocolViolationErrorMsg() const {
  if (violatingStep == nullptr) {
    return "";
  }
  if (violatingStep->isPortStep()) {
    return violatingStep->to_net_string() + " not performed by component";
  }
  return violatingStep->to_net_string() + " not allowed by port " +
         (violatedPort != nullptr ? violatedPort->getName() : std::string());
}

std::string MicroTrace::getErrorMsg() const {
  if (isInterfaceComplianceError) {
    return getProtocolViolationErrorMsg();
  }
  if (!errorMessage.empty()) {
    return errorMessage;
  }
  if (!trace.empty() && trace.back().isError()) {
    return trace.back().getErrorMsg();
  }
  return "failed";
}
