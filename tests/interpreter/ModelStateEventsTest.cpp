// Events, actions and replies against the trace, the end of a thread, and the bookkeeping of
// blocked calls and pending replies.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <stdexcept>

#include "StateFixture.h"
#include "interpreter/Search.h"

namespace statetest {
namespace {

// Line numbers are part of some messages: IUse's handler of go is on line 10, its action on 11.
const char* const Events = R"(
interface IUse {
  in void go();
  in bool ask();
  out void done();
  out void later();
  out void bad();
  in void quiet();
  behaviour {
    on go: {
      done;
    }
    on ask: reply(true);
    on quiet: illegal;
  }
}
interface IServe {
  in void start();
  in bool query();
  in bool check();
  in void plain();
  behaviour {
    on start: reply(true);
    on query: {}
    on check: {}
    on plain: reply();
    on optional: reply();
  }
}
component Comp {
  provides IServe p;
  requires IUse r;
  behaviour {
    bool x = false;
    on p.start(): { r.go(); }
    on p.query(): { x = r.ask(); reply(x); }
    on p.check(): { r.go(); }
    on r.done(): {}
    on p.plain(): blocking r.go();
    on r.later(): p.reply();
    on r.bad(): reply();
  }
}
interface IInc {
  in void w();
  behaviour { bool k = true; }
}
component CInc {
  provides IInc q;
  behaviour { bool m = true; }
}
)";

// The shared model mixes sound handlers with ones that break a reply rule, such as a valued reply
// to the void start or a plain reply under r.bad. Tests therefore differ mainly in how they
// explore: leaves() shows each way a run can stop, dead ends included, while firstMatch() keeps
// what the search ranks first.
class EventsTest : public StateFixture {
 protected:
  void SetUp() override { loadResolved(Events); }

