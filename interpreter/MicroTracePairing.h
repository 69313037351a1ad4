// Interface compliance taken step by step while the merge appends the steps: the component and
// each port's interface must take every call, action, notification and return together.
#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "interpreter/MicroTrace.h"

/// Pairs each step that needs a counterpart with the next such step, and keeps the first pair
/// that does not match. Only the verdict of a list that ends without an error counts, so a check
/// that fails on the way is raised only when the verdict is asked for.
class MicroTracePairing {
 public:
  static constexpr std::size_t kNoStep = static_cast<std::size_t>(-1);

  MicroTracePairing();
  ~MicroTracePairing();
  MicroTracePairing(const MicroTracePairing&) = delete;
  MicroTracePairing& operator=(const MicroTracePairing&) = delete;

  /// The list's newest step, just appended; nothing more is paired after the first mismatch.
  /// Asked of every step: most need no counterpart, which the step alone tells.
  void take(const MicroTrace::Steps& steps) {
    if (mayNeedCounterpart(steps.back()) && first == kNoStep && !failure) takePaired(steps);
  }
  /// The pair that did not match, the waiting step first, and the step that still waits for
  /// its counterpart; kNoStep where there is none. Raises what failed a check on the way.
  struct Verdict {
    std::size_t mismatchedFirst = kNoStep;
    std::size_t mismatchedSecond = kNoStep;
    std::size_t waiting = kNoStep;
  };
  Verdict verdict() const;

 private:
  /// False for a step that surely needs no counterpart.
  static bool mayNeedCounterpart(const MicroStep& step) {
    switch (step.getStepKind()) {
      case PSK_OnEvent:
      case PSK_Enqueue:
      case PSK_Receive:
      case PSK_OnEventReturn:
      case PSK_ActionReturn:
      case PSK_Dequeue:
        return true;
      case PSK_Statement:
        // Only an action statement calls an event.
        return step.step->eventCallAction;
      default:
        return false;
    }
  }
  void takePaired(const MicroTrace::Steps& steps);
  void check(const MicroTrace::Steps& steps);
  /// What `MicroTrace::is_match_required` tells, with each handled event's verdict kept.
  bool needsCounterpart(const MicroStep& step);

  /// The handled events met so far and whether each is a built-in one: a run handles the same
  /// few events again and again, and that question compares names.
  std::vector<std::pair<const ozm::EventDeclaration*, bool>> builtins;

  class Matches;
  std::unique_ptr<Matches> matches;
  std::size_t open = kNoStep;
  std::size_t first = kNoStep;
  std::size_t second = kNoStep;
  std::exception_ptr failure;
};
