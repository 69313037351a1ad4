// The pre-order of a statement tree, read in one walk.
#include "parser/StatementOrder.h"

#include "ozm/StatementWalk.h"

namespace language {

void StatementOrder::read(const ozm::BehaviourStatement& top) {
  m_Statements.clear();
  m_Ends.clear();
  m_Open.clear();
  auto enter = [this](const ozm::BehaviourStatement& st) {
    m_Open.push_back(m_Statements.size());
    m_Statements.push_back(&st);
    m_Ends.push_back(0);
  };
  auto leave = [this](const ozm::BehaviourStatement&) {
    m_Ends[m_Open.back()] = m_Statements.size();
    m_Open.pop_back();
  };
  ozm::walkStatements(top, enter, leave);
}

}  // namespace language
