// The action predicates over behaviour statements.
#include "interpreter/OzmSemantics.h"

#include "ozm/BuiltinContent.h"
#include "ozm/Classification.h"

namespace OzmSemantics {

namespace {

// Sorts statements by the event they act on. This helper sees plain action statements only, so an
// action used as a value can satisfy IsAction but is never a send or an internal action.
const ozm::EventInstance* actionStatementEvent(const ozm::BehaviourStatement& st) {
  const ozm::ActionStatement* action = st.asActionStatement();
  return action != nullptr ? &action->getExpression().getEvent() : nullptr;
}

}  // namespace

bool IsAction(const ozm::BehaviourStatement& st) {
  return ozm::tryGetActionEventInstance(st) != nullptr;
}

bool IsEventSendAction(const ozm::BehaviourStatement& st) {
  const ozm::EventInstance* ei = actionStatementEvent(st);
  if (ei == nullptr) return false;
  const ozm::EventDeclaration* event = ei->getEvent().tryGetDeclaration();
  return event != nullptr && event->getDirection() == ozm::edirOut && !ozm::IsIllegal(*ei);
}

bool IsEventCallAction(const ozm::BehaviourStatement& st) {
  // Whatever is an action but no send counts as a call, including every action used as a value.
  return IsAction(st) && !IsEventSendAction(st);
}

bool IsInternalAction(const ozm::BehaviourStatement& st) {
  const ozm::EventInstance* ei = actionStatementEvent(st);
  if (ei == nullptr || !ei->hasPort()) return false;
  const ozm::PortDeclaration* port = ei->getPort().tryGetDeclaration();
  // The last test keeps sends of out-events on an internal port from counting.
  return port != nullptr && port->asInternalDeclaration() != nullptr && IsEventCallAction(st);
}

}  // namespace OzmSemantics
