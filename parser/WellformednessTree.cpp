// Shape of statement trees as the well-formedness rules see it.
#include "parser/WellformednessTree.h"

#include "ozm/Classification.h"
#include "ozm/StatementChildren.h"

namespace language {

bool isDeclarativeStatement(const ozm::BehaviourStatement& st) {
  return tryGetInnerStatement(st) != nullptr;
}

const ozm::BehaviourStatement* tryGetInnerStatement(const ozm::BehaviourStatement& st) {
  using K = ozm::BehaviourStatementKind;
  switch (ozm::kindOf(st)) {
    case K::GuardedStatement:
      return &static_cast<const ozm::GuardedStatement&>(st).getStatement();
    case K::OnEventStatement:
      return &static_cast<const ozm::OnEventStatement&>(st).getStatement();
    case K::BlockingStatement:
      return &static_cast<const ozm::BlockingStatement&>(st).getStatement();
    case K::BehaviourStatement:
      OZM_SIMPLE_STATEMENT_CLASSES(OZM_BEHAVIOUR_STATEMENT_CASE)
    case K::CompoundStatement:
    case K::IfStatement:
    case K::NameStatement:
      return nullptr;
  }
  ozm::unreachableKind();
}

std::vector<const ozm::BehaviourStatement*> childStatements(const ozm::BehaviourStatement& st) {
  std::vector<const ozm::BehaviourStatement*> children;
  ozm::addChildStatements(st, children);
  return children;
}

std::vector<const ozm::BehaviourStatement*> preorder(const ozm::BehaviourStatement& top) {
  std::vector<const ozm::BehaviourStatement*> order;
  std::vector<const ozm::BehaviourStatement*> stack{&top};
  while (!stack.empty()) {
    const ozm::BehaviourStatement* st = stack.back();
    stack.pop_back();
    order.push_back(st);
    const std::vector<const ozm::BehaviourStatement*> children = childStatements(*st);
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
  return order;
}

}  // namespace language
