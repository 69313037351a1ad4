// A statement tree read once into pre-order, with the end of every statement's subtree: the
// checks that walk one tree many times walk this instead, and ask the model for no children.
#pragma once

#include <boost/container/small_vector.hpp>
#include <cstddef>
#include <utility>
#include <vector>

#include "ozm/AllClasses.g.h"
#include "ozm/TreeWalk.h"

namespace language {

/// Positions are pre-order indices: a statement comes before its children, which come in the
/// order of ozm::addChildStatements, each subtree finished before the next. Valid while the
/// tree keeps its shape; properties may change.
class StatementOrder {
 public:
  StatementOrder() = default;
  explicit StatementOrder(const ozm::BehaviourStatement& top) { read(top); }

  /// Forgets the tree read before and reads this one, in the room the earlier ones left.
  void read(const ozm::BehaviourStatement& top);

  std::size_t size() const { return m_Statements.size(); }
  const ozm::BehaviourStatement& at(std::size_t position) const { return *m_Statements[position]; }
  const std::vector<const ozm::BehaviourStatement*>& statements() const { return m_Statements; }
  /// One past the last statement of the subtree at `position`.
  std::size_t subtreeEnd(std::size_t position) const { return m_Ends[position]; }

  /// Calls visit(position) for each child of `parent`, in order.
  template <class Visit>
  void forEachChild(std::size_t parent, Visit visit) const {
    for (std::size_t child = parent + 1; child < m_Ends[parent]; child = m_Ends[child])
      visit(child);
  }

  /// The walk of ozm::walkStatements from the top: pre(statement) answers Into, Skip (the
  /// statement's children) or Stop (the whole walk). Answers whether a hook stopped the walk.
  template <class Pre>
  bool walk(Pre pre) const {
    for (std::size_t position = 0; position < size();) {
      const ozm::Walk next = pre(at(position));
      if (next == ozm::Walk::Stop) return true;
      position = next == ozm::Walk::Skip ? m_Ends[position] : position + 1;
    }
    return false;
  }

  /// The walk of ozm::walkStatementsWith: pre(statement, context&) may change the context that
  /// the statement's children start from; the top starts from `context`.
  template <class Context, class Pre>
  bool walkWith(Context context, Pre pre) const {
    // The contexts of the statements whose children are under way, innermost last.
    boost::container::small_vector<std::pair<std::size_t, Context>, 16> open;
    for (std::size_t position = 0; position < size();) {
      while (!open.empty() && position >= open.back().first) open.pop_back();
      Context current = open.empty() ? context : open.back().second;
      const ozm::Walk next = pre(at(position), current);
      if (next == ozm::Walk::Stop) return true;
      if (next == ozm::Walk::Skip) {
        position = m_Ends[position];
        continue;
      }
      if (m_Ends[position] > position + 1) open.emplace_back(m_Ends[position], std::move(current));
      ++position;
    }
    return false;
  }

 private:
  std::vector<const ozm::BehaviourStatement*> m_Statements;
  std::vector<std::size_t> m_Ends;
  /// The positions of the statements entered and not yet left while reading, innermost last.
  std::vector<std::size_t> m_Open;
};

}  // namespace language
