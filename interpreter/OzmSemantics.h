// Classification of behaviour statements as actions: sends of out-events, calls that wait for
// a return, and calls on internal ports.
#pragma once

#include "ozm/AllClasses.g.h"

namespace OzmSemantics {

/// An action statement, or an action used as an assigned or initial value.
bool IsAction(const ozm::BehaviourStatement& st);
/// An action statement on an out-event other than "illegal".
bool IsEventSendAction(const ozm::BehaviourStatement& st);
bool IsEventCallAction(const ozm::BehaviourStatement& st);
bool IsInternalAction(const ozm::BehaviourStatement& st);

}  // namespace OzmSemantics
