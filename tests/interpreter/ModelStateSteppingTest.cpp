// Statement stepping: declarative choices, imperative compounds, function calls and returns,
// declarations, assignments with their range check, guards, if and blocking statements.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "StateFixture.h"

namespace statetest {
namespace {

// Line numbers matter to no test here; names are unique, as the binding wants. Each
// alternative of the top choice is one statement kind on its own, which the well-formedness
// rules would refuse there, so the model is only resolved.
const char* const Steps = R"(
subint S { 0 .. 5 };
interface IStep {
  in void e();
  behaviour {
    S x = 0;
    bool b = true;
    S inc(S v) { return v + 1; }
    S twice(S w) { S t = w + w; return t; }
    void noReturn() { x = 1; }
    [b] on e: { x = 1; x = 2; x = 3; }
    [b] on e: { x = inc(2); }
    on e: { S y = 3; x = y; }
    { x = 6; }
    { x = twice(2); }
    { S z = inc(5); }
    { noReturn(); }
    { if (x == 0) x = 4; else x = 5; }
    { blocking x = 2; }
    { [x > 3] x = 1; }
  }
}
)";

class SteppingTest : public StateFixture {
 protected:
  void SetUp() override { loadResolved(Steps, false); }

  const ozm::CompoundStatement& top() const {
    return modelNamed("IStep").getBehaviour().getStatement();
  }
  const ozm::BehaviourStatement& alternative(std::size_t i) const {
    return *top().getStatements()[i];
  }
  /// An active state about to run one alternative of the top choice.
  std::unique_ptr<ModelState> running(std::size_t i, const ozm::PortEvent& activation = {}) {
    auto root = rootOf("IStep", {"e"});
    auto state = std::make_unique<ModelState>(*root, alternative(i));
    activate(*state, activation);
    return state;
  }
  ozm::PortEvent e() const { return ozm::PortEvent(nullptr, &event("e")); }
};

TEST_F(SteppingTest, DeclarativeChoiceBranchesGuardsFirstThenHandlersThenCompounds) {
  auto state = rootOf("IStep", {"e"});
  activate(*state, e());
  state->singleStep();
  const ozm::ConstBehaviourStatementVec statements = top().getStatements();
  ASSERT_EQ(state->continuations.size(), statements.size());
  for (std::size_t i = 0; i < statements.size(); ++i)
    EXPECT_EQ(state->continuations[i]->programCounter.TopStatement(), statements[i]) << i;
  // Choosing records nothing: the candidate's own step records the choice.
  EXPECT_EQ(kinds(*state), Kinds{PSK_Initialize});
}

// Under e, only the second alternative can take the activation; under g, the first and third.
const char* const Lazy = R"(
interface ILazy {
  in void e();
  in void g();
  behaviour {
    bool ready = true;
    [ready] on g: {}
    [ready] on e: {}
    on g: {}
    [!ready] on e: {}
  }
}
)";

TEST_F(SteppingTest, ChoiceCopiesOnlyAlternativesThatCanTakeTheActivation) {
  load(Lazy);
  const ozm::ConstBehaviourStatementVec alternatives =
      modelNamed("ILazy").getBehaviour().getStatement().getStatements();
  struct Case {
    std::string activation;
    /// As after a call's thread enter: no silent stretch to end in a hidden loop.
    bool synchronised;
    /// The alternatives that get a state of their own, by listing index.
    std::vector<std::size_t> kept;
  };
  for (const Case& c : {Case{"e", true, {1}}, Case{"g", true, {0, 2}},
                        // Without a consuming alternative, or with a stretch, all are copied.
                        Case{"tau", true, {0, 1, 2}}, Case{"e", false, {0, 1, 2}}}) {
    auto state = rootOf("ILazy", {c.activation});
    const ozm::PortEvent activation =
        c.activation == "tau" ? ozm::PortEvent() : ozm::PortEvent(nullptr, &event(c.activation));
    activate(*state, activation);
    if (c.synchronised) state->silentStretch.reset();
    const std::int32_t before = state->oid;
    const std::int32_t first = ModelState::next_oid;
    state->singleStep();
    // Every alternative passes over its identity, copied or not.
    EXPECT_EQ(ModelState::next_oid, first + 3) << c.activation;
    std::vector<const ozm::BehaviourStatement*> tops;
    std::vector<std::int32_t> oids;
    for (const auto& child : state->continuations) {
      tops.push_back(child->programCounter.TopStatement());
      oids.push_back(child->oid - first);
      EXPECT_EQ(child->parent_oid, before);
    }
    if (state->continuations.empty()) {
      // A lone survivor is taken in place, under the identity its copy would have had.
      tops.push_back(state->programCounter.TopStatement());
      oids.push_back(state->oid - first);
      EXPECT_EQ(state->parent_oid, before);
    }
    std::vector<const ozm::BehaviourStatement*> expectedTops;
    std::vector<std::int32_t> expectedOids;
    for (std::size_t i : c.kept) {
      expectedTops.push_back(alternatives[i]);
      expectedOids.push_back(static_cast<std::int32_t>(i));
    }
    EXPECT_EQ(tops, expectedTops) << c.activation;
    EXPECT_EQ(oids, expectedOids) << c.activation;
  }
}

