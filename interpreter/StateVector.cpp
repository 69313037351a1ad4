// Frames, declarations, range checks, guards, the livelock order and rendering of the
// variables of one interpreter state.
#include "interpreter/StateVector.h"

#include <cassert>
#include <stdexcept>

#include "interpreter/ExpressionEvaluator.h"
#include "objectmodel/AsIs.h"
#include "ozm/Classification.h"

StateVector::StateVector(std::shared_ptr<const ModelInstance> instance)
    : instance(std::move(instance)) {
  const ozm::Behaviour* behaviour = this->instance->getModel().tryGetBehaviour();
  if (behaviour == nullptr) return;
  OpenContext(behaviour->getStatement());
  for (const ozm::VariableDeclaration* decl : behaviour->getVariables()) {
    if (!ozm::IsStateVariable(*decl)) continue;
    const ozm::Expression* initial = decl->tryGetInitialValue();
    // The later declaration with range check reads these values, so order matters.
    UniqueValue value = initial != nullptr ? EvaluateExpression(*initial) : nullptr;
    variables.back().map[decl->getOid()] = std::move(value);
  }
}

StateVector::StateVector(const StateVector& other)
    : instance(other.instance), eventQueue(other.eventQueue) {
  for (const VariableFrame& frame : other.variables) {
    VariableFrame& copy = variables.emplace_back(frame.st);
    for (const auto& [oid, value] : frame.map) {
      copy.map.emplace(oid, value != nullptr ? value->clone() : nullptr);
    }
  }
}

StateVector& StateVector::operator=(const StateVector& other) {
  StateVector copy(other);
  swap(copy);
  return *this;
}

StateVector::~StateVector() = default;

void StateVector::swap(StateVector& other) noexcept {
  std::swap(instance, other.instance);
  variables.swap(other.variables);
  eventQueue.swap(other.eventQueue);
}

void StateVector::OpenContext(const ozm::CompoundStatement& st) {
  variables.emplace_front(st);
}

void StateVector::CloseContext() {
  assert(variables.size() > 1 && "the behaviour's top frame is never closed");
  variables.pop_front();
}

const StateVariableValue* StateVector::getValue(OID oid) const {
  for (const VariableFrame& frame : variables) {
    auto it = frame.map.find(oid);
    if (it != frame.map.end()) return it->second.get();
  }
  return nullptr;
}

bool StateVector::hasValue(OID oid) const {
  return getValue(oid) != nullptr;
}

void StateVector::setValue(OID oid, UniqueValue value) {
  for (VariableFrame& frame : variables) {
    auto it = frame.map.find(oid);
    if (it != frame.map.end()) {
      it->second = std::move(value);
      return;
    }
  }
}

void StateVector::DeclareStateVariable(const ozm::VariableDeclaration& decl,
                                       const StateVariableValue& value) {
  if (!ozm::IsStateVariable(decl)) return;
  assert(!variables.empty());
  variables.front().map[decl.getOid()] = value.clone();
  checkRange(decl);
}

void StateVector::DeclareStateVariable(const ozm::VariableDeclaration& decl) {
  if (!ozm::IsStateVariable(decl)) return;
  assert(!variables.empty());
  variables.front().map[decl.getOid()] = nullptr;
}

void StateVector::AssignStateVariable(const ozm::VariableDeclaration& decl,
                                      const StateVariableValue& value) {
  if (!ozm::IsStateVariable(decl)) return;
  setValue(decl.getOid(), value.clone());
  checkRange(decl);
}

void StateVector::AssignStateVariable(const ozm::VariableDeclaration& decl,
                                      const ozm::Expression& expr) {
  if (!ozm::IsStateVariable(decl)) return;
  setValue(decl.getOid(), EvaluateExpression(expr));
  checkRange(decl);
}

bool StateVector::IsValid(const ozm::VariableDeclaration& decl) const {
  if (ozm::IsDataVariable(decl)) return true;
  const StateVariableValue* value = getValue(decl.getOid());
  return value != nullptr && value->isTypeMatch(&decl.getType().getDeclaration());
}

void StateVector::checkRange(const ozm::VariableDeclaration& decl) const {
  if (!IsValid(decl)) throw std::out_of_range("Range error for variable " + decl.getName());
}

UniqueValue StateVector::EvaluateExpression(const ozm::Expression& expr) const {
  return ExpressionEvaluator(*this).evaluate(expr);
}

bool StateVector::BoolExpressionValue(const ozm::Expression& expr) const {
  return ExpressionEvaluator::isTrue(EvaluateExpression(expr).get());
}

ozm::ConstGuardedStatementVec StateVector::passableGuardedStatements(
    ozm::ConstBehaviourStatementVec statements) const {
  ozm::ConstGuardedStatementVec guarded = statements.asGuardedStatement();
  ozm::ConstGuardedStatementVec passable;
  for (const ozm::GuardedStatement* gs : guarded) {
    const auto* guard = om::TryCast<ozm::ExpressionGuard>(gs->tryGetGuard());
    if (guard != nullptr && BoolExpressionValue(guard->getExpression())) passable.push_back(gs);
  }
  if (!passable.empty()) return passable;
  for (const ozm::GuardedStatement* gs : guarded) {
    if (om::TryCast<ozm::OtherwiseGuard>(gs->tryGetGuard()) != nullptr) {
      passable.push_back(gs);
    }
  }
  return passable;
}