  // Interface models name events without a port, so `port` stays null for them; component models
  // need it, as in event("start", "p"). The event is looked up by its bare name across the loaded
  // model, which works because no two interfaces in the text declare the same event.
  ozm::PortEvent event(const char* name, const char* port = nullptr) const {
    return ozm::PortEvent(port != nullptr ? &named<ozm::PortDeclaration>(port) : nullptr,
                          &named<ozm::EventDeclaration>(name));
  }
  /// Runs a copy of the root activated by `activation` and every child it branches into; the
  /// states that stopped, in the order found.
  /// Without an activation the root itself is run.
  std::vector<std::unique_ptr<ModelState>> leaves(
      const std::string& model, const Trace& trace,
      std::optional<ozm::PortEvent> activation = std::nullopt) const {
    // With an activation, the root is only copied from and stays alive here until the walk ends.
    // Without one, its ownership moves into the pending list and `root` is null afterwards.
    auto root = rootOf(model, trace);
    std::vector<std::unique_ptr<ModelState>> pending, done;
    pending.push_back(activation ? std::make_unique<ModelState>(*root, *activation)
                                 : std::move(root));
    // Depth-first walk with the vector as a stack. It ends only when every branch has stopped, so
    // a model handed in here must not branch forever.
    while (!pending.empty()) {
      std::unique_ptr<ModelState> state = std::move(pending.back());
      pending.pop_back();
      state->runToNextBranchPoint();
      ModelState::Continuations children = state->GetContinuations();
      // A state without children is a leaf, whether it solved the trace, died or hit an error.
      // Callers pick out what they want by message or by predicate.
      if (children.empty()) done.push_back(std::move(state));
      // Pushed last to first, so that the first child is popped next: for children A, B the stack
      // gets B, then A, and A with all its descendants is finished before B. This gives the result
      // the order of the listing.
      for (auto it = children.rbegin(); it != children.rend(); ++it)
        pending.push_back(std::move(*it));
    }
    return done;
  }
  // Compares whole messages, so a changed word or line number in a message fails the test; a part
  // of the text is not enough.
  static bool holds(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  // The search hands back a state even when the trace cannot be matched, so callers have to check
  // IsSolution() themselves. The other states it returned are destroyed on leaving.
  std::unique_ptr<ModelState> firstMatch(const std::string& model, const Trace& trace) const {
    ModelStates states = MatchingStates(instanceOf(model), trace);
    return std::move(states.front());
  }
  // Looks for `run` as adjacent steps in the recorded trace, not just in that order: {PSK_Enqueue,
  // PSK_ActionReturn} fails if another step is recorded between the two.
  static bool hasRun(const ModelState& state, const Kinds& run) {
    const Kinds all = kinds(state);
    return std::search(all.begin(), all.end(), run.begin(), run.end()) != all.end();
  }
};

TEST_F(EventsTest, SynchronousCallWaitsOnTopForItsReturn) {
  auto states = leaves("Comp", {"p.start", "r.go", "r.return", "p.return"}, event("start", "p"));
  // Leaves hold the dead ends of the other handlers too, so the solution has to be searched for.
  const auto solution =
      std::find_if(states.begin(), states.end(), [](const auto& s) { return s->IsSolution(); });
  ASSERT_NE(solution, states.end());
  // All four trace events are consumed, the call and the return of both ports.
  EXPECT_EQ((*solution)->namedEventTraceIndex, 4u);
  EXPECT_TRUE(hasRun(**solution, {PSK_Statement, PSK_ActionReturn}));
  EXPECT_EQ((*solution)->activeActionEvent, nullptr);
  EXPECT_TRUE((*solution)->IsIdle());
}

TEST_F(EventsTest, NotificationDuringACallIsQueuedAndHandledBeforeTheThreadEnds) {
  auto state = firstMatch("Comp", {"p.start", "r.go", "r.done", "r.return", "p.return"});
  EXPECT_TRUE(state->IsSolution()) << state->GetMessage();
  EXPECT_TRUE(hasRun(*state, {PSK_Enqueue, PSK_ActionReturn}));
  EXPECT_TRUE(hasRun(*state, {PSK_Dequeue, PSK_Statement, PSK_OnEvent}));
}

TEST_F(EventsTest, ValuedActionAssignsTheReplyFromTheTrace) {
  auto state = firstMatch("Comp", {"p.query", "r.ask", "r.true", "p.true"});
  ASSERT_TRUE(state->IsSolution()) << state->GetMessage();
  EXPECT_TRUE(hasRun(*state, {PSK_Statement, PSK_ActionReturn, PSK_ReturnAssignment}));
  const auto trace = state->GetProgramTrace();
  const auto assignment = std::find_if(trace.begin(), trace.end(), [](const auto& step) {
    return step->getStepKind() == PSK_ReturnAssignment;
  });
  // x starts as false, so true can only come from the r.true in the trace. The step's state is
  // taken after the assignment, with the receive queue empty.
  EXPECT_EQ(shown((*assignment)->getState()), "receive.queue= x=true");

  // r.maybe is no value that ask can return, so the call stays without a match.
  auto wrong = leaves("Comp", {"p.query", "r.ask", "r.maybe"}, event("query", "p"));
  EXPECT_TRUE(holds(messages(wrong), "Action return not found in event trace."));
}

TEST_F(EventsTest, ActionAgainstAnotherTraceHeadIsADeadEndNamingItsLine) {
  auto states = leaves("IUse", {"go", "ask"}, event("go"));
  EXPECT_TRUE(
      holds(messages(states),
            "Action statement on line: 11 does not represent remaining event trace head (ask)"));
}

TEST_F(EventsTest, SilentActivationTakesOnlyBuiltinTriggers) {
  // A default PortEvent is the silent activation, shown as tau in messages. A handler for go
  // cannot take it, even though go heads the trace.
  auto use = leaves("IUse", {"go"}, ozm::PortEvent());
  EXPECT_TRUE(holds(messages(use),
                    "On event statement on line: 10 does not represent activation event tau"));

  // The handler of optional does accept the silent activation and gets as far as its reply, which
  // is refused because no caller is waiting for it.
  auto serve = leaves("IServe", {"start"}, ozm::PortEvent());
  const auto texts = messages(serve);
  EXPECT_TRUE(holds(texts, "Reply not allowed for 'optional' or 'inevitable'"));
}

TEST_F(EventsTest, RepliesThatBreakTheRulesAreProgramErrors) {
  struct Case {
    const char* event;
    std::string message;
  } cases[] = {
      {"start", "Reply statement does not match event return type."},
      {"plain", "Void reply not allowed in non-blocking action."},
  };
  for (const Case& c : cases) {
    auto states = leaves("IServe", {c.event}, event(c.event));
    EXPECT_TRUE(holds(messages(states), c.message)) << c.event;
  }
  // No activation is given, so the root itself picks the thread from the trace. The handler of
  // r.bad replies without naming a port, and that falls on r, the port it was triggered through.
  EXPECT_TRUE(
      holds(messages(leaves("Comp", {"r.bad"})), "Reply not allowed on requires-port: 'r'"));
  // Here the reply does name a provided port, but no earlier p call was blocked, so there is
  // nothing to answer.
  EXPECT_TRUE(
      holds(messages(leaves("Comp", {"r.later"})), "Reply not allowed: port 'p' not blocked."));
}

TEST_F(EventsTest, ValuedCallWithoutReplyCannotReturn) {
  // query returns a bool while its handler is empty, so no reply value exists to compare with the
  // true in the trace.
  auto states = leaves("IServe", {"query", "true"}, event("query"));
  EXPECT_TRUE(
      holds(messages(states), "query return does not match remaining event trace head (true)"));

  // The same gap in a component, with a queued r.done in between: handling it does not supply a
  // value either, and the end of the thread reports the missing one.
  auto queued =
      leaves("Comp", {"p.check", "r.go", "r.done", "r.return", "p.true"}, event("check", "p"));
  EXPECT_TRUE(holds(messages(queued), "Completeness: p.check reply value not set"));
}

TEST_F(EventsTest, UnhandledCallIsIncompleteInAnInterfaceAndIllegalInAComponent) {
  auto interface = leaves("IInc", {"w"}, event("w"));
  EXPECT_TRUE(holds(messages(interface), "IInc is incomplete: 'w' not handled"));
  auto component = leaves("CInc", {"q.w"}, event("w", "q"));
  EXPECT_TRUE(holds(messages(component), "q.w (implicitly) illegal"));
}

TEST_F(EventsTest, IllegalActionEndsTheInterfaceInTheIllegalError) {
  auto states = leaves("IUse", {"quiet"}, event("quiet"));
  const auto illegal =
      std::find_if(states.begin(), states.end(), [](const auto& s) { return s->IsIllegal(); });
  ASSERT_NE(illegal, states.end());
  // Illegal counts as a kind of program error, so both predicates hold for the same state.
  EXPECT_TRUE((*illegal)->IsProgramError());
}

TEST_F(EventsTest, CallWhoseReturnLiesBeyondTheTraceLeavesTheStateIdle) {
  auto root = rootOf("IUse", {"ask"});
  // Index 1 is the handler of ask; go comes first at 0.
  const ozm::BehaviourStatement& handler =
      *modelNamed("IUse").getBehaviour().getStatement().getStatements()[1];
  ModelState state(*root);
  state.programCounter.PopNextStatement();  // the handler alone, as the choice leaves it
  state.programCounter.PushStatement(handler);
  activate(state, event("ask"));
  steps(state, 3);  // on-event, reply, end of thread
  // The trace ends with the call itself, so the reply value has no event to be checked against.
  // That is a match so far, not a mismatch, and the thread still ends normally.
  EXPECT_TRUE(state.isEventTraceEmpty());
  EXPECT_FALSE(state.isDeadEnd) << state.GetMessage();
  EXPECT_TRUE(state.IsIdle());
}

TEST_F(EventsTest, QueueHeadIsHandledWithoutConsumingTheTrace) {
  auto root = rootOf("Comp", {});
  // The queue must be filled before the next line, since the state under test is a copy of the
  // root. The activation then names only the port r and no event: the event comes from the queue
  // head.
  root->variables.enqueue("r.done");
  ModelState state(*root, ozm::PortEvent(&port("r")));
  state.runToNextBranchPoint();
  ModelState::Continuations children = state.GetContinuations();
  bool handled = false;
  // Handlers for anything but r.done branch too and must die on the queue head. The trace index
  // stays at 0 for the one that fits, as a queued event was read from the trace when it arrived.
  for (auto& child : children) {
    child->runToNextBranchPoint();
    if (child->isDeadEnd) {
      EXPECT_NE(child->GetMessage().find("does not represent receive queue head."),
                std::string::npos);
      continue;
    }
    handled = true;
    EXPECT_TRUE(hasRun(*child, {PSK_Dequeue, PSK_Statement, PSK_OnEvent}));
    EXPECT_EQ(child->namedEventTraceIndex, 0u);
    EXPECT_FALSE(child->variables.isQueued());
  }
  // Without this the test would pass if every child died.
  EXPECT_TRUE(handled);
}

TEST_F(EventsTest, BlockedCallIsRepliedLaterAndReturnedWhenTheTraceShowsIt) {
  // p.plain blocks after r.go returns, so its p.return may not follow at once. It comes after
  // r.later, whose handler replies on p and so releases the call.
  auto state = firstMatch("Comp", {"p.plain", "r.go", "r.return", "r.later", "p.return"});
  EXPECT_TRUE(state->IsSolution()) << state->GetMessage();
  EXPECT_TRUE(hasRun(*state, {PSK_Block}));
  EXPECT_TRUE(hasRun(*state, {PSK_Release, PSK_OnEventReturn}));
  EXPECT_TRUE(state->pendingReturns.empty());
  EXPECT_TRUE(state->blockedEvents.empty());
}

// Only a thread that came in through a required port may hand back a blocked call.
const char* const Unblocking = R"(
interface I {
  in void a();
  in void b();
  behaviour { on a: {} on b: {} }
}
interface R {
  in void go();
  out void done();
  behaviour { on go: {} on optional: done; }
}
component C {
  provides I p;
  requires R r;
  behaviour {
    on p.a(): blocking r.go();
    on p.b(): p.reply();
    on r.done(): p.reply();
  }
}
)";

class UnblockTest : public StateFixture {
 protected:
  void SetUp() override { loadResolved(Unblocking); }
};

TEST_F(UnblockTest, ProvidedPortThreadMayNotReturnABlockedCall) {
  // p.b enters through the provided port p and its handler replies to the blocked p.a. The first
  // p.return belongs to p.a, the second would be p.b's own.
  ModelStates states =
      MatchingStates(instanceOf("C"), {"p.a", "r.go", "r.return", "p.b", "p.return", "p.return"});
  const ModelState& state = *states.front();
  ASSERT_TRUE(state.IsProgramError());
  EXPECT_EQ(state.GetMessage(), "Provides port p is not allowed to unblock port p");
  // The release and the return are on record, and the return was consumed, before the error.
  const Kinds all = kinds(state);
  const Kinds tail(all.end() - 3, all.end());
  EXPECT_EQ(tail, (Kinds{PSK_Release, PSK_OnEventReturn, PSK_Error}));
  // The reply that released the call explains the error: the one in the thread of p.b.
  EXPECT_EQ(state.GetProgramTrace().back()->getLocation(), &nth<ozm::ReplyStatement>(0));
  // Five of the six events are consumed: p.a, r.go, r.return, p.b and the first p.return. The last
  // one is left over by the error.
  EXPECT_EQ(state.namedEventTraceIndex, 5u);
  EXPECT_TRUE(state.pendingReturns.empty());

  // The same blocked call, now released from a thread that came in through r, is a solution.
  ModelStates released =
      MatchingStates(instanceOf("C"), {"p.a", "r.go", "r.return", "r.done", "p.return"});
  EXPECT_TRUE(released.front()->IsSolution()) << released.front()->GetMessage();
}

// Replies of an enumeration declared in another interface are named through that interface.
const char* const ForeignEnum = R"(
interface J {
  enum Color { Red, Green };
  in void x();
  out void done();
  behaviour { on x: {} on optional: done; }
}
interface I {
  in J.Color get();
  behaviour { on get: reply(J.Color.Green); }
}
component C {
  provides I p;
  requires J r;
  behaviour {
    on p.get(): blocking r.x();
    on r.done(): p.reply(J.Color.Green);
  }
}
)";

