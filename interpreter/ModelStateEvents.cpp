// The statements through which a running thread meets the named event trace (on-event
// handlers, actions, replies) and the end of a thread.
#include <cassert>
#include <optional>
#include <stdexcept>

#include "interpreter/ChoiceOutlook.h"
#include "interpreter/ModelState.h"
#include "interpreter/OzmSemantics.h"
#include "ozm/BuiltinContent.h"
#include "ozm/Classification.h"
#include "ozm/EventSets.h"

namespace {

const char* const UninitializedValue =
    "expression could not be evaluated due to uninitialized variable";

bool isBuiltinEvent(const ozm::PortEvent& pe) {
  return pe.event == nullptr || ozm::IsBuiltin(*pe.event);
}

bool isValuedEvent(const ModelInstance& instance, const ozm::PortEvent& pe) {
  return instance.factsOf(pe).valued;
}

/// The trigger of a handler that the name stands for; null when it stands for none.
const ozm::EventInstance* matchingTrigger(const EventTriggers& triggers, TextId name) {
  // Built-in triggers stand for a silent activation, whatever the trace says.
  if (triggers.builtin != nullptr) return nullptr;
  return triggers.find(name);
}

bool isMatchingAction(const ModelInstance& instance, const ozm::ActionStatement& action,
                      TextId name) {
  return instance.actionOf(action).name == name;
}

/// The reply of pe that carries value, when its return type holds it. Taken from the event's
/// own replies, so that a value of a type declared in another interface is named through it, as
/// the eligible names and the action returns name it.
std::optional<ozm::PortReturn> replyCarrying(const ozm::PortEvent& pe,
                                             const StateVariableValue& value) {
  if (pe.getIntReturnType() != nullptr) {
    // Built from the number itself: a wide subrange is never listed.
    const auto* number = dynamic_cast<const IntStateVariableValue*>(&value);
    return number != nullptr ? pe.IntReturn(number->getValue()) : std::nullopt;
  }
  // A value of the return type itself names its reply at once: a wide enumeration is never
  // listed for it.
  if (const auto* enumValue = dynamic_cast<const EnumStateVariableValue*>(&value)) {
    if (std::optional<ozm::PortReturn> reply = pe.EnumReturn(enumValue->getValue())) return reply;
  }
  const std::string valueName = value.netName();
  for (const ozm::PortReturn& reply : pe.PortReturns()) {
    const UniqueValue candidate = CreateStateVariableValue(reply);
    if (candidate && candidate->netName() == valueName) return reply;
  }
  return std::nullopt;
}

/// The trace text of the reply of pe that carries value.
std::string replyText(const ozm::PortEvent& pe, const StateVariableValue& value) {
  if (const std::optional<ozm::PortReturn> reply = replyCarrying(pe, value)) return reply->str();
  const std::string valueName = value.netName();
  // A value outside the event's return type names no reply of it; the bare text matches none
  // of the trace entries that the event can return.
  return (pe.port != nullptr ? pe.port->getName() + "." : "") + valueName;
}

/// Whether name is the return of the call pe with the given reply value: p.return for a void
/// call, p.<value> for a valued one, none for a valued call without a value. A probe notes the
/// text it was compared with.
bool isMatchingEventReturn(const ModelInstance& instance, const ozm::PortEvent& pe,
                           const StateVariableValue* value, TextId name, ReplyProbe* probe) {
  if (!isValuedEvent(instance, pe)) {
    const TextId expected = instance.voidReturnOf(pe);
    if (probe != nullptr) probe->comparedTexts.insert(textOf(expected));
    return expected == name;
  }
  if (value == nullptr) return false;
  const TextId expected = instance.replyTextOf(pe, *value, [&] { return replyText(pe, *value); });
  if (probe != nullptr) probe->comparedTexts.insert(textOf(expected));
  return expected == name;
}

/// Tells a probe that any reply of the awaited event would be taken from the trace.
void noteAwaitedReplies(ReplyProbe* probe, const ozm::PortEvent& awaited) {
  if (probe != nullptr) probe->anyReplyOf.push_back(awaited);
}

std::string lineOf(const ozm::BehaviourStatement& st) {
  return std::to_string(st.getBeginLine());
}

const ozm::BehaviourStatement& owningStatement(const ozm::ActionExpression& ae) {
  return ae.getParentOfTypeAndCast<ozm::BehaviourStatement>();
}

const ozm::PortDeclaration& calledPort(const ModelInstance& instance,
                                       const ozm::EventInstance& ei) {
  const ozm::PortDeclaration* port = instance.portEventOf(ei).port;
  if (port == nullptr)
    throw std::runtime_error(
        "Well-formedness error: Out Event with non void return type is not allowed");
  return *port;
}

}  // namespace

