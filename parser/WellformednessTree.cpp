// Shape of statement trees as the well-formedness rules see it.
#include "parser/WellformednessTree.h"

#include "ozm/Classification.h"
#include "ozm/StatementChildren.h"
#include "ozm/StatementWalk.h"
#include "ozm/Visit.g.h"

namespace language {

// Answers shape questions about statement trees in two ways: from a statement object through a
// visitor, or from its kind alone through a switch. The declarative answers of both must agree, so
// a new statement kind has to be placed in each. The remaining functions hand out borrowed
// pointers into the tree, which stay usable only while the tree lives.
bool isDeclarativeStatement(const ozm::BehaviourStatement& st) {
  return ozm::visit(
      st, ozm::Overloaded{
              [](const ozm::DeclarativeStatement auto&) { return true; },
              [](const ozm::SimpleStatement auto&) { return false; },
              [](const ozm::AnyOf<ozm::BehaviourStatement, ozm::CompoundStatement, ozm::IfStatement,
                                  ozm::NameStatement> auto&) { return false; },
          });
}

bool isDeclarativeKind(ozm::BehaviourStatementKind kind) {
  using K = ozm::BehaviourStatementKind;
  // There is no default label, so a compiler that checks enum switches can point out a kind added
  // later; until it is listed, it ends in the false below.
  switch (kind) {
    case K::GuardedStatement:
    case K::OnEventStatement:
    case K::BlockingStatement:
      return true;
    case K::BehaviourStatement:
    case K::VariableDeclarationStatement:
    case K::CompoundStatement:
    case K::AssignmentStatement:
    case K::ActionStatement:
    case K::IfStatement:
    case K::FunctionCallStatement:
    case K::ReplyStatement:
    case K::ReturnStatement:
    case K::NameStatement:
      break;
  }
  return false;
}

// Not the negation of isDeclarativeKind: CompoundStatement, NameStatement and BehaviourStatement
// yield false from both, so a caller must test for the class it needs.
bool isImperativeKind(ozm::BehaviourStatementKind kind) {
  using K = ozm::BehaviourStatementKind;
  switch (kind) {
    case K::VariableDeclarationStatement:
    case K::AssignmentStatement:
    case K::ActionStatement:
    case K::IfStatement:
    case K::FunctionCallStatement:
    case K::ReplyStatement:
    case K::ReturnStatement:
      return true;
    case K::BehaviourStatement:
    case K::GuardedStatement:
    case K::CompoundStatement:
    case K::OnEventStatement:
    case K::BlockingStatement:
    case K::NameStatement:
      break;
  }
  return false;
}

const ozm::BehaviourStatement* tryGetInnerStatement(const ozm::BehaviourStatement& st) {
  using Inner = const ozm::BehaviourStatement*;
  return ozm::visit(
      st, ozm::Overloaded{
              [](const ozm::DeclarativeStatement auto& declarative) -> Inner {
                return &declarative.getStatement();
              },
              [](const ozm::SimpleStatement auto&) -> Inner { return nullptr; },
              [](const ozm::AnyOf<ozm::BehaviourStatement, ozm::CompoundStatement, ozm::IfStatement,
                                  ozm::NameStatement> auto&) -> Inner { return nullptr; },
          });
}

std::vector<const ozm::BehaviourStatement*> childStatements(const ozm::BehaviourStatement& st) {
  std::vector<const ozm::BehaviourStatement*> children;
  // A statement without children leaves the vector empty, so callers need no null test.
  ozm::addChildStatements(st, children);
  return children;
}

std::vector<const ozm::BehaviourStatement*> preorder(const ozm::BehaviourStatement& top) {
  std::vector<const ozm::BehaviourStatement*> order;
  // The callback appends each statement as it is reached, so a compound holding two actions gives
  // three entries, the compound first.
  ozm::walkStatements(top, [&order](const ozm::BehaviourStatement& st) { order.push_back(&st); });
  return order;
}

}  // namespace language