class ForeignEnumTest : public StateFixture {
 protected:
  void SetUp() override { loadResolved(ForeignEnum); }
};

TEST_F(ForeignEnumTest, CallReturnsUnderTheNameOfItsReply) {
  const struct {
    const char* label;
    std::shared_ptr<const ModelInstance> instance;
    Trace trace;
  } cases[] = {
      {"interface", instanceOf("I"), {"get", "J.Color_Green"}},
      {"blocked call", instanceOf("C"), {"p.get", "r.x", "r.return", "r.done", "p.J.Color_Green"}},
  };
  // Each trace must match as written and fail once the interface name is cut from its reply:
  // p.J.Color_Green becomes p.Color_Green. Every last event must therefore contain "J.", or
  // replace() would throw.
  for (const auto& c : cases) {
    ModelStates states = MatchingStates(c.instance, c.trace);
    EXPECT_TRUE(states.front()->IsSolution()) << c.label << ": " << states.front()->GetMessage();
    Trace bare = c.trace;
    bare.back().replace(bare.back().find("J."), 2, "");
    EXPECT_FALSE(MatchingStates(c.instance, bare).front()->IsSolution()) << c.label;
  }
}

// Requests and clears on an asynchronous port only arm and disarm it; the trace is not read.
const char* const Arming = R"(
interface I {
  in void a();
  behaviour { on a: {} }
}
component C {
  provides I p;
  behaviour {
    requires ozm.async t;
    requires ozm.async u;
    on p.a(): { t.req(); u.req(); t.req(); t.clr(); t.clr(); t.clr(); }
  }
}
)";

