// Interface compliance of a merged micro trace: the component and each port's interface must
// take every call, action, notification and return together; the first mismatch is blamed.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "interpreter/DiagramStepLook.h"
#include "interpreter/MicroTrace.h"
#include "interpreter/MicroTracePairing.h"
#include "interpreter/ModelInstance.h"
#include "ozm/Classification.h"

namespace {

// Turns the pairing verdict of a merged trace into a violated port, a violating index and a
// shortened list of steps, and words the failure. Two static tests decide which steps need a
// counterpart and which two count as one shared step; the pairing calls them while the merge is
// still running. Once the merge is done, compliant asks for the verdict and passes a mismatched
// pair to blame. The message methods read the flag and port set on that path.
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

}  // namespace

bool MicroTrace::is_match_required(const MicroStep& step) {
  switch (step.getStepKind()) {
    case PSK_OnEvent: {
      const auto* event = step.getPortEvent().event;
      return event != nullptr && !ozm::IsBuiltin(*event);
    }
    case PSK_Statement:
      // The event call is tested first because portOf throws for a step without a port. A call on
      // an internal port has no partner, as control stays with the component's own list.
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
  // Returns are compared by port return and other steps by port event, so a call never pairs with
  // a return.
  if (a.isReturn()) {
    return b.isReturn() && a.getPortReturn() == b.getPortReturn();
  }
  return !b.isReturn() && a.getPortEvent() == b.getPortEvent();
}

MicroTrace::Steps MicroTrace::compliant(Steps steps, const MicroTracePairing& pairing) {
  // A trace that already ends in an error keeps that error; the verdict, which can rethrow a
  // failed check, is not asked for.
  if (steps.empty() || steps.back().isError()) {
    return steps;
  }
  const MicroTracePairing::Verdict verdict = pairing.verdict();
  if (verdict.mismatchedFirst != MicroTracePairing::kNoStep) {
    return blame(std::move(steps), verdict.mismatchedFirst, verdict.mismatchedSecond);
  }
  const std::size_t open = verdict.waiting;
  if (open != MicroTracePairing::kNoStep) {
    isInterfaceComplianceError = true;
    // The port is read before the steps are moved away below.
    violatedPort = steps[open].tryGetPort();
    violatingIndex = open;
    return cutAfter(std::move(steps), open);
  }
  return steps;
}

MicroTrace::Steps MicroTrace::blame(Steps steps, std::size_t a, std::size_t b) {
  isInterfaceComplianceError = true;
  std::size_t cut = a;
  if (isProvidedIllegal(steps[a]) || isProvidedIllegal(steps[b])) {
    // Of the pair, s is the component's step, where the search back starts. With a = 6, b = 7 and
    // s = 6, a component event on the same port at 3 sets both violatingIndex and cut to 3; if
    // none is found, the cut stays at 7.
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
  return cutAfter(std::move(steps), cut);
}

std::string MicroTrace::getProtocolViolationErrorMsg() const {
  if (violatingStep == nullptr) {
    return "";
  }
  // A port's step means the component failed to follow; otherwise the component did something its
  // port does not accept.
  if (violatingStep->isPortStep()) {
    return violatingStep->to_net_string() + " not performed by component";
  }
  return violatingStep->to_net_string() + " not allowed by port " +
         (violatedPort != nullptr ? violatedPort->getName() : std::string());
}

std::string MicroTrace::getErrorMsg() const {
  // A compliance error outranks a stored message, which outranks the error of the last step.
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
