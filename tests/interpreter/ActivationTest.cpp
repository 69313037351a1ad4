// How an idle state starts its next thread: the children of an interface's choice between a
// call and a silent step, the delivery of delayed out-events, a component's queue and armed
// internal ports, and the trace entries that name an internal port's events.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "interpreter/Search.h"
#include "tests/interpreter/SearchFixture.h"

namespace {

using searchtest::Trace;

const char* const Model = R"(
interface IClient {
  in void call();
  out void told();
  behaviour { on call: { } }
}
interface IServer {
  in void work();
  out void note();
  out void more();
  behaviour {
    on work: { }
    on optional: { note; }
  }
}
interface ICount {
  subint Five { 0 .. 5 };
  in void up();
  in void reset();
  behaviour {
    Five n = 0;
    [n < 5] on up: n = n + 1;
    [n == 5] on reset: n = 0;
  }
}
interface IPair {
  in void one();
  in void two();
  behaviour {
    on one: { }
    on two: { }
  }
}
component Relay {
  provides IClient p;
  requires IServer r;
  requires external IServer x;
  behaviour {
    on p.call: { r.work(); }
    on r.note: { }
  }
}
)";

class ActivationTest : public searchtest::SearchFixture {
 protected:
  ActivationTest() { loadModel(Model); }

  /// The thread-enter step a state recorded last.
  static const ProgramStep& lastStep(const ModelState& state) {
    return *state.GetProgramTrace().back();
  }
};

TEST_F(ActivationTest, InterfaceCallNextGivesSilentChildFirstThenTheCall) {
  auto state = rootOf("IServer", {"work"});
  state->singleStep();
  ModelState::Continuations children = state->GetContinuations();
  ASSERT_EQ(children.size(), 2u);
  EXPECT_TRUE(children[0]->activationEvent.IsTau());
  EXPECT_EQ(children[1]->activationEvent.str(), "work");
  EXPECT_TRUE(children[0]->isActive && children[1]->isActive);
  // The silent thread enters in the model's form, the call in the event's form.
  EXPECT_NE(lastStep(*children[0]).getModel(), nullptr);
  EXPECT_EQ(lastStep(*children[1]).getModel(), nullptr);
  EXPECT_TRUE(state->IsIdle());
}

TEST_F(ActivationTest, InterfaceCallWhoseSilentChildWouldDieIsTakenAlone) {
  // No handler takes a silent activation, and the call's handler consumes it: the state goes on
  // as the call's child, past the identities of the silent child and of its two copies.
  auto state = rootOf("IPair", {"one"});
  const std::int32_t root = state->oid;
  const std::int32_t first = ModelState::next_oid;
  state->singleStep();
  EXPECT_TRUE(state->continuations.empty());
  EXPECT_EQ(state->activationEvent.str(), "one");
  EXPECT_EQ(lastStep(*state).getStepKind(), PSK_ThreadEnter);
  EXPECT_EQ(state->parent_oid, root);
  EXPECT_EQ(state->oid, first + 1);
  EXPECT_EQ(ModelState::next_oid, first + 4);
}

TEST_F(ActivationTest, CallsTakenAloneFollowTheValuesTheGuardsReadNow) {
  // Each value comes back, and there are more of them than a state remembers decisions for: a
  // decision read back for other values would take a sixth "up" or refuse the reset.
  Trace cycle;
  for (const char* call : {"up", "up", "up", "up", "up", "reset"}) {
    cycle.push_back(call);
    cycle.push_back("return");
  }
  Trace twice = cycle;
  twice.insert(twice.end(), cycle.begin(), cycle.end());
  Trace sixthUp = twice;
  sixthUp[22] = "up";
  Trace earlyReset = twice;
  earlyReset.insert(earlyReset.begin() + 16, "reset");
  const struct {
    Trace trace;
    std::size_t reached;
    bool solution;
  } cases[] = {{twice, 24, true}, {sixthUp, 22, false}, {earlyReset, 16, false}};
  for (const auto& c : cases) {
    const ModelStates states = MatchingStates(instanceOf("ICount"), c.trace);
    EXPECT_EQ(states.front()->IsSolution(), c.solution) << c.reached;
    EXPECT_EQ(states.front()->namedEventTraceIndex, c.reached);
  }
}