class ArmingTest : public StateFixture {
 protected:
  void SetUp() override { loadResolved(Arming); }
};

TEST_F(ArmingTest, RequestArmsAndClearRemovesTheFirstOccurrence) {
  ModelState state(*rootOf("C", {"p.a"}),
                   ozm::PortEvent(&port("p"), &named<ozm::EventDeclaration>("a")));
  steps(state, 3);  // the behaviour's choice, the on-event statement, into its compound
  // The on-event statement has consumed p.a, the only event, so anything read from the trace later
  // would show in this index.
  ASSERT_EQ(state.namedEventTraceIndex, 1u) << state.GetMessage();
  const ozm::PortDeclaration* t = &named<ozm::PortDeclaration>("t");
  const ozm::PortDeclaration* u = &named<ozm::PortDeclaration>("u");
  using Armed = std::vector<const ozm::PortDeclaration*>;
  // One entry for each of the six actions. A second request for t is kept as a duplicate, {t, u,
  // t}; the first clear drops the front one, leaving {u, t}; the last clear finds no t and changes
  // nothing.
  const Armed expected[] = {{t}, {t, u}, {t, u, t}, {u, t}, {u}, {u}};
  for (const Armed& armed : expected) {
    // Steps over whatever lies between two actions until one is on top, so that the single step
    // after the loop runs exactly that action. The null check stops the loop when no statement is
    // left.
    while (state.programCounter.TopStatement() != nullptr &&
           state.programCounter.TopStatement()->asActionStatement() == nullptr)
      state.singleStep();
    state.singleStep();
    EXPECT_EQ(state.armedInternalPorts, armed);
    EXPECT_EQ(kinds(state).back(), PSK_Statement);
  }
  EXPECT_FALSE(state.isDeadEnd) << state.GetMessage();
  EXPECT_EQ(state.namedEventTraceIndex, 1u);
}

