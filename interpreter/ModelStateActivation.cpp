// How an idle state starts its next thread: an interface by a call, silently or by delivering a
// delayed out-event; a component by a call, by its receive queue, or by an armed internal port.
#include <cassert>
#include <stdexcept>

#include "interpreter/ChoiceOutlook.h"
#include "interpreter/ModelState.h"
#include "interpreter/TraceChannel.h"
#include "ozm/Classification.h"
#include "ozm/EventSets.h"

namespace {

/// A port event that names an event the trace can show as such.
bool hasVisibleEvent(const ModelInstance& instance, const ozm::PortEvent& pe) {
  return !instance.factsOf(pe).builtin;
}

/// What a trace entry offers an idle component. Its internal ports are its own business and
/// their acknowledgements come by themselves, so an entry naming one of their events is read
/// like a name the component does not know.
ozm::PortEvent offeredEvent(const ModelInstance& instance, TextId entry) {
  const ozm::PortEvent pe = instance.getPortEvent(entry);
  if (pe.port != nullptr && pe.port->asInternalDeclaration() != nullptr) return ozm::PortEvent();
  return pe;
}

}  // namespace

void ModelState::singleStepActivate(ozm::PortEvent activation_event) {
  if (isActive) throw std::logic_error("Activation not possible when not idle");
  isActive = true;
  isAutoActive =
      activation_event.port != nullptr && activation_event.port->asInternalDeclaration() != nullptr;
  activationEvent = activation_event;
  traceActivate(activationEvent);
  if (!instance->isComponent()) return;
  if (activationEvent.port == nullptr) {
    claimProvidedPort(nullptr);
  } else if (activationEvent.port->getDirection() == ozm::idirProvided) {
    claimProvidedPort(activationEvent.port);
  }
}

void ModelState::traceActivate(const ozm::PortEvent& pe) {
  if (pe.port != nullptr || hasVisibleEvent(*instance, pe)) {
    trace(StepFacts::OfPortEvent(PSK_ThreadEnter, pe));
  } else {
    trace(StepFacts::OfModel(PSK_ThreadEnter, GetModel()));
  }
}

void ModelState::traceThreadExit(const ozm::PortEvent& pe) {
  if (pe.port != nullptr || hasVisibleEvent(*instance, pe)) {
    trace(StepFacts::OfPortEvent(PSK_ThreadExit, pe));
  } else {
    trace(StepFacts::OfModel(PSK_ThreadExit, GetModel()));
  }
}

void ModelState::singleStepInterfaceProgramActivation() {
  if (!instance->isInterface()) throw std::logic_error("Not an interface model");
  const TextId next = traceHead();
  const ozm::PortEvent pe = instance->getPortEvent(next);
  if (instance->factsOf(pe).call) {
    if (takeCallAlone(pe)) return;
    // The interface may first act silently, or take the call at once.
    continuations.push_back(std::make_unique<ModelState>(*this, ozm::PortEvent()));
    continuations.push_back(std::make_unique<ModelState>(*this, pe));
    handOnChoice();
    return;
  }
  if (variables.isQueued() && textOf(next) == variables.getQueueFront()) {
    continuations.push_back(std::make_unique<ModelState>(*this, ozm::PortEvent()));
    deliverDelayedEvent(next);
    continuations.push_back(std::make_unique<ModelState>(*this));
    return;
  }
  // An out-event next in the trace is produced by running the behaviour silently.
  singleStepActivate(ozm::PortEvent());
}

// The behaviour's declarative choice, which both children of an activation take first on
// these variables; null when the behaviour starts otherwise.
const ozm::CompoundStatement* ModelState::choiceOnTop() const {
  const ozm::BehaviourStatement* top = programCounter.TopStatement();
  if (top == nullptr || ozm::kindOf(*top) != ozm::BehaviourStatementKind::CompoundStatement)
    return nullptr;
  const auto& compound = static_cast<const ozm::CompoundStatement&>(*top);
  return instance->isDeclarative(compound) ? &compound : nullptr;
}

// The silent child dies at once when no alternative of the choice takes a silent activation;
// when the call's thread is sure to consume its entry, every dead end of the silent child lies
// behind the call's ends. Then the identities of the silent child and of its copies are passed
// over, and this state goes on as the call's child. A call's thread enter synchronises, so the
// call's thread starts without a silent stretch, as the choice's outlook requires.
bool ModelState::takeCallAlone(const ozm::PortEvent& call) {
  const CallDecision* known = callDecisions.find(programCounter.TopStatement(), call, variables);
  const ozm::CompoundStatement* compound = known != nullptr ? known->compound : choiceOnTop();
  if (compound == nullptr || !hasVisibleEvent(*instance, call) || endsInHiddenLoop()) return false;
  const CallDecision& decision = known != nullptr ? *known : decideCall(*compound, call);
  const std::size_t alternatives = decision.alternatives.size();
  choiceCache.prepare(*compound, decision.alternatives);
  // The call's thread makes its choice on these variables, at this trace position.
  choiceCache.prepareOutlook(call, decision.callOutlook);
  if (!decision.alone) return false;
  skipIdentities(1);
  takeChildIdentity();
  singleStepActivate(call);
  assert(SilentStretch::isEmpty(silentStretch) && "a call's thread enter ends the silent stretch");
  skipIdentities(alternatives > 1 ? alternatives : 0);
  return true;
}

