// Shape of statement trees as the well-formedness rules see it: declarative statements and
// child statements, for walks that keep their own stack instead of the native one. Imperative
// statements are the metamodel's own classification, ozm::IsImperative.
#pragma once

#include <vector>

#include "ozm/AllClasses.g.h"
#include "ozm/Kinds.g.h"

namespace language {

/// Guarded, on-event and blocking statements.
bool isDeclarativeStatement(const ozm::BehaviourStatement& st);
/// The two classifications for a statement of that kind, as walks over a StatementOrder know it.
bool isDeclarativeKind(ozm::BehaviourStatementKind kind);
/// As ozm::IsImperative: simple and if statements.
bool isImperativeKind(ozm::BehaviourStatementKind kind);
/// The statement that a guarded, on-event or blocking statement holds; null for other kinds.
const ozm::BehaviourStatement* tryGetInnerStatement(const ozm::BehaviourStatement& st);
/// The direct child statements in order: an inner statement, a compound's list, or the
/// then and else branches.
std::vector<const ozm::BehaviourStatement*> childStatements(const ozm::BehaviourStatement& st);
/// The whole tree in pre-order.
std::vector<const ozm::BehaviourStatement*> preorder(const ozm::BehaviourStatement& top);

}  // namespace language