void ModelState::singleStepOnEventStatement(const ozm::OnEventStatement& st) {
  const EventTriggers& triggers = instance->triggersOf(st);
  const ozm::EventInstance* accepted = nullptr;
  if (triggers.builtin != nullptr) {
    if (instance->nameOf(activationEvent) != silentActivation())
      return deadend("On event statement on line: " + lineOf(st) +
                     " does not represent current call context.");
    currentCallContext = accepted = triggers.builtin;
  } else if (instance->isComponent() && variables.isQueued()) {
    accepted = matchingTrigger(triggers, internText(variables.getQueueFront()));
    if (accepted == nullptr)
      return deadend("On event statement on line: " + lineOf(st) +
                     " does not represent receive queue head.");
    variables.dequeue();
    trace(StepFacts::OfPortEvent(PSK_Dequeue, ozm::PortEvent(*accepted)));
  } else {
    const TextId name = instance->nameOf(activationEvent);
    accepted = matchingTrigger(triggers, name);
    if (accepted == nullptr)
      return deadend("On event statement on line: " + lineOf(st) +
                     " does not represent activation event " + textOf(name));
    currentCallContext = accepted;
    namedEventConsumed();
  }
  assert(accepted != nullptr);
  recordStatement(st);
  trace(StepFacts::OnEvent(*instance, *accepted));
  programCounter.PopNextStatement();
  programCounter.PushStatement(*instance->factsOf(st).body);
}

void ModelState::singleStepActionStatement(const ozm::ActionStatement& st) {
  const ActionFacts& facts = instance->actionOf(st);
  const ozm::EventInstance& ei = *facts.event;
  if (facts.illegal) {
    recordStatement(st);
    illegal(&st);
  } else if (facts.internal) {
    const ozm::PortEvent& pe = instance->portEventOf(ei);
    if (pe.event == nullptr) throw std::runtime_error("PortEvent has no event");
    if (pe.event->getName() == "req") {
      armedInternalPorts.push_back(pe.port);
    } else if (pe.event->getName() == "clr") {
      for (auto it = armedInternalPorts.begin(); it != armedInternalPorts.end(); ++it)
        if (*it == pe.port) {
          armedInternalPorts.erase(it);
          break;
        }
    }
    recordStatement(st);
    programCounter.PopNextStatement();
  } else if (facts.eventCall) {
    if (activeActionEvent != nullptr)
      executeSynchronousActionReturn(st);
    else
      executeSynchronousActionCall(st);
  } else {
    isAutoActive = false;
    if (instance->isExternalPort() && instance->isRequiredPort()) {
      // Held back in the delay queue until the trace shows it.
      recordStatement(st);
      variables.enqueue(instance->portEventOf(ei).str());
      programCounter.PopNextStatement();
      return;
    }
    const TextId head = traceHead();
    if (!isMatchingAction(*instance, st, head))
      return deadend("Action statement on line: " + lineOf(st) +
                     " does not represent remaining event trace head (" + textOf(head) + ")");
    recordStatement(st);
    trace(StepFacts::Receive(ei));
    if (instance->isComponent()) claimProvidedPort(instance->portEventOf(ei).port, &st);
    namedEventConsumed();
    programCounter.PopNextStatement();
  }
}

void ModelState::executeSynchronousActionCall(const ozm::ActionStatement& st) {
  const TextId head = traceHead();
  if (!isMatchingAction(*instance, st, head))
    return deadend("Action statement on line: " + lineOf(st) +
                   " does not represent remaining event trace head (" + textOf(head) + ")");
  recordStatement(st);
  namedEventConsumed();
  // The statement stays on top: its next step is the return half.
  activeActionEvent = instance->actionOf(st).event;
}