// Drives block() and setReply() by hand on a root state, without stepping through handlers, to
// look at the bookkeeping between the steps.
class BlockingTest : public EventsTest {
 protected:
  // Counts handlers from 0 without the variable x, so 4 is p.plain. The index must name an
  // on-event statement, as the cast is not checked.
  const ozm::EventInstance& trigger(std::size_t handler) const {
    const auto& st = *modelNamed("Comp").getBehaviour().getStatement().getStatements()[handler];
    return *st.asOnEventStatement()->getEvents().front();
  }
  // Finds the expression of reply(x), the one reply whose value depends on the state. Throwing
  // when there is none keeps the returned reference valid.
  const ozm::Expression& replyValue() const {
    for (const ozm::ReplyStatement* reply : all<ozm::ReplyStatement>())
      if (reply->hasExpression() && reply->getExpression().asVariableExpression() != nullptr)
        return reply->getExpression();
    throw std::runtime_error("no reply(x)");
  }
};

TEST_F(BlockingTest, NothingBlockedAnswersNoAndRefusesReplies) {
  auto state = rootOf("Comp");
  const ozm::PortDeclaration& p = port("p");
  EXPECT_FALSE(state->isBlocked(p));
  EXPECT_TRUE(state->getBlockedEvents().empty());
  // The unary plus turns each lambda into a plain function pointer. Both then have one type, which
  // the braced list needs for `auto` to be deduced.
  for (auto attempt :
       {+[](ModelState&s, const ozm::PortDeclaration&port) { s.getBlockedEvent(port); },
        +[](ModelState&s, const ozm::PortDeclaration&port) { s.setReply(port); }}) {
    try {
      attempt(*state, p);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "Port not blocked");
    }
  }
  EXPECT_THROW(state->setReply(p, replyValue()), std::runtime_error);
}