const CallDecision& ModelState::decideCall(const ozm::CompoundStatement& compound,
                                           const ozm::PortEvent& call) {
  CallDecision decision{&compound, call, variables, alternativesOf(compound), {}, false};
  instance->choiceOf(compound);  // makes the handlers the outlook reads
  decision.callOutlook = outlookOf(*this, decision.alternatives, instance->nameOf(call));
  decision.alone = outlookOf(*this, decision.alternatives, silentActivation()).allDie &&
                   decision.callOutlook.anyConsumes;
  return callDecisions.remember(std::move(decision));
}

// Both children of the activation take the alternatives found while deciding it.
void ModelState::handOnChoice() {
  if (!choiceCache.hasPrepared()) return;
  for (const std::unique_ptr<ModelState>& child : continuations)
    choiceCache.handPreparedTo(child->choiceCache);
  choiceCache.forgetPrepared();
}

void ModelState::deliverDelayedEvent(TextId next) {
  const ozm::PortEvent silent;
  traceActivate(silent);
  variables.dequeue();
  if (instance->isOutputEvent(next)) {
    trace(StepFacts::Receive(instance->getPortEvent(next)));
  }
  namedEventConsumed();
  traceThreadExit(silent);
}

void ModelState::singleStepComponentProgramActivation() {
  if (!instance->isComponent()) throw std::logic_error("Not a component model");
  if (isActive) throw std::logic_error("Precondition not met");
  if (variables.isQueued()) {
    activateQueuedComponent();
  } else if (armedInternalPorts.empty()) {
    activatePlainComponent();
  } else {
    activateArmedComponent();
  }
}

void ModelState::enqueueTraceHead(TextId next, const ozm::PortEvent& pe) {
  variables.enqueue(textOf(next));
  trace(StepFacts::Enqueue(*instance, pe));
  namedEventConsumed();
}

void ModelState::activateQueuedComponent() {
  const TextId next = isEventTraceEmpty() ? internText("") : traceHead();
  const ozm::PortEvent pe = offeredEvent(*instance, next);
  const ozm::PortDeclaration* queuePort = GetQueuePort();
  // A further event of the port whose entry heads the queue joins the queue behind it.
  if (pe.port == queuePort && pe.IsInput()) {
    enqueueTraceHead(next, pe);
    return;
  }
  singleStepActivate(ozm::PortEvent(queuePort));
  // The queue's flush marker is taken by it. An event that the port lacks is not a marker: it
  // stays unread, so that the trace is refused there instead of passing silently.
  if (!isEventTraceEmpty() && pe.port == queuePort && !hasVisibleEvent(*instance, pe) &&
      channel::isFlushMarker(textOf(next))) {
    namedEventConsumed();
  }
}

void ModelState::activatePlainComponent() {
  const TextId next = traceHead();
  const ozm::PortEvent pe = offeredEvent(*instance, next);
  const bool providedSide = pe.port == nullptr || pe.port->getDirection() == ozm::idirProvided;
  const bool callIn =
      pe.event != nullptr && pe.event->getDirection() == ozm::edirIn && providedSide;
  const bool notification = pe.event != nullptr && pe.event->getDirection() == ozm::edirOut &&
                            pe.port != nullptr && pe.port->getDirection() == ozm::idirRequired;
  if (!hasVisibleEvent(*instance, pe) || !(callIn || notification)) {
    deadend("Component activation by event " + textOf(next) + " not possible.");
  } else if (pe.IsCall()) {
    singleStepActivate(pe);
  } else {
    enqueueTraceHead(next, pe);
  }
}

void ModelState::activateArmedComponent() {
  const ozm::PortDeclaration& armed = *armedInternalPorts.front();
  if (ozm::InputEvents(armed).empty()) {
    // Only generated asynchronous interfaces are armed, and those always have one. Found out
    // before any choice, so that no child of a dead end reaches the search.
    deadend("Internal port " + armed.getName() + " has no acknowledgement event.");
    return;
  }
  const ozm::PortEvent pe = offeredEvent(*instance, traceHead());
  if (pe.IsInput() && pe.IsCall() && !isAutoActive) {
    // Either the client's call or the acknowledgement may be handled first.
    continuations.push_back(std::make_unique<ModelState>(*this, pe));
    acknowledgeArmedPort();
    continuations.push_back(std::make_unique<ModelState>(*this, ozm::PortEvent(GetQueuePort())));
    return;
  }
  acknowledgeArmedPort();
}

void ModelState::acknowledgeArmedPort() {
  const ozm::PortDeclaration& port = *armedInternalPorts.front();
  const std::vector<ozm::PortEvent> inputs = ozm::InputEvents(port);
  assert(!inputs.empty() && "an armed port without acknowledgement is a dead end before this");
  const ozm::PortEvent& ack = inputs.front();
  variables.enqueue(ack.str());
  trace(StepFacts::Enqueue(*instance, ack));
  armedInternalPorts.erase(armedInternalPorts.begin());
}