TEST_F(ActivationTest, InterfaceOutEventNextIsProducedSilentlyWithoutChildren) {
  auto state = rootOf("IServer", {"note"});
  state->singleStep();
  EXPECT_TRUE(state->continuations.empty());
  EXPECT_TRUE(state->isActive);
  EXPECT_TRUE(state->activationEvent.IsTau());
  EXPECT_EQ(lastStep(*state).getStepKind(), PSK_ThreadEnter);
  EXPECT_EQ(state->namedEventTraceIndex, 0u);
}

TEST_F(ActivationTest, ExternalPortDeliversItsDelayedOutEvent) {
  auto state = std::make_unique<ModelState>(portInstance("x"), Trace{"note"});
  state->variables.enqueue("note");
  state->singleStep();
  ModelState::Continuations children = state->GetContinuations();
  ASSERT_EQ(children.size(), 2u);
  EXPECT_TRUE(children[0]->isActive);
  EXPECT_TRUE(children[0]->variables.isQueued());
  const ModelState& delivered = *children[1];
  EXPECT_TRUE(delivered.IsIdle());
  EXPECT_FALSE(delivered.variables.isQueued());
  EXPECT_EQ(delivered.namedEventTraceIndex, 1u);
  EXPECT_EQ(kinds(delivered), (std::vector<ProgramStepKind>{PSK_Initialize, PSK_ThreadEnter,
                                                            PSK_Receive, PSK_ThreadExit}));
}

TEST_F(ActivationTest, IdleComponentIsStartedByACallAndQueuesNotifications) {
  auto called = rootOf("Relay", {"p.call"});
  called->singleStep();
  EXPECT_TRUE(called->isActive);
  EXPECT_EQ(called->activationEvent.str(), "p.call");
  EXPECT_EQ(called->claimedProvidedPort, &port("p"));

  auto notified = rootOf("Relay", {"r.note"});
  notified->singleStep();
  EXPECT_TRUE(notified->IsIdle());
  EXPECT_EQ(notified->variables.getQueueFront(), "r.note");
  EXPECT_EQ(notified->namedEventTraceIndex, 1u);
  EXPECT_EQ(lastStep(*notified).getStepKind(), PSK_Enqueue);
}

TEST_F(ActivationTest, EntriesThatCannotStartAComponentThreadAreDeadEnds) {
  for (const std::string entry : {"p.told", "r.work", "call", "q.call", "", "r.<<flush_queue>>"}) {
    auto state = rootOf("Relay", {entry});
    state->singleStep();
    EXPECT_TRUE(state->isDeadEnd) << entry;
    EXPECT_FALSE(state->IsProgramError()) << entry;
    EXPECT_EQ(state->GetMessage(), "Component activation by event " + entry + " not possible.");
    EXPECT_EQ(state->namedEventTraceIndex, 0u);
  }
}

