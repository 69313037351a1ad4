// The pre-order of a statement tree, read in one walk.
#include "parser/StatementOrder.h"

#include "ozm/StatementWalk.h"

namespace language {

StatementOrder::StatementOrder(const ozm::BehaviourStatement& top) {
  // The positions of the statements entered and not yet left, innermost last.
  std::vector<std::size_t> open;
  auto enter = [&](const ozm::BehaviourStatement& st) {
    open.push_back(m_Statements.size());
    m_Statements.push_back(&st);
    m_Ends.push_back(0);
  };
  auto leave = [&](const ozm::BehaviourStatement&) {
    m_Ends[open.back()] = m_Statements.size();
    open.pop_back();
  };
  ozm::walkStatements(top, enter, leave);
}

}  // namespace language
