// The walk of statements and operands: the order it meets nodes in, what Skip and Stop leave
// out, lists, and nesting deeper than a recursive walk could take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnalysisKit.h"
#include "ozm/StatementWalk.h"

namespace {

using ozm::Walk;

// Builds small statement trees directly in the model, walks them with recording hooks, and
// compares the recorded trace with an exact list. The hooks from pre() and post() append to the
// shared trace, so order, omissions and early ends all show up as differences in one vector.
// sample() supplies a tree with a condition, an assigned value, a guard and an action argument,
// which tells apart the walks that enter expressions from those that see statements alone. Other
// tests pass hooks of their own to check the context handed down, or just count nodes at great
// depth.
class StatementWalk : public analysistest::AnalysisKit {
 protected:
  /// compound { if (true && f(1, 2)) x = !true; else return; guarded [f()] action(f()); }
  const ozm::CompoundStatement& sample() {
    const OID f = function("f");
    const OID condition =
        ozm::constructAndExpression(model, boolean(), call(f, {integer(1), integer(2)}));
    const OID branch =
        ifSt(condition, assign(ozm::constructNotExpression(model, boolean())), ret());
    return get<ozm::CompoundStatement>(compound({branch, guarded(call(f), action({call(f)}))}));
  }

  /// Meets each node with its class name, and ends it with "/" and the name.
  auto pre(Walk answer = Walk::Into, const std::string& at = "") {
    // The answer and the name are captured by value, so the hook may outlive the arguments of
    // pre(); the trace is reached through this, so it may not outlive the fixture.
    return [this, answer, at](const ozm::Location& node) {
      trace.push_back(nameOf(node));
      // The answer applies to any node whose class name matches, not just the first. With the
      // default answer the hook returns Into either way, so the whole tree is walked.
      return trace.back() == at ? answer : Walk::Into;
    };
  }
  auto post() {
    return [this](const ozm::Location& node) { trace.push_back("/" + nameOf(node)); };
  }

  // The hooks only append, so a test that walks more than once has to clear this in between.
  std::vector<std::string> trace;

 private:
  static std::string nameOf(const ozm::Location& node) {
    const std::string name = node.getClassName();
    // Drops the namespace qualifier: in "ozm::IfStatement" the "::" is at 3, so the text from 5 on
    // is kept, "IfStatement".
    return name.substr(name.find("::") + 2);
  }
};

TEST_F(StatementWalk, NodesComeInSourceOrderEachOwnValueBeforeInnerStatements) {
  EXPECT_FALSE(ozm::walkNodes(sample(), pre(), post()));
  const std::vector<std::string> expected = {
      "CompoundStatement",
      "IfStatement",
      "BooleanAndExpression",
      "BooleanConstantExpression",
      "/BooleanConstantExpression",
      "FunctionCallExpression",
      "IntConstantExpression",
      "/IntConstantExpression",
      "IntConstantExpression",
      "/IntConstantExpression",
      "/FunctionCallExpression",
      "/BooleanAndExpression",
      "AssignmentStatement",
      "BooleanNotExpression",
      "BooleanConstantExpression",
      "/BooleanConstantExpression",
      "/BooleanNotExpression",
      "/AssignmentStatement",
      "ReturnStatement",
      "/ReturnStatement",
      "/IfStatement",
      // Neither the guard nor the action's arguments are walked.
      "GuardedStatement",
      "ActionStatement",
      "/ActionStatement",
      "/GuardedStatement",
      "/CompoundStatement",
  };
  EXPECT_EQ(trace, expected);
}

TEST_F(StatementWalk, SkipPassesOverChildrenAndPostStopEndsTheWalk) {
  // One answer given at one class name; stopped is the value the walk has to return.
  struct Case {
    Walk answer;
    const char* at;
    bool stopped;
    std::vector<std::string> trace;
  };
  // A skipped node gets no post hook either: there is no "/IfStatement", yet its sibling
  // GuardedStatement is still met. Stop also drops the post hooks of the nodes still open, so the
  // second trace ends at the assignment. That the assignment directly follows the if shows that
  // walkStatements leaves conditions out.
  const std::vector<Case> cases = {
      {Walk::Skip,
       "IfStatement",
       false,
       {"CompoundStatement", "IfStatement", "GuardedStatement", "ActionStatement",
        "/ActionStatement", "/GuardedStatement", "/CompoundStatement"}},
      {Walk::Stop,
       "AssignmentStatement",
       true,
       {"CompoundStatement", "IfStatement", "AssignmentStatement"}},
  };
  const ozm::CompoundStatement& top = sample();
  for (const Case& each : cases) {
    trace.clear();
    EXPECT_EQ(ozm::walkStatements(top, pre(each.answer, each.at), post()), each.stopped);
    EXPECT_EQ(trace, each.trace) << each.at;
  }
}

TEST_F(StatementWalk, EachStatementHandsItsContextToItsChildrenAndItsPostHook) {
  // The depth below top: siblings share their parent's, whatever the elder one made of its own.
  auto enter = [this](const ozm::BehaviourStatement& st, int& depth) {
    trace.push_back(std::to_string(depth) + " " + st.getClassName());
    // Changes this statement's own copy, after the trace took the inherited value. The action is
    // entered with 2, makes it 3, and its post hook is handed 3.
    ++depth;
    // The if is skipped after it has raised its depth to 2; the guarded statement after it still
    // starts from 1, the value their parent made.
    return st.asIfStatement() != nullptr ? Walk::Skip : Walk::Into;
  };
  auto leave = [this](const ozm::BehaviourStatement& st, int depth) {
    trace.push_back("/" + std::to_string(depth) + " " + st.getClassName());
  };
  EXPECT_FALSE(ozm::walkStatementsWith(sample(), 0, enter, leave));
  EXPECT_EQ(trace, (std::vector<std::string>{"0 ozm::CompoundStatement", "1 ozm::IfStatement",
                                             "1 ozm::GuardedStatement", "2 ozm::ActionStatement",
                                             "/3 ozm::ActionStatement", "/2 ozm::GuardedStatement",
                                             "/1 ozm::CompoundStatement"}));
}

TEST_F(StatementWalk, AListIsWalkedStatementAfterStatement) {
  const auto& list = get<ozm::CompoundStatement>(compound({compound({action()}), ret()}));
  // The list overload starts at the statements themselves, so the outer compound is absent from
  // the trace. It is also called without a post hook.
  ozm::walkStatements(list.getStatements(), pre());
  EXPECT_EQ(trace,
            (std::vector<std::string>{"CompoundStatement", "ActionStatement", "ReturnStatement"}));
}

TEST_F(StatementWalk, NestingTwentyThousandDeepTakesNoNativeStack) {
  const int depth = 20000;
  OID expr = boolean();
  for (int i = 0; i < depth; ++i) expr = ozm::constructNotExpression(model, expr);
  OID statement = assign(expr);
  for (int i = 0; i < depth; ++i) statement = ifSt(boolean(), compound({statement}));
  int entered = 0;
  int left = 0;
  // The entry hook here returns nothing instead of a Walk, so it cannot skip or stop and each node
  // must be counted.
  ozm::walkNodes(
      st(statement), [&](const ozm::Location&) { ++entered; },
      [&](const ozm::Location&) { ++left; });
  // Each level an if, its condition and its compound; then the assignment and its operands.
  EXPECT_EQ(entered, 3 * depth + 1 + depth + 1);
  EXPECT_EQ(left, entered);
}

}  // namespace
