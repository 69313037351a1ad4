// Whether an idle interface takes a call alone, remembered with the variables it was decided on:
// a run through a long trace asks again and again on the same few values, and deciding anew
// evaluates every guard of the choice and looks at the handlers of its alternatives.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "interpreter/ChoiceOutlook.h"
#include "interpreter/StateVector.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Utilities.h"

/// What an idle state found for a call on top of a declarative choice, on its variables: the
/// passable alternatives, their outlook under the call, and whether the call's thread goes alone.
struct CallDecision {
  const ozm::CompoundStatement* compound;
  ozm::PortEvent call;
  StateVector variables;
  std::vector<const ozm::BehaviourStatement*> alternatives;
  ChoiceOutlook callOutlook;
  bool alone;
};

/// The newest few decisions. Copies of a state share them: an entry never changes, and a new
/// one makes a list of its own.
class CallDecisions {
 public:
  /// The decision for the call on the choice on top, made on variables that hold alike; null
  /// when none was made.
  const CallDecision* find(const ozm::BehaviourStatement* top, const ozm::PortEvent& call,
                           const StateVector& variables) const {
    if (!m_known) return nullptr;
    for (const CallDecision& known : *m_known) {
      if (known.compound == top && known.call == call && known.variables.holdsAlike(variables))
        return &known;
    }
    return nullptr;
  }

  /// Keeps the decision first, forgetting the oldest beyond a few.
  const CallDecision& remember(CallDecision decision) {
    auto known = std::make_shared<std::vector<CallDecision>>();
    known->reserve(kKept);
    known->push_back(std::move(decision));
    if (m_known) {
      const std::size_t kept = std::min(m_known->size(), kKept - 1);
      known->insert(known->end(), m_known->begin(), m_known->begin() + kept);
    }
    m_known = std::move(known);
    return m_known->front();
  }

 private:
  /// A choice on a boolean flips between two; a few more cover a small counter.
  static constexpr std::size_t kKept = 4;
  std::shared_ptr<const std::vector<CallDecision>> m_known;
};
