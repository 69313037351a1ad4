// When a state must not be stepped further, whether its recorded steps end in a hidden loop, and
// the names by which its trace could go on.
#include "interpreter/ModelState.h"
#include "interpreter/OzmSemantics.h"
#include "ozm/Classification.h"
#include "ozm/EventSets.h"

namespace {

bool hasVisibleEvent(const ozm::PortEvent& pe) {
  return pe.event != nullptr && !ozm::IsBuiltin(*pe.event);
}

void appendNames(std::vector<std::string>& names, const std::vector<ozm::PortEvent>& events) {
  for (const ozm::PortEvent& pe : events) names.push_back(pe.str());
}

void appendReplies(std::vector<std::string>& names, const ozm::PortEvent& pe) {
  for (const ozm::PortReturn& reply : pe.PortReturns()) names.push_back(reply.str());
}

}  // namespace

bool ModelState::isNextProgramStepObservable() const {
  if (programCounter.IsCurrentScopeDepleted()) {
    const ProgramScope* scope = programCounter.CurrentScope();
    // Leaving a function or compound statement is silent.
    if (scope == nullptr || !scope->IsMainProgram()) return false;
    if (instance->isInterface()) return hasVisibleEvent(activationEvent);
    if (variables.isQueued()) return false;
    if (!pendingReturns.empty()) return true;
    if (activationEvent.IsCall() && !isBlocking) return true;
  }
  const ozm::BehaviourStatement* top = programCounter.TopStatement();
  return top != nullptr && OzmSemantics::IsAction(*top) && !OzmSemantics::IsInternalAction(*top) &&
         !ozm::IsIllegal(*top);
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
  const ProgramStep* last = programTrace.newest();
  return last != nullptr && silentStretch != nullptr && silentStretch->repeats(*last);
}

std::vector<std::string> ModelState::EnabledEventNames() const {
  std::vector<std::string> names;
  const ozm::ModelDeclaration& model = GetModel();
  if (IsIdle()) {
    appendNames(names,
                instance->isInterface() ? ozm::ObservableEvents(model) : ozm::InputEvents(model));
    if (variables.isQueued() || armedInternalPorts.empty()) return names;
  }
  if (IsIdle() || IsActing()) {
    // An armed idle state may go on as if acting: its acknowledgement runs a thread.
    appendNames(names, ozm::OutputEvents(model));
    appendReplies(names, activationEvent);
    for (const ozm::PortEvent& blocked : getBlockedEvents()) appendReplies(names, blocked);
    return names;
  }
  appendReplies(names, ozm::PortEvent(*activeActionEvent));
  if (const ozm::PortDeclaration* port = GetActionPort())
    appendNames(names, ozm::InputEvents(*port));
  return names;
}
