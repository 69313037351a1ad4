// The statement trees of a model's behaviours and functions in the pre-order that the resolver
// meets them in: the passes after it read these instead of walking the model again.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "objectmodel/OID.h"
#include "objectmodel/OidTable.h"
#include "parser/StatementOrder.h"

namespace language {

/// Each order is kept under the identity of its top statement, as it stands after the rewrites,
/// in lists shared by all of them: a tree of its own would cost its allocations. An order holds
/// while its tree keeps its shape: whoever changes a tree's shape forgets it.
class StatementOrders {
 public:
  /// Appends a finished order to the kept ones.
  void keep(const StatementOrder& order) {
    const std::size_t begin = m_Statements.size();
    const auto statements = order.statements();
    m_Statements.insert(m_Statements.end(), statements.begin(), statements.end());
    m_Kinds.insert(m_Kinds.end(), order.m_View.kinds, order.m_View.kinds + order.size());
    m_Ends.insert(m_Ends.end(), order.m_View.ends, order.m_View.ends + order.size());
    m_Ranges.assign(order.at(0).getOid(), Range{begin, order.size()});
  }
  /// The order of the tree below `top`, read from the kept lists until the next keep; nothing
  /// when none was kept.
  std::optional<StatementOrder> find(OID top) const {
    const Range* found = m_Ranges.find(top);
    if (found == nullptr) return std::nullopt;
    const auto [begin, size] = *found;
    return StatementOrder(StatementOrder::View{m_Statements.data() + begin, m_Kinds.data() + begin,
                                               m_Ends.data() + begin, size});
  }
  void forget(OID top) { m_Ranges.erase(top); }

 private:
  struct Range {
    std::size_t begin = 0;
    std::size_t size = 0;
  };

  std::vector<const ozm::BehaviourStatement*> m_Statements;
  std::vector<ozm::BehaviourStatementKind> m_Kinds;
  /// Each tree's ends count from its own top.
  std::vector<std::size_t> m_Ends;
  om::OidTable<Range> m_Ranges;
};

}  // namespace language