TEST_F(BlockingTest, BlockEndsTheThreadAndKeepsTheCallUntilItsReturnIsTaken) {
  auto state = rootOf("Comp", {"p.plain"});
  const ozm::PortDeclaration& p = port("p");
  const ozm::PortEvent plain = event("plain", "p");
  // These three assignments set up what block() expects to find: a thread of p.plain that has
  // claimed p and passed a blocking statement.
  activate(*state, plain);
  state->claimedProvidedPort = &p;
  state->isBlocking = true;
  state->block(trigger(4));
  EXPECT_TRUE(state->IsIdle());
  EXPECT_FALSE(state->isBlocking);
  EXPECT_EQ(state->activationEvent, ozm::PortEvent());
  EXPECT_EQ(state->claimedProvidedPort, nullptr);
  EXPECT_TRUE(state->isBlocked(p));
  EXPECT_EQ(state->getBlockedEvent(p), plain);
  const auto last = state->GetProgramTrace().back();
  EXPECT_EQ(last->getStepKind(), PSK_Block);
  // The recorded step keeps the activation although the state's own has just been cleared, so the
  // trace still tells which call was blocked.
  EXPECT_EQ(last->getActivationEvent(), plain);

  // Replying moves the call from the blocked events to the pending returns, and x is evaluated
  // here, giving its initial false.
  state->setReply(p, replyValue());
  EXPECT_TRUE(state->blockedEvents.empty());
  ASSERT_EQ(state->pendingReturns.size(), 1u);
  EXPECT_EQ(state->pendingReturns.back().call, &trigger(4));
  EXPECT_EQ(state->pendingReturns.back().value->str(), "false");
  EXPECT_TRUE(state->isBlocked(p));  // pending until its return is taken

  // A second reply to the same call finds it among the pending ones.
  state->setReply(p);
  EXPECT_EQ(state->pendingReturns.size(), 2u);
  // A reply without an expression leaves the value null, and the earlier pending entry is kept
  // beside it.
  EXPECT_EQ(state->pendingReturns.back().value, nullptr);
}

}  // namespace
}  // namespace statetest