namespace {

/// One item of the guard walk: a statement still to expand, or a guard to list.
struct GuardWork {
  const ozm::BehaviourStatement* statement;
  const ozm::Guard* guard;
};

std::vector<GuardWork> guardedItems(const StateVector& sv, const ozm::GuardedStatement& guarded) {
  const ozm::Guard* guard = guarded.tryGetGuard();
  if (om::TryCast<ozm::OtherwiseGuard>(guard) != nullptr) {
    return {{&guarded.getStatement(), nullptr}};
  }
  const auto* expressionGuard = om::TryCast<ozm::ExpressionGuard>(guard);
  if (expressionGuard != nullptr && sv.BoolExpressionValue(expressionGuard->getExpression())) {
    return {{&guarded.getStatement(), nullptr}, {nullptr, guard}};
  }
  return {};
}

std::vector<GuardWork> compoundItems(const StateVector& sv, const ozm::CompoundStatement& compound) {
  if (!ozm::IsDeclarative(compound)) return {};
  const ozm::ConstBehaviourStatementVec statements = compound.getStatements();
  const ozm::ConstGuardedStatementVec passable = sv.passableGuardedStatements(statements);
  std::vector<GuardWork> items;
  for (const ozm::GuardedStatement* gs : passable) items.push_back({nullptr, gs->tryGetGuard()});
  for (const ozm::GuardedStatement* gs : passable) items.push_back({&gs->getStatement(), nullptr});
  for (const ozm::BehaviourStatement* other : statements) {
    if (other->asGuardedStatement() == nullptr) items.push_back({other, nullptr});
  }
  return items;
}

/// The items that one statement contributes, in listing order.
std::vector<GuardWork> expandForGuards(const StateVector& sv, const ozm::BehaviourStatement& st) {
  using K = ozm::BehaviourStatementKind;
  switch (ozm::kindOf(st)) {
    case K::BlockingStatement:
      return {{&static_cast<const ozm::BlockingStatement&>(st).getStatement(), nullptr}};
    case K::OnEventStatement:
      return {{&static_cast<const ozm::OnEventStatement&>(st).getStatement(), nullptr}};
    case K::GuardedStatement:
      return guardedItems(sv, static_cast<const ozm::GuardedStatement&>(st));
    case K::CompoundStatement:
      return compoundItems(sv, static_cast<const ozm::CompoundStatement&>(st));
    case K::BehaviourStatement:
    OZM_SIMPLE_STATEMENT_CLASSES(OZM_BEHAVIOUR_STATEMENT_CASE)
    case K::IfStatement:
    case K::NameStatement:
      return {};
  }
  ozm::unreachableKind();
}

}  // namespace

// Statement nesting comes from the model text, so the walk keeps its own stack; items are
// pushed in reverse so that they are taken in the order of the nested description.
std::vector<const ozm::Guard*> StateVector::ArmedGuards(const ozm::BehaviourStatement& st) const {
  std::vector<const ozm::Guard*> armed;
  std::vector<GuardWork> work{{&st, nullptr}};
  while (!work.empty()) {
    GuardWork item = work.back();
    work.pop_back();
    if (item.guard != nullptr) {
      armed.push_back(item.guard);
      continue;
    }
    std::vector<GuardWork> next = expandForGuards(*this, *item.statement);
    work.insert(work.end(), next.rbegin(), next.rend());
  }
  return armed;
}

std::vector<const ozm::Location*> StateVector::ArmedGuards() const {
  std::vector<const ozm::Location*> locations;
  const ozm::Behaviour* behaviour = instance->getModel().tryGetBehaviour();
  if (behaviour == nullptr) return locations;
  for (const ozm::Guard* guard : ArmedGuards(behaviour->getStatement())) {
    locations.push_back(guard);
  }
  return locations;
}

bool StateVector::IsEqualFrame(const VariableFrame& f1, const VariableFrame& f2) const {
  if (f1.st.getOid() != f2.st.getOid()) return false;
  for (const auto& [oid, value] : f1.map) {
    auto it = f2.map.find(oid);
    if (it == f2.map.end()) return false;
    const UniqueValue& theirs = it->second;
    if ((value == nullptr) != (theirs == nullptr)) return false;
    if (value != nullptr && *value != *theirs) return false;
  }
  return true;
}

bool StateVector::operator<=(const StateVector& other) const {
  if (&other == this) return true;
  const std::size_t n = variables.size();
  const std::size_t m = other.variables.size();
  if (m < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (!IsEqualFrame(variables[i], other.variables[m - n + i])) return false;
  }
  if (2 * n < m) return false;
  for (std::size_t i = 0; i < m - n; ++i) {
    if (!IsEqualFrame(variables[i], other.variables[i])) return false;
  }
  return true;
}

VarValPairVec StateVector::ToVarValPairVec() const {
  VarValPairVec pairs;
  if (hasQueue()) {
    std::string entries;
    for (std::size_t i = 0; i < eventQueue.size(); ++i) {
      entries += (i == 0 ? "" : ", ") + eventQueue[i];
    }
    pairs.emplace_back(getQueueName(), entries);
  }
  const om::ObjectModel& owner = getOwner();
  for (const VariableFrame& frame : variables) {
    for (const auto& [oid, value] : frame.map) {
      const auto& decl = om::AsType<ozm::VariableDeclaration>(owner.find(oid));
      pairs.emplace_back(decl.getName(), value != nullptr ? value->str() : "undefined");
    }
  }
  return pairs;
}

bool StateVector::hasQueue() const {
  return instance->isComponent() || instance->isExternalPort();
}

std::string StateVector::getQueueName() const {
  if (instance->isComponent()) return "receive.queue";
  if (instance->isExternalPort()) return "external.delay";
  return "no.queue";
}

void StateVector::dequeue() {
  assert(!eventQueue.empty() && "dequeue from an empty queue");
  eventQueue.pop_front();
}

std::string StateVector::getQueueFront() const {
  return hasQueue() && isQueued() ? eventQueue.front() : std::string();
}
