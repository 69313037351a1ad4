// Classification of statements, variables and events by class and by written or declared name.
#include "ozm/Classification.h"

#include <utility>

#include "ozm/Lists.h"
#include "ozm/Visit.g.h"

namespace ozm {

namespace {

// Null goes straight through: a missing expression and one that is no action both give null, so
// tryGetActionEventInstance can pass in the result of tryGetAssignedValue unchecked.
const EventInstance* eventOfAction(const Expression* expression) {
  const ActionExpression* action = expression ? expression->asActionExpression() : nullptr;
  return action ? &action->getEvent() : nullptr;
}

// A statement of a compound with one level of blocking unwrapped: a blocking guarded
// statement is still an alternative.
const BehaviourStatement& unwrapBlocking(const BehaviourStatement& statement) {
  // Only the outer blocking comes off. A blocking inside a blocking is returned as a blocking,
  // which IsDeclarative then counts neither as an alternative nor as a compound.
  const BlockingStatement* blocking = statement.asBlockingStatement();
  return blocking ? blocking->getStatement() : statement;
}

// What an assignment or a variable declaration statement says of its variable; null for every
// other statement.
template <class OfAssignment, class OfDeclaration>
auto ofAssigningStatement(const BehaviourStatement& st, OfAssignment ofAssignment,
                          OfDeclaration ofDeclaration)
    -> decltype(ofAssignment(std::declval<const AssignmentStatement&>())) {
  using Result = decltype(ofAssignment(std::declval<const AssignmentStatement&>()));
  return visit(
      st,
      Overloaded{
          ofAssignment, ofDeclaration,
          [](const AnyOf<BehaviourStatement, CompoundStatement, IfStatement, ActionStatement,
                         FunctionCallStatement, ReplyStatement, ReturnStatement, NameStatement,
                         GuardedStatement, OnEventStatement, BlockingStatement> auto&) -> Result {
            // The lambda needs its explicit return type. Without it this branch would yield
            // std::nullptr_t instead of the pointer type that ofAssignment returns.
            return nullptr;
          }});
}

}  // namespace

// Judged by the declared name alone; neither the direction nor the owning interface is looked at.
bool IsBuiltin(const EventDeclaration& e) {
  const std::string& name = e.getName();
  return name == "illegal" || name == "optional" || name == "inevitable";
}

// The check for a declaration comes first, so getDeclaration is reached only on a resolved
// reference. The written name is not consulted.
bool IsBuiltin(const EventReference& reference) {
  return reference.hasDeclaration() && IsBuiltin(reference.getDeclaration());
}

bool IsBuiltin(const EventInstance& e) {
  return IsBuiltin(e.getEvent());
}

bool IsBuiltin(const OnEventStatement& oes) {
  return TryGetBuiltinEventInstance(oes) != nullptr;
}

// The first built-in trigger in stored order wins. Triggers whose event is unresolved are passed
// over, and a handler without triggers gives null.
const EventInstance* TryGetBuiltinEventInstance(const OnEventStatement& oes) {
  for (const EventInstance* trigger : triggersOf(oes)) {
    if (IsBuiltin(*trigger)) return trigger;
  }
  return nullptr;
}

// The comparison is exact: "p.e" does not find a trigger written "e". With several equal triggers
// the first is returned.
const EventInstance* TryGetEventInstance(const OnEventStatement& oes,
                                         const std::string& portEventName) {
  for (const EventInstance* trigger : triggersOf(oes)) {
    if (trigger->getName() == portEventName) return trigger;
  }
  return nullptr;
}

ConstOnEventStatementVec FindOnEventStatementsByName(ConstOnEventStatementVec statements,
                                                     std::string name) {
  ConstOnEventStatementVec result;
  for (const OnEventStatement* statement : statements) {
    for (const EventInstance* trigger : triggersOf(*statement)) {
      // There is no break after a match, so a handler with the triggers a, b, a is listed twice
      // for "a".
      if (trigger->getName() == name) result.push_back(statement);
    }
  }
  return result;
}

// Equality is by declaration, not by name: "p.e" and "q.e" differ even when both ports share the
// interface that declares e. An unresolved instance is not even equal to itself.
// TryGetEventInstanceKey has to follow the same rules, so change both together.
bool IsEqual(const EventInstance& i1, const EventInstance& i2) {
  const EventReference& e1 = i1.getEvent();
  const EventReference& e2 = i2.getEvent();
  if (!e1.hasDeclaration() || !e2.hasDeclaration()) return false;
  if (e1.getDeclaration().getOid() != e2.getDeclaration().getOid()) return false;
  // Past this check either both instances have a port or neither has, so testing i1 alone is
  // enough below.
  if (i1.hasPort() != i2.hasPort()) return false;
  if (!i1.hasPort()) return true;
  const PortReference& p1 = i1.getPort();
  const PortReference& p2 = i2.getPort();
  if (!p1.hasDeclaration() || !p2.hasDeclaration()) return false;
  return p1.getDeclaration().getOid() == p2.getDeclaration().getOid();
}

// The key is empty exactly where IsEqual fails on an unresolved reference. With event declaration
// 7 and port declaration 12, "e" gives (7, false, NULL_OID) and "p.e" gives (7, true, 12).
std::optional<EventInstanceKey> TryGetEventInstanceKey(const EventInstance& instance) {
  const EventReference& event = instance.getEvent();
  if (!event.hasDeclaration()) return std::nullopt;
  if (!instance.hasPort()) return EventInstanceKey{event.getDeclarationOid(), false, NULL_OID};
  const PortReference& port = instance.getPort();
  if (!port.hasDeclaration()) return std::nullopt;
  return EventInstanceKey{event.getDeclarationOid(), true, port.getDeclarationOid()};
}

bool IsBool(const TypeDeclaration& type) {
  return type.getName() == "bool";
}

// The type reference is followed without a check, so it must be resolved before this or
// IsStateVariable is called.
bool IsDataVariable(const VariableDeclaration& vd) {
  return vd.getType().getDeclaration().asDataTypeDeclaration() != nullptr;
}

bool IsStateVariable(const VariableDeclaration& vd) {
  return !IsDataVariable(vd);
}

// Only an action statement counts. An assignment whose value is the action "illegal" gives false.
bool IsIllegal(const BehaviourStatement& statement) {
  const ActionStatement* action = statement.asActionStatement();
  return action && action->getExpression().getEvent().getName() == "illegal";
}

bool IsImperative(const BehaviourStatement& statement) {
  return visit(
      statement,
      Overloaded{[](const SimpleStatement auto&) { return true; },
                 [](const IfStatement&) { return true; },
                 [](const DeclarativeStatement auto&) { return false; },
                 [](const AnyOf<BehaviourStatement, CompoundStatement, NameStatement> auto&) {
                   // A nested compound is not imperative by itself, whatever it contains. False
                   // here therefore does not imply declarative; for compounds that question goes
                   // to IsDeclarative.
                   return false;
                 }});
}

// Only the first nested compound decides; followed in a loop because nesting depth comes
// from the model text.
bool IsDeclarative(const CompoundStatement& st) {
  const CompoundStatement* current = &st;
  while (current != nullptr) {
    const CompoundStatement* firstCompound = nullptr;
    for (const BehaviourStatement* statement : statementsOf(*current)) {
      const BehaviourStatement& alternative = unwrapBlocking(*statement);
      // An alternative anywhere on this level settles the answer, even after a nested compound: {
      // { a; } [g] b; } is declarative without a look into the inner braces.
      if (alternative.asGuardedStatement() || alternative.asOnEventStatement()) return true;
      // A blocking around a compound has been unwrapped by now, so that compound can be the one to
      // follow.
      if (firstCompound == nullptr) firstCompound = alternative.asCompoundStatement();
    }
    // In { { [g] a; } } the first round finds only the inner compound and the second finds the
    // guard, giving true. An empty compound, or one of plain steps, leaves null here and ends the
    // loop with false.
    current = firstCompound;
  }
  return false;
}

const Expression* tryGetAssignedValue(const BehaviourStatement& st) {
  return ofAssigningStatement(
      st, [](const AssignmentStatement& a) { return a.tryGetValue(); },
      [](const VariableDeclarationStatement& d) { return d.getVariable().tryGetInitialValue(); });
}

const VariableDeclaration* tryGetAssignedVariable(const BehaviourStatement& st) {
  return ofAssigningStatement(
      st, [](const AssignmentStatement& a) { return &a.getVariable().getDeclaration(); },
      [](const VariableDeclarationStatement& d) { return &d.getVariable(); });
}

// Both "p.e;" and "x = p.e;" give the instance p.e, the first directly and the second through the
// assigned value. "x = y;" gives null, since its value is no action.
const EventInstance* tryGetActionEventInstance(const BehaviourStatement& st) {
  if (const auto* action = st.asActionStatement()) return &action->getExpression().getEvent();
  return eventOfAction(tryGetAssignedValue(st));
}

}  // namespace ozm
