// The room of the mixing rules' walk: the facts of each statement list and the rules still to
// run. The checker keeps it from one tree to the next, so that a tree reads into the room that
// the trees before it left.
#pragma once

#include <cstddef>
#include <vector>

#include "ozm/AllClasses.g.h"

namespace language::mixing {

enum class Rule { RelaxedVec, Relaxed, Declarative, ImperativeVec, Imperative, Illegal };

/// A rule and the position it applies to: for the list rules, the compound whose statements
/// form the list.
struct Task {
  Rule rule;
  std::size_t position;
};

/// What the rules ask of a statement list, with nested compounds seen through: the count of
/// statements, the first non-compound statement and the first action on "illegal".
struct ListFacts {
  std::size_t size = 0;
  const ozm::BehaviourStatement* first = nullptr;
  const ozm::ActionStatement* illegal = nullptr;

  void add(const ListFacts& nested);
  void add(const ozm::BehaviourStatement& st);
};

struct Room {
  /// By position in the tree's order.
  std::vector<ListFacts> facts;
  std::vector<Task> stack;
};

}  // namespace language::mixing