TEST_F(ActivationTest, QueuedComponentQueuesTheSamePortAndOtherwiseRunsItsQueue) {
  struct Case {
    std::string next;
    std::size_t queued;
    bool active;
    std::size_t consumed;
  };
  const Case cases[] = {
      {"r.more", 2, false, 1},            // behind the entry of the same port
      {"p.call", 1, true, 0},             // another port: the queue is handled first
      {"r.<<flush_queue>>", 1, true, 1},  // the flush marker is taken by the activation
      {"r.bogus", 1, true, 0},            // an event the port lacks is no marker: left unread
  };
  for (const Case& c : cases) {
    auto state = rootOf("Relay", {c.next});
    state->variables.enqueue("r.note");
    state->singleStep();
    EXPECT_EQ(state->variables.queueLength(), c.queued) << c.next;
    EXPECT_EQ(state->isActive, c.active) << c.next;
    EXPECT_EQ(state->namedEventTraceIndex, c.consumed) << c.next;
    if (c.active) {
      EXPECT_EQ(state->activationEvent, ozm::PortEvent(&port("r")));
      EXPECT_EQ(lastStep(*state).getModel(), nullptr);
    }
  }
  // With the trace used up, the queue still starts a thread.
  auto drained = rootOf("Relay", {});
  drained->variables.enqueue("r.note");
  drained->singleStep();
  EXPECT_EQ(drained->activationEvent, ozm::PortEvent(&port("r")));
}

TEST_F(ActivationTest, ArmedComponentLetsTheClientOrTheAcknowledgementGoFirst) {
  auto state = rootOf("Relay", {"p.call"});
  state->armedInternalPorts.push_back(&port("r"));
  state->singleStep();
  ModelState::Continuations children = state->GetContinuations();
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[0]->activationEvent.str(), "p.call");
  EXPECT_FALSE(children[0]->variables.isQueued());
  EXPECT_EQ(children[0]->armedInternalPorts.size(), 1u);
  EXPECT_EQ(children[1]->activationEvent, ozm::PortEvent(&port("r")));
  EXPECT_EQ(children[1]->variables.getQueueFront(), "r.note");
  EXPECT_TRUE(children[1]->armedInternalPorts.empty());

  // While an acknowledgement thread is still going on, only the next one is queued.
  auto autoActive = rootOf("Relay", {"p.call"});
  autoActive->armedInternalPorts.push_back(&port("r"));
  autoActive->isAutoActive = true;
  autoActive->singleStep();
  EXPECT_TRUE(autoActive->continuations.empty());
  EXPECT_TRUE(autoActive->IsIdle());
  EXPECT_EQ(autoActive->variables.getQueueFront(), "r.note");
  EXPECT_EQ(lastStep(*autoActive).getStepKind(), PSK_Enqueue);
  EXPECT_EQ(autoActive->namedEventTraceIndex, 0u);
}

TEST_F(ActivationTest, ActivationsClaimAndReleaseTheProvidedPort) {
  auto state = rootOf("Relay", {});
  state->claimedProvidedPort = &port("p");
  state->singleStepActivate(ozm::PortEvent(&port("r")));
  EXPECT_EQ(state->claimedProvidedPort, &port("p"));
  state->isActive = false;
  state->singleStepActivate(ozm::PortEvent());
  EXPECT_EQ(state->claimedProvidedPort, nullptr);
}

TEST_F(ActivationTest, BrokenPreconditionsAreLogicErrors) {
  auto active = rootOf("Relay", {"p.call"});
  active->singleStepActivate(ozm::PortEvent());
  EXPECT_THROW(active->singleStepActivate(ozm::PortEvent()), std::logic_error);
  EXPECT_THROW(active->singleStepComponentProgramActivation(), std::logic_error);
  auto component = rootOf("Relay", {"p.call"});
  EXPECT_THROW(component->singleStepInterfaceProgramActivation(), std::logic_error);
  auto interface = rootOf("IServer", {"work"});
  EXPECT_THROW(interface->singleStepComponentProgramActivation(), std::logic_error);
}

// A port whose interface sends nothing cannot acknowledge; the parser arms only generated
// asynchronous ports, so such a port is armed by hand here.
const char* const MuteModel = R"(
interface IMute {
  in void poke();
  behaviour { on poke: { } }
}
interface IClient {
  in void call();
  behaviour { on call: { } }
}
component Host {
  provides IClient p;
  requires IMute m;
  behaviour { on p.call: { } }
}
)";

class MuteActivationTest : public searchtest::SearchFixture {
 protected:
  MuteActivationTest() { loadModel(MuteModel); }
};

