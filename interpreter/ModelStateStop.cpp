// When a state must not be stepped further, whether its recorded steps end in a hidden loop, and
// the names by which its trace could go on.
#include <algorithm>

#include "interpreter/ModelState.h"
#include "interpreter/OzmSemantics.h"
#include "ozm/Classification.h"
#include "ozm/EventSets.h"

namespace {

bool hasVisibleEvent(const ModelInstance& instance, const ozm::PortEvent& pe) {
  return !instance.factsOf(pe).builtin;
}

void appendNames(EnabledEvents& enabled, const std::vector<ozm::PortEvent>& events) {
  for (const ozm::PortEvent& pe : events) enabled.names.push_back(pe.str());
}

bool hasWideReplies(const ozm::PortEvent& pe) {
  const ozm::IntTypeDeclaration* type = pe.getIntReturnType();
  return type != nullptr &&
         std::int64_t{type->getMaxValue()} - type->getMinValue() >= kMostListedReplies;
}

void appendReplies(EnabledEvents& enabled, const ozm::PortEvent& pe) {
  if (hasWideReplies(pe)) {
    enabled.wideReplies.push_back(pe);
    return;
  }
  const std::vector<ozm::PortReturn> replies = pe.PortReturns();
  // A wide enumeration's names are made at once: growing into them would hold two copies.
  std::vector<std::string>& names = enabled.names;
  if (names.capacity() < names.size() + replies.size())
    names.reserve(std::max(names.size() + replies.size(), 2 * names.capacity()));
  for (const ozm::PortReturn& reply : replies) names.push_back(reply.str());
}

}  // namespace

bool ModelState::isNextProgramStepObservable() const {
  if (programCounter.IsCurrentScopeDepleted()) {
    const ProgramScope* scope = programCounter.CurrentScope();
    // Leaving a function or compound statement is silent.
    if (scope == nullptr || !scope->IsMainProgram()) return false;
    if (instance->isInterface()) return hasVisibleEvent(*instance, activationEvent);
    if (variables.isQueued()) return false;
    if (!pendingReturns.empty()) return true;
    if (instance->factsOf(activationEvent).call && !isBlocking) return true;
  }
  const ozm::BehaviourStatement* top = programCounter.TopStatement();
  if (top == nullptr) return false;
  const ActionFacts& facts = instance->actionOf(*top);
  return facts.event != nullptr && !facts.internal && !facts.illegal;
}

bool ModelState::isProgramExecutionStopped() const {
  if (isDeadEnd) return true;
  if (!isEventTraceEmpty()) return false;
  if (isActive) return isNextProgramStepObservable();
  if (!variables.isQueued()) return true;
  // Queued input of a component is still handled after the trace ends; the delayed out-events
  // of an external port are not delivered.
  return !instance->getPortEvent(variables.getQueueFront()).IsInput();
}

bool ModelState::IsSolution() const {
  return isProgramExecutionStopped() && continuations.empty() && !isDeadEnd;
}

bool ModelState::IsPartialSolution() const {
  return !IsSolution() && !isDeadEnd;
}

// Only the newest stretch of steps that synchronize with no other instance is searched, and
// only its steps that can be below the newest one.
void ModelState::CheckLivelock() {
  if (endsInHiddenLoop()) tauLoop();
}

bool ModelState::endsInHiddenLoop() const {
  return newestStep.silent && silentStretch != nullptr && silentStretch->newestRepeats();
}

EnabledEvents ModelState::EnabledEventNames() const {
  EnabledEvents enabled;
  const ozm::ModelDeclaration& model = GetModel();
  if (IsIdle()) {
    appendNames(enabled,
                instance->isInterface() ? ozm::ObservableEvents(model) : ozm::InputEvents(model));
    if (variables.isQueued() || armedInternalPorts.empty()) return enabled;
  }
  if (IsIdle() || IsActing()) {
    // An armed idle state may go on as if acting: its acknowledgement runs a thread.
    appendNames(enabled, ozm::OutputEvents(model));
    appendReplies(enabled, activationEvent);
    for (const ozm::PortEvent& blocked : getBlockedEvents()) appendReplies(enabled, blocked);
    return enabled;
  }
  appendReplies(enabled, ozm::PortEvent(*activeActionEvent));
  if (const ozm::PortDeclaration* port = GetActionPort())
    appendNames(enabled, ozm::InputEvents(*port));
  return enabled;
}
