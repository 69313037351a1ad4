// Scope and statement bookkeeping of the program counter.
#include "interpreter/Program.h"

#include <stdexcept>

#include "ozm/Classification.h"

namespace {

bool isFunctionCall(const ozm::Expression* expr) {
  return om::TryCast<ozm::FunctionCallExpression>(expr) != nullptr;
}

}  // namespace

// An owner without a parent, or whose parent is not a behaviour, is not the main program, so a
// compound nested in another compound only sets the compound flag.
ProgramScope::ProgramScope(const ozm::BehaviourStatement& owner) : owner(&owner) {
  const om::Object* parent = owner.tryGetParent();
  mainProgram = parent != nullptr && om::TryCast<ozm::Behaviour>(parent) != nullptr;
  compound = owner.asCompoundStatement() != nullptr;
}

// Worked out from the owner at each call, not stored like the other two flags; a call statement
// answers before the assigned value is looked at.
bool ProgramScope::IsFunction() const {
  if (owner->asFunctionCallStatement() != nullptr) return true;
  return isFunctionCall(ozm::tryGetAssignedValue(*owner));
}

Program::Program(const ozm::ModelDeclaration& model) {
  const ozm::Behaviour* behaviour = model.tryGetBehaviour();
  // With no scope open, PushStatement, CloseScope and MainProgramReturn throw, while the queries
  // answer null, false or depleted.
  if (behaviour == nullptr) return;
  const ozm::CompoundStatement& top = behaviour->getStatement();
  // The scope must be open first, since PushStatement throws without one. The top statement is
  // then both the scope's owner and the first statement it has to run.
  OpenScope(top);
  PushStatement(top);
}

// The new scope holds no statements, so it counts as depleted until one is pushed. Growing the
// vector may move the scopes, so a pointer from CurrentScope does not survive this call.
void Program::OpenScope(const ozm::BehaviourStatement& owner) {
  scopes.emplace_back(owner);
}

// Both checks come before the pop, so a refused call leaves the stack as it was. Statements still
// waiting in a closed scope are dropped with it.
void Program::CloseScope() {
  if (scopes.empty()) throw std::runtime_error("Fout!");
  if (scopes.back().IsMainProgram()) {
    throw std::runtime_error("Main program scope should not be closed.");
  }
  scopes.pop_back();
}

const ozm::BehaviourStatement* Program::GetScopeOwner() const {
  return scopes.empty() ? nullptr : scopes.back().owner;
}

// Last in, first out: a sequence A, B must be pushed as B, then A, for PopNextStatement to give A
// first. Only the address is kept, so the statement must outlive its entry.
void Program::PushStatement(const ozm::BehaviourStatement& st) {
  if (scopes.empty()) throw std::runtime_error("Cannot push statement when no program.");
  scopes.back().statements.push_back(&st);
}

// Null means either that no scope is open or that the current one is empty; the empty scope stays
// open until CloseScope is called.
const ozm::BehaviourStatement* Program::PopNextStatement() {
  if (IsCurrentScopeDepleted()) return nullptr;
  const ozm::BehaviourStatement* top = scopes.back().statements.back();
  scopes.back().statements.pop_back();
  return top;
}

const ozm::BehaviourStatement* Program::TopStatement() const {
  return IsCurrentScopeDepleted() ? nullptr : scopes.back().statements.back();
}

bool Program::IsCurrentScopeDepleted() const {
  return scopes.empty() || scopes.back().statements.empty();
}

void Program::MainProgramReturn() {
  // This is the owner of the innermost scope, whichever that is, so inner scopes have to be closed
  // before the call.
  const ozm::BehaviourStatement* owner = GetScopeOwner();
  if (owner == nullptr) throw std::runtime_error("Cannot push statement when no program.");
  PushStatement(*owner);
}

bool Program::IsMainProgramScope() const {
  return !scopes.empty() && scopes.back().IsMainProgram();
}
bool Program::IsFunctionScope() const {
  return !scopes.empty() && scopes.back().IsFunction();
}
bool Program::IsCompoundScope() const {
  return !scopes.empty() && scopes.back().IsCompound();
}