TEST_F(SteppingTest, FalseGuardsLeaveTheChoiceToOtherwiseOrToNothing) {
  load(R"(
interface IOther {
  in void f();
  behaviour {
    bool c = false;
    [c] on f: {}
    [otherwise] on f: {}
  }
}
interface INone {
  in void g();
  behaviour {
    bool d = false;
    [d] on g: {}
  }
}
)");
  auto other = rootOf("IOther", {"f"});
  activate(*other, ozm::PortEvent(nullptr, &event("f")));
  other->singleStep();
  EXPECT_TRUE(other->continuations.empty());
  const ozm::CompoundStatement& otherTop = modelNamed("IOther").getBehaviour().getStatement();
  EXPECT_EQ(other->programCounter.TopStatement(), otherTop.getStatements()[1]);

  auto none = rootOf("INone", {"g"});
  activate(*none, ozm::PortEvent(nullptr, &event("g")));
  none->singleStep();
  EXPECT_TRUE(none->isDeadEnd);
  EXPECT_FALSE(none->IsProgramError());
  EXPECT_EQ(none->GetMessage(), "No reachable statements found.");
}

TEST_F(SteppingTest, ImperativeCompoundRunsInOrderAndClosesItsScope) {
  auto state = running(0, e());
  steps(*state, 3);  // guard, on-event, enter the compound
  const std::size_t before = kinds(*state).size();
  const std::size_t scopes = state->programCounter.scopes.size();
  const std::size_t frames = state->variables.frameCount();
  steps(*state, 3);
  EXPECT_EQ(kindsAfter(*state, before), (Kinds{PSK_Statement, PSK_Statement, PSK_Statement}));
  EXPECT_EQ(shownAt(*state, before), "x=1 b=true");
  EXPECT_EQ(shownAt(*state, before + 2), "x=3 b=true");
  EXPECT_TRUE(state->programCounter.IsCurrentScopeDepleted());
  state->singleStep();
  EXPECT_EQ(state->programCounter.scopes.size(), scopes - 1);
  EXPECT_EQ(state->variables.frameCount(), frames - 1);
}

TEST_F(SteppingTest, FunctionResultIsAssignedAtTheReturn) {
  auto state = running(1, e());
  steps(*state, 3);  // guard, on-event, enter the handler's compound
  const std::size_t before = kinds(*state).size();
  const std::size_t frames = state->variables.frameCount();
  steps(*state, 3);  // call, enter the body, return
  EXPECT_EQ(kindsAfter(*state, before), (Kinds{PSK_FunctionCall, PSK_Statement, PSK_Statement}));
  const auto trace = state->GetProgramTrace();
  EXPECT_NE(trace[before]->getExpression(), nullptr);
  EXPECT_EQ(shownAt(*state, before), "v=2 x=0 b=true");
  EXPECT_NE(trace[before + 1]->getStatement()->asReturnStatement(), nullptr);
  EXPECT_EQ(shownAt(*state, before + 1), "x=0 b=true");  // the caller's variables
  EXPECT_NE(trace[before + 2]->getStatement()->asAssignmentStatement(), nullptr);
  EXPECT_EQ(shownAt(*state, before + 2), "x=3 b=true");
  EXPECT_EQ(state->variables.frameCount(), frames);
}