TEST_F(MuteActivationTest, ArmedPortWithoutAcknowledgementIsADeadEndWithoutChildren) {
  // With a client call next the state would otherwise branch before it finds out.
  for (const Trace& trace : {Trace{"p.call"}, Trace{"m.poke"}}) {
    auto state = rootOf("Host", trace);
    state->armedInternalPorts.push_back(&port("m"));
    state->singleStep();
    EXPECT_TRUE(state->isDeadEnd) << trace.front();
    EXPECT_FALSE(state->isProgramError);
    EXPECT_EQ(state->GetMessage(), "Internal port m has no acknowledgement event.");
    EXPECT_TRUE(state->continuations.empty()) << trace.front();
    EXPECT_EQ(state->namedEventTraceIndex, 0u);
    EXPECT_FALSE(state->variables.isQueued());
  }
}

// A component that posts its work to itself through an asynchronous port.
const char* const Posting = R"(
interface IWork {
  in void a();
  out void o();
  behaviour {
    bool busy = false;
    [!busy] on a: busy = true;
    [busy] on optional: { o; busy = false; }
  }
}
component Poster {
  provides IWork p;
  behaviour {
    requires ozm.async t;
    on p.a(): t.req();
    on t.ack(): p.o();
  }
}
)";

const char* const InternalEntries[] = {"t.ack", "t.req", "t.clr"};

class InternalEntryTest : public searchtest::SearchFixture {
 protected:
  void SetUp() override { loadResolved(Posting); }
};

TEST_F(InternalEntryTest, EntryOfAnInternalPortIsNoInputOfAnIdleComponent) {
  for (const std::string entry : InternalEntries) {
    // Nothing due: the entry cannot start a thread, nor is it queued.
    auto idle = rootOf("Poster", {entry});
    idle->singleStep();
    EXPECT_TRUE(idle->isDeadEnd) << entry;
    EXPECT_EQ(idle->GetMessage(), "Component activation by event " + entry + " not possible.");
    EXPECT_FALSE(idle->variables.isQueued()) << entry;

    // A request due: its acknowledgement is queued once, by itself, and handled; the entry
    // stays unread.
    auto armed = rootOf("Poster", {entry});
    armed->armedInternalPorts.push_back(&port("t"));
    armed->singleStep();
    armed->singleStep();
    EXPECT_EQ(armed->activationEvent, ozm::PortEvent(&port("t"))) << entry;
    EXPECT_EQ(armed->variables.queueLength(), 1u) << entry;
    EXPECT_EQ(armed->namedEventTraceIndex, 0u) << entry;
  }
}

TEST_F(InternalEntryTest, TraceEndsAtTheEntryAndPassesWithoutIt) {
  struct Case {
    Trace before;  // the events up to the entry
    Trace after;
  };
  const Case cases[] = {
      {{}, {"p.a", "p.return"}},                          // at the start
      {{"p.a", "p.return", "p.o"}, {"p.a", "p.return"}},  // after a call
      {{"p.a", "p.return"}, {"p.o"}},                     // while a request is due
  };
  for (const Case& c : cases) {
    Trace without = c.before;
    without.insert(without.end(), c.after.begin(), c.after.end());
    const ModelStates passed = MatchingStates(instanceOf("Poster"), without);
    EXPECT_TRUE(passed.front()->IsSolution()) << passed.front()->GetMessage();
    EXPECT_EQ(passed.front()->namedEventTraceIndex, without.size());
    for (const std::string entry : InternalEntries) {
      Trace with = c.before;
      with.push_back(entry);
      with.insert(with.end(), c.after.begin(), c.after.end());
      const ModelStates ended = MatchingStates(instanceOf("Poster"), with);
      EXPECT_TRUE(ended.front()->IsProgramError()) << entry << " after " << c.before.size();
      EXPECT_EQ(ended.front()->namedEventTraceIndex, c.before.size()) << entry;
    }
  }
}

}  // namespace
