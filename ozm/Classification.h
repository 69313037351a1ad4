// Classification of statements, variables and events that the interpreter and the semantic
// passes branch on: built-in events, imperative or declarative statements, data variables.
#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "ozm/AllClasses.g.h"

namespace ozm {

/// "illegal", "optional" and "inevitable" are the modelling events; they are silent steps.
bool IsBuiltin(const EventDeclaration& e);
/// An unresolved reference is never built-in.
bool IsBuiltin(const EventReference& reference);
bool IsBuiltin(const EventInstance& e);
/// True when some trigger of the handler is a built-in event.
bool IsBuiltin(const OnEventStatement& oes);

const EventInstance* TryGetBuiltinEventInstance(const OnEventStatement& oes);
/// Compares the trigger's written name ("port.event" or "event"); works before resolution.
const EventInstance* TryGetEventInstance(const OnEventStatement& oes,
                                         const std::string& portEventName);
/// Each handler once for every trigger written as `name`.
ConstOnEventStatementVec FindOnEventStatementsByName(ConstOnEventStatementVec statements,
                                                     std::string name);

/// Same event declaration on the same port (or both without port); false when unresolved.
bool IsEqual(const EventInstance& i1, const EventInstance& i2);
/// What IsEqual compares: the event's declaration, whether there is a port, and the port's
/// declaration (NULL_OID without port).
using EventInstanceKey = std::tuple<OID, bool, OID>;
/// Two instances are IsEqual exactly when both have a key and the keys are equal; an instance
/// with an unresolved reference has none.
std::optional<EventInstanceKey> TryGetEventInstanceKey(const EventInstance& instance);

bool IsBool(const TypeDeclaration& type);
/// A variable of an extern data type; its values are not part of the state.
bool IsDataVariable(const VariableDeclaration& vd);
bool IsStateVariable(const VariableDeclaration& vd);

/// An action written as "illegal", judged by the written name alone.
bool IsIllegal(const BehaviourStatement& statement);
bool IsImperative(const BehaviourStatement& statement);
/// A compound whose statements are alternatives (guards or handlers) rather than a sequence.
bool IsDeclarative(const CompoundStatement& st);
/// The value that an assignment or a variable declaration statement gives its variable; null
/// for every other statement and for a declaration without initial value.
const Expression* tryGetAssignedValue(const BehaviourStatement& st);
/// The variable that an assignment or a variable declaration statement assigns; null for every
/// other statement. An assignment's reference must be resolved.
const VariableDeclaration* tryGetAssignedVariable(const BehaviourStatement& st);
/// The event instance of an action statement, or of an action used as a value.
const EventInstance* tryGetActionEventInstance(const BehaviourStatement& st);

}  // namespace ozm