TEST_F(SteppingTest, LocalFunctionVariablesCloseWithTheReturn) {
  auto state = running(4, ozm::PortEvent());
  steps(*state, 1);  // enter the compound
  const std::size_t frames = state->variables.frameCount();
  steps(*state, 4);  // call, enter body, declare t, return
  EXPECT_FALSE(state->isDeadEnd) << state->GetMessage();
  EXPECT_EQ(state->variables.frameCount(), frames);
  EXPECT_EQ(shown(state->variables), "x=4 b=true");
}

TEST_F(SteppingTest, DeclarationIsRecordedUndefinedAndTakesItsValueAfterwards) {
  auto state = running(2, e());
  steps(*state, 2);  // on-event, enter the compound
  const std::size_t before = kinds(*state).size();
  steps(*state, 2);
  EXPECT_EQ(shownAt(*state, before), "y=undefined x=0 b=true");
  EXPECT_EQ(shownAt(*state, before + 1), "y=3 x=3 b=true");
}

TEST_F(SteppingTest, OutOfRangeValuesAreProgramErrors) {
  struct Case {
    std::size_t alternative;
    int steps;
    std::string message;
    Kinds tail;
  } cases[] = {
      {3, 2, "Illegal value in assignment: Range error for variable x", {PSK_Statement, PSK_Error}},
      {5,
       6,
       "Illegal value in assignment: Range error for variable z",
       {PSK_Statement, PSK_Statement, PSK_Error}},
  };
  for (const Case& c : cases) {
    auto state = running(c.alternative);
    steps(*state, c.steps);
    EXPECT_TRUE(state->IsProgramError()) << c.alternative;
    EXPECT_EQ(state->GetMessage(), c.message);
    const Kinds all = kinds(*state);
    EXPECT_EQ(Kinds(all.end() - static_cast<std::ptrdiff_t>(c.tail.size()), all.end()), c.tail);
  }
}

TEST_F(SteppingTest, ArgumentOutOfTheParameterRangeIsAProgramError) {
  loadResolved(R"(
subint T { 0 .. 2 };
interface IArg {
  in void h();
  behaviour {
    T u = 0;
    T id(T p) { return p; }
    { u = id(3); }
  }
}
)",
               false);
  auto root = rootOf("IArg");
  ModelState state(*root, *modelNamed("IArg").getBehaviour().getStatement().getStatements()[0]);
  activate(state, ozm::PortEvent());
  steps(state, 3);
  EXPECT_TRUE(state.IsProgramError());
  EXPECT_EQ(state.GetMessage(),
            "Function actual parameter declaration failed. Range error for variable p");
  EXPECT_EQ(kinds(state).back(), PSK_Error);
}

TEST_F(SteppingTest, FunctionWithoutReturnIsAnInternalError) {
  auto state = running(6);
  steps(*state, 4);  // enter, call, enter body, x = 1
  try {
    steps(*state, 3);
    FAIL() << "stepped out of a function without return";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Cannot step out of scope type ozm::BehaviourStatement");
  }
}

TEST_F(SteppingTest, IfRecordsItselfAndTakesOneBranch) {
  auto state = running(7);
  steps(*state, 3);  // enter, if, then-branch
  const auto trace = state->GetProgramTrace();
  EXPECT_NE(trace[trace.size() - 2]->getStatement()->asIfStatement(), nullptr);
  EXPECT_EQ(shown(state->variables), "x=4 b=true");
}

TEST_F(SteppingTest, BlockingKeepsTheCallerBlockedOnlyForACall) {
  for (bool call : {true, false}) {
    auto state = running(8, call ? e() : ozm::PortEvent());
    const std::size_t before = kinds(*state).size();
    steps(*state, 2);  // enter, blocking
    EXPECT_EQ(state->isBlocking, call);
    EXPECT_EQ(kinds(*state).size(), before);
    EXPECT_NE(state->programCounter.TopStatement()->asAssignmentStatement(), nullptr);
  }
}

