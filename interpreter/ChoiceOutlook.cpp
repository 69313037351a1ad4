// The outlook of a choice's alternatives, following the on-event step as it runs: a built-in
// trigger takes a silent activation, a queued component matches its queue head, and otherwise
// the activation's name is matched and consumed.
#include "interpreter/ChoiceOutlook.h"

#include "interpreter/ModelState.h"

namespace {

/// `queued`: the state is a component with a queued event, which its handlers match instead.
Outlook handlerOutlook(const ModelState& state, const EventTriggers& triggers, TextId activation,
                       bool queued) {
  if (triggers.builtin != nullptr)
    return activation == silentActivation() ? Outlook::Unknown : Outlook::Dies;
  if (queued)
    return triggers.find(internText(state.variables.getQueueFront())) != nullptr ? Outlook::Unknown
                                                                                 : Outlook::Dies;
  if (triggers.find(activation) == nullptr) return Outlook::Dies;
  // Consuming past the end throws; that is left to the step itself.
  return state.isEventTraceEmpty() ? Outlook::Unknown : Outlook::Consumes;
}

}  // namespace

ChoiceOutlook outlookOf(const ModelState& state,
                        const std::vector<const ozm::BehaviourStatement*>& taken,
                        TextId activation) {
  ChoiceOutlook outlook;
  outlook.each.reserve(taken.size());
  const bool queued = state.instance->isComponent() && state.variables.isQueued();
  for (const ozm::BehaviourStatement* alternative : taken) {
    const DeclarativeChoice::Handler* handler = state.instance->handlerOf(*alternative);
    const Outlook each = handler != nullptr
                             ? handlerOutlook(state, *handler->triggers, activation, queued)
                             : Outlook::Unknown;
    outlook.each.push_back(each);
    outlook.anyConsumes = outlook.anyConsumes || each == Outlook::Consumes;
    outlook.allDie = outlook.allDie && each == Outlook::Dies;
  }
  return outlook;
}
