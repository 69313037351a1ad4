// The statement trees of a model's behaviours and functions in the pre-order that the resolver
// meets them in: the passes after it read these instead of walking the model again.
#pragma once

#include <unordered_map>

#include "objectmodel/OID.h"
#include "parser/StatementOrder.h"

namespace language {

/// Each order is kept under the identity of its top statement, as it stands after the rewrites.
/// An order holds while its tree keeps its shape: whoever changes a tree's shape forgets it.
class StatementOrders {
 public:
  void keep(const StatementOrder& order) {
    m_Orders.insert_or_assign(order.at(0).getOid(), order.withoutRoom());
  }
  /// The order of the tree below `top`, or null when none was kept.
  const StatementOrder* find(OID top) const {
    const auto found = m_Orders.find(top);
    return found == m_Orders.end() ? nullptr : &found->second;
  }
  void forget(OID top) { m_Orders.erase(top); }

 private:
  std::unordered_map<OID, StatementOrder> m_Orders;
};

}  // namespace language