// A notification of the called port that arrives while the call waits for its return.
void ModelState::queueCalledPortInput(const ozm::PortDeclaration& port, TextId head) {
  variables.enqueue(textOf(head));
  trace(StepFacts::Enqueue(*instance, ozm::InputEvent(port, textOf(head))));
  namedEventConsumed();
}

void ModelState::executeSynchronousActionReturn(const ozm::ActionStatement& st) {
  const ozm::EventInstance& ei = *instance->actionOf(st).event;
  const ozm::PortDeclaration& port = calledPort(*instance, ei);
  const TextId head = traceHead();
  if (instance->isPortInput(port, head)) return queueCalledPortInput(port, head);
  const ozm::PortEvent& awaited = instance->portEventOf(*activeActionEvent);
  noteAwaitedReplies(replyProbe, awaited);
  if (!instance->isValidReturn(awaited, head))
    return deadend("No matching action return found in event trace.");
  trace(StepFacts::ActionReturn(ei, nullptr));
  namedEventConsumed();
  programCounter.PopNextStatement();
  activeActionEvent = nullptr;
}

void ModelState::executeActionExpressionCall(const ozm::ActionExpression& ae) {
  const TextId head = traceHead();
  if (instance->nameOf(instance->portEventOf(ae.getEvent())) != head)
    return deadend("Action expression does not match remaining event trace head (" + textOf(head) +
                   ")");
  recordStatement(owningStatement(ae));
  namedEventConsumed();
  activeActionEvent = &ae.getEvent();
}

void ModelState::executeActionExpressionReturn(const ozm::ActionExpression& ae) {
  const ozm::EventInstance& ei = ae.getEvent();
  const ozm::PortDeclaration& port = calledPort(*instance, ei);
  const TextId head = traceHead();
  if (instance->isPortInput(port, head)) return queueCalledPortInput(port, head);

  const ozm::BehaviourStatement& owner = owningStatement(ae);
  const ozm::PortEvent& awaited = instance->portEventOf(ei);
  noteAwaitedReplies(replyProbe, awaited);
  const UniqueValue value = instance->replyValueOf(awaited, head, [&]() -> UniqueValue {
    const std::optional<ozm::PortReturn> reply = awaited.FindReturn(textOf(head));
    return reply ? CreateStateVariableValue(*reply) : nullptr;
  });
  if (!value) return deadend("Action return not found in event trace.");

  trace(StepFacts::ActionReturn(ei, value.get()));
  try {
    assignReturnValue(owner, *value);
  } catch (const std::out_of_range& e) {
    programError(std::string("Illegal value in assignment: ") + e.what(), &owner);
  }
  namedEventConsumed();
  trace(StepFacts::ValuedReturnAssignment(owner, *value));
  programCounter.PopNextStatement();
  activeActionEvent = nullptr;
}

void ModelState::setReply() {
  currentCallReply.reset();
}

void ModelState::setReply(const ozm::Expression& expression) {
  currentCallReply = variables.EvaluateExpression(expression);
}

// A reply fits a valued event with a value of its return type, or a void event without value.
bool ModelState::replyFits(const ozm::ReplyStatement& st, const ozm::PortEvent& target) {
  if (!st.hasExpression()) return target.IsVoid();
  if (target.IsVoid()) return false;
  const UniqueValue value = variables.EvaluateExpression(st.getExpression());
  return value && value->isTypeMatch(target.getReturnType());
}

void ModelState::singleStepReplyStatement(const ozm::ReplyStatement& st) {
  const ozm::PortEvent ae = activationEvent;
  const ozm::PortDeclaration* port = st.hasPort() ? &st.getPort().getDeclaration() : nullptr;
  recordStatement(st);
  programCounter.PopNextStatement();

  const bool toCurrent = port == nullptr ? ae.IsCall() && (st.hasExpression() || isBlocking)
                                         : ae.port != nullptr && *port == *ae.port;
  const bool toBlocked = port != nullptr && isBlocked(*port);
  if (!toCurrent && !toBlocked) {
    if (port != nullptr)
      return programError("Reply not allowed: port '" + port->getName() + "' not blocked.", &st);
    if (ae.port != nullptr && ae.port->getDirection() != ozm::idirProvided)
      return programError("Reply not allowed on requires-port: '" + ae.port->getName() + "'", &st);
    if (instance->isInterface() && isBuiltinEvent(ae))
      return programError("Reply not allowed for 'optional' or 'inevitable'", &st);
    if (st.hasExpression() || isBlocking) return programError("Reply not allowed.", &st);
    return programError("Void reply not allowed in non-blocking action.", &st);
  }
  if (st.hasExpression() && !variables.EvaluateExpression(st.getExpression()))
    return programError(UninitializedValue, &st);
  if (!replyFits(st, toBlocked ? getBlockedEvent(*port) : ae))
    return programError("Reply statement does not match event return type.", &st);

  if (toCurrent) {
    if (st.hasExpression())
      setReply(st.getExpression());
    else
      setReply();
    isBlocking = false;
  }
  if (toBlocked) {
    if (st.hasExpression())
      setReply(*port, st.getExpression(), &st);
    else
      setReply(*port, &st);
  }
}

