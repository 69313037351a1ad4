// The pre-order of a statement tree, read with one stack of its own.
#include "parser/StatementOrder.h"

#include <algorithm>

#include "ozm/StatementChildren.h"

namespace language {

void StatementOrder::read(const ozm::BehaviourStatement& top) {
  begin();
  // Each statement waits with its parent's position; the top has none.
  m_Pending.assign(1, {&top, 0});
  while (!m_Pending.empty()) {
    const auto [statement, parent] = m_Pending.back();
    m_Pending.pop_back();
    const std::size_t position = add(*statement, ozm::kindOf(*statement), parent);
    m_Children.clear();
    ozm::addChildStatements(*statement, m_Children);
    for (auto child = m_Children.rbegin(); child != m_Children.rend(); ++child)
      m_Pending.push_back({*child, position});
  }
  settleEnds();
}

void StatementOrder::begin() {
  m_View = View{};
  m_Statements.clear();
  m_Kinds.clear();
  m_Ends.clear();
  m_Parents.clear();
}

void StatementOrder::finish() {
  settleEnds();
}

// A subtree ends after its last statement: settled from the back, every statement's end is final
// before its parent takes it.
void StatementOrder::settleEnds() {
  m_Ends.resize(m_Statements.size());
  for (std::size_t position = m_Statements.size(); position-- > 0;) {
    m_Ends[position] = std::max(m_Ends[position], position + 1);
    if (position > 0)
      m_Ends[m_Parents[position]] = std::max(m_Ends[m_Parents[position]], m_Ends[position]);
  }
  m_View = View{m_Statements.data(), m_Kinds.data(), m_Ends.data(), m_Statements.size()};
}

}  // namespace language
