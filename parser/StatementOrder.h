// A statement tree read once into pre-order, with the end of every statement's subtree: the
// checks that walk one tree many times walk this instead, and ask the model for no children.
#pragma once

#include <boost/container/small_vector.hpp>
#include <cstddef>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "ozm/AllClasses.g.h"
#include "ozm/Kinds.g.h"
#include "ozm/TreeWalk.h"

namespace language {

/// Positions are pre-order indices: a statement comes before its children, which come in the
/// order of ozm::addChildStatements, each subtree finished before the next. Valid while the
/// tree keeps its shape; properties may change.
class StatementOrder {
 public:
  StatementOrder() = default;
  explicit StatementOrder(const ozm::BehaviourStatement& top) { read(top); }
  // An order reads its own lists or those of the StatementOrders that kept it. Moved, its own
  // lists keep their place; a copy would read the original's.
  StatementOrder(StatementOrder&&) noexcept = default;
  StatementOrder& operator=(StatementOrder&&) noexcept = default;
  StatementOrder(const StatementOrder&) = delete;
  StatementOrder& operator=(const StatementOrder&) = delete;

  /// Forgets the tree read before and reads this one, in the room the earlier ones left.
  void read(const ozm::BehaviourStatement& top);

  // The same order taken down by a walk of its own that meets the statements in pre-order:
  // begin, each statement with the position of its parent (any for the top), then finish.
  void begin();
  /// The statement's position.
  std::size_t add(const ozm::BehaviourStatement& statement, ozm::BehaviourStatementKind kind,
                  std::size_t parent) {
    m_Statements.push_back(&statement);
    m_Kinds.push_back(kind);
    m_Parents.push_back(parent);
    return m_Statements.size() - 1;
  }
  /// Settles the ends of the subtrees.
  void finish();

  std::size_t size() const { return m_View.size; }
  const ozm::BehaviourStatement& at(std::size_t position) const {
    return *m_View.statements[position];
  }
  /// The class of the statement at `position`, read with the tree.
  ozm::BehaviourStatementKind kind(std::size_t position) const { return m_View.kinds[position]; }
  std::span<const ozm::BehaviourStatement* const> statements() const {
    return {m_View.statements, m_View.size};
  }
  /// One past the last statement of the subtree at `position`.
  std::size_t subtreeEnd(std::size_t position) const { return m_View.ends[position]; }

  /// Calls visit(position) for each child of `parent`, in order.
  template <class Visit>
  void forEachChild(std::size_t parent, Visit visit) const {
    for (std::size_t child = parent + 1; child < subtreeEnd(parent); child = subtreeEnd(child))
      visit(child);
  }

  /// The walk of ozm::walkStatements from the top: pre(statement) answers Into, Skip (the
  /// statement's children) or Stop (the whole walk). Answers whether a hook stopped the walk.
  /// A hook may take the statement's kind after the statement, here and in walkWith.
  template <class Pre>
  bool walk(Pre pre) const {
    for (std::size_t position = 0; position < size();) {
      const ozm::Walk next = callAt(pre, position);
      if (next == ozm::Walk::Stop) return true;
      position = next == ozm::Walk::Skip ? subtreeEnd(position) : position + 1;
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
      const ozm::Walk next = callAt(pre, position, current);
      if (next == ozm::Walk::Stop) return true;
      if (next == ozm::Walk::Skip) {
        position = subtreeEnd(position);
        continue;
      }
      if (subtreeEnd(position) > position + 1)
        open.emplace_back(subtreeEnd(position), std::move(current));
      ++position;
    }
    return false;
  }

 private:
  /// Calls the hook with the statement at `position`, its kind if the hook takes one, and the
  /// context if the walk has one.
  template <class Hook, class... Context>
  ozm::Walk callAt(Hook& hook, std::size_t position, Context&... context) const {
    if constexpr (std::is_invocable_v<Hook&, const ozm::BehaviourStatement&,
                                      ozm::BehaviourStatementKind, Context&...>) {
      return hook(at(position), kind(position), context...);
    } else {
      return hook(at(position), context...);
    }
  }

  friend class StatementOrders;

  /// The lists an order reads.
  struct View {
    const ozm::BehaviourStatement* const* statements = nullptr;
    const ozm::BehaviourStatementKind* kinds = nullptr;
    const std::size_t* ends = nullptr;
    std::size_t size = 0;
  };
  explicit StatementOrder(const View& view) : m_View(view) {}

  /// Settles the ends and reads the order's own lists.
  void settleEnds();

  View m_View;
  std::vector<const ozm::BehaviourStatement*> m_Statements;
  std::vector<ozm::BehaviourStatementKind> m_Kinds;
  std::vector<std::size_t> m_Ends;
  // Room for reading, kept for the next tree.
  std::vector<std::pair<const ozm::BehaviourStatement*, std::size_t>> m_Pending;
  std::vector<std::size_t> m_Parents;
  std::vector<const ozm::BehaviourStatement*> m_Children;
};

}  // namespace language