void ModelState::endThread() {
  traceThreadExit(activationEvent);
  isActive = false;
  isAutoActive = isAutoActive && !armedInternalPorts.empty();
  activationEvent = ozm::PortEvent();
  currentCallContext = nullptr;
  currentCallReply.reset();
  claimedProvidedPort = nullptr;
  programCounter.MainProgramReturn();
}

void ModelState::returnToInitialStatement() {
  if (!isActive) throw std::runtime_error("Unable to return when not in call");
  const ozm::PortEvent ae = activationEvent;
  const EventFacts& facts = instance->factsOf(ae);
  if (!facts.builtin && currentCallContext == nullptr) {
    if (instance->isComponent()) return programError(ae.str() + " (implicitly) illegal");
    return programError(instance->getName() + " is incomplete: '" + ae.str() + "' not handled");
  }
  if (instance->isComponent() && variables.isQueued()) {
    // Queued events are handled in the same thread before it ends.
    if (facts.valued && !currentCallReply && !isBlocking)
      return programError("Completeness: " + ae.str() + " reply value not set");
    return programCounter.MainProgramReturn();
  }
  if (!pendingReturns.empty()) {
    if (!isEventTraceEmpty()) singleStepBlockedThreadExit();
    return;
  }
  const bool returnInTrace =
      !isEventTraceEmpty() &&
      isMatchingEventReturn(*instance, ae, currentCallReply.get(), traceHead(), replyProbe);
  const bool replyReady = !facts.valued ? !isBlocking : currentCallReply != nullptr;
  if (facts.builtin || (returnInTrace && replyReady)) {
    if (facts.call) {
      if (!facts.valued || !currentCallReply)
        trace(StepFacts::OnEventReturn(*currentCallContext, nullptr));
      else
        trace(StepFacts::OnEventReturn(*currentCallContext, currentCallReply.get()));
      namedEventConsumed();
    }
    return endThread();
  }
  if (!facts.call || isBlocking) {
    assert(currentCallContext != nullptr);
    block(*currentCallContext);
    return programCounter.MainProgramReturn();
  }
  if (isEventTraceEmpty()) {
    // The call's return lies beyond the trace.
    isActive = false;
    return;
  }
  deadend(ae.str() + " return does not match remaining event trace head" + " (" +
          textOf(traceHead()) + ")");
}

void ModelState::singleStepBlockedThreadExit() {
  const auto [call, value, reply] = pendingReturns.front();
  const ozm::PortEvent& pe = instance->portEventOf(*call);
  const TextId head = traceHead();
  if (!isMatchingEventReturn(*instance, pe, value.get(), head, replyProbe))
    return deadend("Thread release statement does not match remaining event trace head (" +
                   textOf(head) + ")");
  assert(pe.IsCall());
  trace(StepFacts::OfPortEvent(PSK_Release, pe));
  if (isValuedEvent(*instance, pe) && value)
    trace(StepFacts::OnEventReturn(*call, value.get()));
  else
    trace(StepFacts::OnEventReturn(*call, nullptr));
  namedEventConsumed();
  const ozm::PortDeclaration* activationPort = activationEvent.port;
  if (activationPort != nullptr && activationPort->getDirection() == ozm::idirProvided)
    programError("Provides port " + activationPort->getName() + " is not allowed to unblock port " +
                     (pe.port != nullptr ? pe.port->getName() : std::string()),
                 reply);
  else
    traceThreadExit(pe);
  pendingReturns.erase(pendingReturns.begin());
}
