// The statement tree read once into pre-order walks as the model walk does: the same statements
// in the same order, whichever statement skips its children or stops, with the same contexts,
// and each statement's children are the model's.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AnalysisKit.h"
#include "ozm/StatementWalk.h"
#include "parser/StatementOrder.h"

namespace {

using ozm::Walk;

class StatementOrderWalk : public analysistest::AnalysisKit {
 protected:
  /// { if (true) { x = true; } else return; [true] { on { blocking {} } }; {}; action(); }
  const ozm::CompoundStatement& sample() {
    // In pre-order the twelve statements are: top 0, if 1, its compound 2, assignment 3, return 4,
    // guarded 5, handlers 6, on-event 7, blocking 8, its compound 9, empty compound 10, action 11.
    const OID branch = ifSt(boolean(), compound({assign(boolean())}), ret());
    const OID handlers = compound({onEvent(blocking(compound({})))});
    return get<ozm::CompoundStatement>(
        compound({branch, guarded(boolean(), handlers), compound({}), action()}));
  }

  /// The statements met, each with its number in pre-order, answering `answer` at `at`.
  template <class Walker>
  std::vector<const ozm::BehaviourStatement*> met(Walker walker, std::size_t at, Walk answer) {
    // Holds addresses, so two traces are equal when both walks met the very same model nodes, not
    // merely similar ones.
    std::vector<const ozm::BehaviourStatement*> trace;
    std::size_t count = 0;
    walker([&](const ozm::BehaviourStatement& st) {
      trace.push_back(&st);
      // Every visit before number `at` answers Into, so the visit count equals the statement's
      // pre-order number when the chosen answer is given.
      return count++ == at ? answer : Walk::Into;
    });
    return trace;
  }
};

TEST_F(StatementOrderWalk, WalksAsTheModelWalkWhereverAStatementSkipsOrStops) {
  const ozm::CompoundStatement& top = sample();
  const language::StatementOrder order(top);
  // The loops below take their range from this size; an order that lost statements would otherwise
  // leave cases untried.
  ASSERT_EQ(order.size(), 12u);
  for (Walk answer : {Walk::Into, Walk::Skip, Walk::Stop}) {
    for (std::size_t at = 0; at < order.size(); ++at) {
      bool orderStopped = false;
      bool modelStopped = false;
      const auto fromOrder = met([&](auto pre) { orderStopped = order.walk(pre); }, at, answer);
      const auto fromModel =
          met([&](auto pre) { modelStopped = ozm::walkStatements(top, pre); }, at, answer);
      EXPECT_EQ(fromOrder, fromModel) << "answer " << static_cast<int>(answer) << " at " << at;
      EXPECT_EQ(orderStopped, modelStopped);
    }
  }
}

TEST_F(StatementOrderWalk, HandsEachStatementTheContextItsParentLeft) {
  const ozm::CompoundStatement& top = sample();
  const language::StatementOrder order(top);
  // The path of pre-order numbers from the top; a statement skipped at `skip` hides its subtree.
  for (std::size_t skip = 0; skip < order.size(); ++skip) {
    auto trace = [skip](std::vector<std::string>& out) {
      // The count belongs to the visitor, so each walk starts again from 0. It numbers visits, not
      // positions: with a skip at 1, statements 2 to 4 are unseen and the guarded one gets the
      // path /0/2.
      return [&out, skip, count = std::size_t{0}](const ozm::BehaviourStatement&,
                                                  std::string& path) mutable {
        // Changing the context in place is what hands it to the children. Without a skip the
        // assignment has /0/1/2/3 and the return /0/1/4, with nothing left over from its sibling's
        // subtree.
        path += "/" + std::to_string(count);
        out.push_back(path);
        return count++ == skip ? Walk::Skip : Walk::Into;
      };
    };
    std::vector<std::string> fromOrder;
    std::vector<std::string> fromModel;
    order.walkWith(std::string(), trace(fromOrder));
    ozm::walkStatementsWith(top, std::string(), trace(fromModel));
    EXPECT_EQ(fromOrder, fromModel) << "skip at " << skip;
  }
}

TEST_F(StatementOrderWalk, ChildrenAndKindsAreTheModelsAndSubtreesEndAfterTheirLast) {
  const language::StatementOrder order(sample());
  for (std::size_t position = 0; position < order.size(); ++position) {
    std::vector<const ozm::BehaviourStatement*> children;
    order.forEachChild(position, [&](std::size_t child) { children.push_back(&order.at(child)); });
    std::vector<const ozm::BehaviourStatement*> expected;
    ozm::addChildStatements(order.at(position), expected);
    EXPECT_EQ(children, expected) << "at " << position;
    EXPECT_EQ(order.kind(position), ozm::kindOf(order.at(position))) << "at " << position;
    // The end is one past the last statement below. An order built from the statement alone gives
    // the expected length: the guarded one at 5 holds five statements, so its subtree ends at 10.
    EXPECT_EQ(order.subtreeEnd(position),
              position + language::StatementOrder(order.at(position)).size());
  }
}

TEST_F(StatementOrderWalk, NestingTwentyThousandDeepTakesNoNativeStack) {
  const int depth = 20000;
  OID statement = assign(boolean());
  // Each round wraps the statement in one more compound, giving 20000 compounds and the
  // assignment, 20001 in all.
  for (int i = 0; i < depth; ++i) statement = compound({statement});
  const language::StatementOrder order(st(statement));
  EXPECT_EQ(order.size(), static_cast<std::size_t>(depth + 1));
  EXPECT_EQ(order.subtreeEnd(0), order.size());
  int deepest = 0;
  order.walkWith(0, [&](const ozm::BehaviourStatement&, int& level) {
    // Records the level before raising it for the child: the top has 0 and the assignment 20000,
    // equal to the depth.
    deepest = std::max(deepest, level++);
    return Walk::Into;
  });
  EXPECT_EQ(deepest, depth);
}

}  // namespace
