// When a state stops, which stopped states are solutions, when the recorded steps form a hidden
// loop, and the names by which a state's trace could go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "interpreter/ModelInstance.h"
#include "interpreter/Search.h"
#include "tests/interpreter/SearchFixture.h"

namespace {

using searchtest::Trace;
using Names = std::vector<std::string>;

const char* const Model = R"(
interface IClient {
  in void call();
  in bool ask();
  out void told();
  behaviour {
    on call: { }
    on ask: reply(true);
    on optional: { }
  }
}
interface IServer {
  in void work();
  out void note();
  behaviour {
    on work: { }
    on optional: { note; }
  }
}
interface IOne {
  in void one();
  behaviour { on one: { } }
}
interface IQuiet {
  in void quiet();
  behaviour { on optional: { } }
}
component COne {
  provides IOne o;
  behaviour { on o.one: { } }
}
component Relay {
  provides IClient p;
  requires IServer r;
  behaviour {
    on p.call: { r.work(); }
    on p.ask: reply(false);
    on r.note: { }
  }
}
)";

// A silent loop, in an interface and in a component.
const char* const Spinning = R"(
interface ISpin {
  in void spin();
  behaviour {
    void loopI() { loopI(); }
    on spin: { loopI(); }
  }
}
component Spinner {
  provides ISpin s;
  behaviour {
    void loopC() { loopC(); }
    on s.spin: { loopC(); }
  }
}
)";

// A loop that synchronises on every pass.
const char* const Talking = R"(
interface ITalk {
  in void go();
  out void word();
  behaviour {
    void talk() { word; talk(); }
    on go: { talk(); }
  }
}
)";

class StopRuleTest : public searchtest::SearchFixture {
 protected:
  StopRuleTest() { loadModel(Model); }