TEST_F(SteppingTest, FalseGuardOnTheProgramCounterIsADeadEnd) {
  auto state = running(9);
  steps(*state, 1);  // a compound holding only a guard is a choice with no candidate
  EXPECT_EQ(state->GetMessage(), "No reachable statements found.");

  auto root = rootOf("IStep");
  const auto& guarded = *alternative(9).asCompoundStatement()->getStatements()[0];
  ModelState direct(*root, guarded);
  activate(direct, ozm::PortEvent());
  direct.singleStep();
  EXPECT_TRUE(direct.isDeadEnd);
  EXPECT_EQ(direct.GetMessage(), "Guard condition not met.");
}

TEST_F(SteppingTest, RunningStopsAtTheFirstChoice) {
  auto state = rootOf("IStep", {"e"});
  state->runToNextBranchPoint();
  EXPECT_FALSE(state->continuations.empty());
  const std::size_t children = state->continuations.size();
  state->runToNextBranchPoint();  // a state with children is left as it is
  EXPECT_EQ(state->continuations.size(), children);
}

// The cache's lifetime: a copy inherits what the choice passed, never what an activation
// prepared, and each finding answers once, and only for the statement it names.
TEST_F(SteppingTest, ChoiceCacheFindingsAnswerOnceForTheirOwnStatement) {
  const ozm::CompoundStatement& choice = top();
  const auto& inner = *alternative(3).asCompoundStatement();
  ChoiceCache cache;
  cache.pass(alternative(1));
  cache.prepare(choice, {&alternative(1), &alternative(2)});

  ChoiceCache copy = cache.forCopy();
  EXPECT_FALSE(copy.hasPrepared());
  EXPECT_TRUE(copy.takePassed(alternative(1)));

  EXPECT_FALSE(cache.takePassed(alternative(2)));
  EXPECT_FALSE(cache.takePassed(alternative(1))) << "the first question forgot it";

  ChoiceCache child;
  cache.handPreparedTo(child);
  cache.forgetPrepared();
  EXPECT_FALSE(cache.hasPrepared());
  ChoiceCache::Alternatives taken;
  EXPECT_FALSE(child.takePrepared(inner, taken));
  ASSERT_TRUE(child.takePrepared(choice, taken));
  EXPECT_EQ(taken, (ChoiceCache::Alternatives{&alternative(1), &alternative(2)}));
  EXPECT_FALSE(child.takePrepared(choice, taken));
}

// The outlook prepared with the alternatives answers only the choice that takes them, and only
// under the activation it was found for; a copy never inherits it.
TEST_F(SteppingTest, PreparedOutlookAnswersOnlyItsActivation) {
  const ozm::CompoundStatement& choice = top();
  ChoiceOutlook outlook;
  outlook.each = {Outlook::Consumes, Outlook::Dies};
  outlook.anyConsumes = true;
  outlook.allDie = false;
  ChoiceCache cache;
  cache.prepare(choice, {&alternative(0), &alternative(1)});
  cache.prepareOutlook(e(), outlook);
  EXPECT_EQ(cache.forCopy().takenOutlook(e()), nullptr);

  ChoiceCache child;
  cache.handPreparedTo(child);
  ChoiceCache::Alternatives taken;
  EXPECT_FALSE(child.takePrepared(*alternative(3).asCompoundStatement(), taken));
  ASSERT_TRUE(child.takePrepared(choice, taken));
  ASSERT_NE(child.takenOutlook(e()), nullptr);
  EXPECT_EQ(child.takenOutlook(e())->each, outlook.each);
  EXPECT_EQ(child.takenOutlook(ozm::PortEvent()), nullptr) << "another activation looks again";
  EXPECT_FALSE(child.takePrepared(choice, taken));
  EXPECT_EQ(child.takenOutlook(e()), nullptr) << "the next choice finds its own";
}

}  // namespace
}  // namespace statetest
