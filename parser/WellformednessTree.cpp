// Shape of statement trees as the well-formedness rules see it.
#include "parser/WellformednessTree.h"

namespace language {

bool isImperativeStatement(const ozm::BehaviourStatement& st) {
  return st.asActionStatement() || st.asAssignmentStatement() ||
         st.asVariableDeclarationStatement() || st.asIfStatement() ||
         st.asFunctionCallStatement() || st.asReplyStatement() || st.asReturnStatement();
}

bool isDeclarativeStatement(const ozm::BehaviourStatement& st) {
  return st.asGuardedStatement() || st.asOnEventStatement() || st.asBlockingStatement();
}

const ozm::BehaviourStatement* tryGetInnerStatement(const ozm::BehaviourStatement& st) {
  if (const ozm::GuardedStatement* guarded = st.asGuardedStatement()) return &guarded->getStatement();
  if (const ozm::OnEventStatement* onEvent = st.asOnEventStatement()) return &onEvent->getStatement();
  if (const ozm::BlockingStatement* blocking = st.asBlockingStatement()) {
    return &blocking->getStatement();
  }
  return nullptr;
}

std::vector<const ozm::BehaviourStatement*> childStatements(const ozm::BehaviourStatement& st) {
  if (const ozm::BehaviourStatement* inner = tryGetInnerStatement(st)) return {inner};
  if (const ozm::CompoundStatement* compound = st.asCompoundStatement()) {
    const ozm::ConstBehaviourStatementVec statements = compound->getStatements();
    return {statements.begin(), statements.end()};
  }
  if (const ozm::IfStatement* ifSt = st.asIfStatement()) {
    std::vector<const ozm::BehaviourStatement*> branches{&ifSt->getThenStatement()};
    if (const ozm::BehaviourStatement* elseSt = ifSt->tryGetElseStatement()) {
      branches.push_back(elseSt);
    }
    return branches;
  }
  return {};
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