  /// Steps an activated state of a model without choices until its handler has run.
  static void runToEndOfThread(ModelState& state) {
    for (int i = 0; i < 20; ++i) {
      state.singleStep();
      ASSERT_TRUE(state.continuations.empty());
      ASSERT_FALSE(state.isDeadEnd) << state.GetMessage();
      const ProgramScope* scope = state.programCounter.CurrentScope();
      if (state.programCounter.IsCurrentScopeDepleted() && scope->IsMainProgram()) return;
    }
    FAIL() << "the thread did not end";
  }
  static Names sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(StopRuleTest, IdleStateWithEntriesLeftIsNeverStopped) {
  for (const std::string next : {"call", "told", "nonsense", ""}) {
    EXPECT_FALSE(rootOf("IClient", {next})->isProgramExecutionStopped()) << next;
  }
  EXPECT_FALSE(rootOf("Relay", {"p.call"})->isProgramExecutionStopped());
}

TEST_F(StopRuleTest, ConsumedTraceStopsIdleStatesAndDeadEnds) {
  auto idle = rootOf("IClient", {});
  EXPECT_TRUE(idle->isProgramExecutionStopped());
  EXPECT_TRUE(idle->IsSolution());
  EXPECT_FALSE(idle->IsPartialSolution());

  auto dead = rootOf("IClient", {});
  dead->deadend("stuck");
  EXPECT_TRUE(dead->isProgramExecutionStopped());
  EXPECT_FALSE(dead->IsSolution());
  EXPECT_FALSE(dead->IsPartialSolution());

  auto going = rootOf("IClient", {"call"});
  EXPECT_TRUE(going->IsPartialSolution());
}

TEST_F(StopRuleTest, QueuedInputOfAComponentIsHandledAfterTheTraceEnds) {
  auto component = rootOf("Relay", {});
  component->variables.enqueue("r.note");
  EXPECT_FALSE(component->isProgramExecutionStopped());
  // An external port's delayed out-event is not delivered after the trace.
  auto external = std::make_unique<ModelState>(portInstance("r"), Trace{});
  external->variables.enqueue("note");
  EXPECT_TRUE(external->isProgramExecutionStopped());
}

TEST_F(StopRuleTest, EndOfACallIsObservableEndOfASilentThreadIsNot) {
  auto called = rootOf("IOne", {"one"});
  called->singleStepActivate(instanceOf("IOne")->getPortEvent("one"));
  runToEndOfThread(*called);
  EXPECT_TRUE(called->isNextProgramStepObservable());
  EXPECT_TRUE(called->isProgramExecutionStopped());

  auto silent = rootOf("IQuiet", {});
  silent->singleStepActivate(ozm::PortEvent());
  runToEndOfThread(*silent);
  EXPECT_FALSE(silent->isNextProgramStepObservable());
  EXPECT_FALSE(silent->isProgramExecutionStopped());
}

TEST_F(StopRuleTest, BlockingComponentFallsBackToItsTopStatement) {
  auto state = rootOf("COne", {"o.one"});
  state->singleStepActivate(instanceOf("COne")->getPortEvent("o.one"));
  runToEndOfThread(*state);
  EXPECT_TRUE(state->isNextProgramStepObservable());
  state->isBlocking = true;
  // The main scope is depleted: there is no top statement, so nothing observable follows.
  EXPECT_FALSE(state->isNextProgramStepObservable());
  state->variables.enqueue("r.note");
  state->isBlocking = false;
  EXPECT_FALSE(state->isNextProgramStepObservable());
}

TEST_F(StopRuleTest, SilentRepetitionIsAHiddenLoopAndForAComponentALivelock) {
  loadModel(Spinning);
  const ModelStates component = MatchingStates(instanceOf("Spinner"), {"s.spin"});
  ASSERT_EQ(component.size(), 1u);
  EXPECT_TRUE(component.front()->isTauLoop);
  EXPECT_TRUE(component.front()->IsProgramError());
  EXPECT_EQ(component.front()->GetMessage(), "livelock in model Spinner");

  // No handler takes a silent activation, so the root goes on as the call's thread.
  auto called = rootOf("ISpin", {"spin"});
  called->runToNextBranchPoint();
  EXPECT_TRUE(called->continuations.empty());
  EXPECT_TRUE(called->isTauLoop);
  EXPECT_TRUE(called->isDeadEnd);
  EXPECT_FALSE(called->IsProgramError());
  EXPECT_EQ(called->GetMessage(), "hidden loop found in program execution");
}

TEST_F(StopRuleTest, LoopThatSynchronizesOnEveryPassIsNoHiddenLoop) {
  loadModel(Talking);
  const ModelStates states = MatchingStates(instanceOf("ITalk"), {"go", "word", "word", "word"});
  ASSERT_EQ(states.size(), 1u);
  EXPECT_TRUE(states.front()->IsSolution());
  EXPECT_FALSE(states.front()->isTauLoop);
}

TEST_F(StopRuleTest, EnabledEventNamesFollowTheStateOfTheThread) {
  // Idle: an interface's observable events, a component's input events.
  EXPECT_EQ(rootOf("IClient", {})->EnabledEventNames().names, (Names{"call", "ask", "told"}));
  EXPECT_EQ(rootOf("Relay", {})->EnabledEventNames().names, (Names{"p.call", "p.ask", "r.note"}));

  // Idle and armed: as if acting as well.
  auto armed = rootOf("Relay", {});
  armed->armedInternalPorts.push_back(&named<ozm::PortDeclaration>("r"));
  EXPECT_EQ(sorted(armed->EnabledEventNames().names),
            sorted({"p.call", "p.ask", "r.note", "p.told", "r.work"}));

  // Acting on a valued call: the outputs and the call's replies.
  auto asked = rootOf("Relay", {});
  asked->singleStepActivate(instanceOf("Relay")->getPortEvent("p.ask"));
  EXPECT_EQ(asked->EnabledEventNames().names, (Names{"p.told", "r.work", "p.true", "p.false"}));

  // Awaiting an action's return: its replies and the called port's notifications.
  const ModelStates waiting = MatchingStates(instanceOf("Relay"), {"p.call", "r.work"});
  ASSERT_TRUE(waiting.front()->IsAwaitingActionReturn());
  EXPECT_EQ(waiting.front()->EnabledEventNames().names, (Names{"r.return", "r.note"}));
}

// Where nothing prints the steps, a state keeps none: its silent stretch keeps what the livelock
// test reads, and every verdict reads no more than that.
TEST_F(StopRuleTest, KeepingOnlyTheSilentStretchChangesNoVerdict) {
  loadModel(std::string(Model) + Spinning + Talking);
  struct Case {
    const char* model;
    Trace trace;
  };
  const Case cases[] = {
      {"Spinner", {"s.spin"}},                                  // a livelock after a call
      {"ISpin", {"spin"}},                                      // a hidden loop
      {"ITalk", {"go", "word", "word", "word"}},                // a loop that synchronises
      {"Relay", {"p.call", "r.work", "r.return", "p.return"}},  // a whole call
      {"Relay", {"p.ask", "p.true"}},                           // a refused reply
      {"IClient", {"call", "ask", "true", "told"}},             // refused after replies
  };
  auto verdicts = [](const ModelStates& states) {
    std::vector<std::string> texts;
    for (const auto& state : states) {
      texts.push_back(state->GetMessage() + " at " + std::to_string(state->namedEventTraceIndex) +
                      (state->isTauLoop ? " loop" : "") + (state->IsSolution() ? " done" : "") +
                      " last " + std::to_string(state->newestStep.kind) +
                      (state->newestStep.silent ? " silent" : ""));
    }
    return texts;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    const auto all = instanceOf(c.model);
    const auto few =
        std::make_shared<const ModelInstance>(all->getModel(), StepKeeping::SinceSynchronisation);
    const ModelStates kept = MatchingStates(all, c.trace);
    const ModelStates trimmed = MatchingStates(few, c.trace);
    EXPECT_EQ(verdicts(trimmed), verdicts(kept));
    for (const auto& state : kept) {
      const auto steps = state->GetProgramTrace();
      ASSERT_FALSE(steps.empty());
      EXPECT_EQ(steps.back()->stepKind, state->newestStep.kind);
    }
    for (const auto& state : trimmed) EXPECT_TRUE(state->GetProgramTrace().empty());
  }
}

}  // namespace
