// The search over small parsed models: which states match a trace and in which order, which
// events may extend it, and whether the model is still busy after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "interpreter/Search.h"
#include "tests/interpreter/SearchFixture.h"

namespace {

using searchtest::Trace;

class SearchTest : public searchtest::SearchFixture {
 protected:
  /// Each state's variables as the diagram shows them, e.g. "x=1".
  static std::vector<std::string> shownVariables(const ModelStates& states) {
    std::vector<std::string> texts;
    for (const auto& state : states) texts.push_back(shown(state->variables));
    return texts;
  }

  // What the questions read of a state, and the steps it recorded.
  static std::string identity(const ModelState& state) {
    std::string text = state.FutureKey();
    for (ProgramStepKind kind : kinds(state)) {
      text += ' ';
      text += std::to_string(static_cast<int>(kind));
    }
    return text;
  }

  // A component's questions read its states in order; an interface's merged states only as a set.
  static std::vector<std::string> identities(const ModelStates& states, bool inOrder) {
    std::vector<std::string> texts;
    for (const auto& state : states) texts.push_back(identity(*state));
    if (!inOrder) {
      std::sort(texts.begin(), texts.end());
      texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    }
    return texts;
  }
};

// Two ways to produce f: silently before the call is taken, or in the call's handler.
const char* const TwoWays = R"(
interface ITwo {
  in void e();
  out void f();
  behaviour {
    bool x = false;
    on optional: { f; x = true; }
    on e: { }
  }
}
)";

TEST_F(SearchTest, TraceAcceptedInTwoWaysYieldsBothInFoundOrder) {
  loadModel(R"(
interface IChoice {
  in void e();
  out void f();
  behaviour {
    subint Small { 0 .. 3 };
    Small x = 0;
    on e: {
      [true] { f; x = 1; }
      [true] { f; x = 2; }
    }
  }
}
)");
  const ModelStates states = MatchingStates(instanceOf("IChoice"), {"e", "f", "return"});
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(shownVariables(states), (std::vector<std::string>{"x=1", "x=2"}));
  for (const auto& state : states) {
    EXPECT_TRUE(state->IsSolution());
    EXPECT_EQ(state->namedEventTraceIndex, 3u);
  }
}

TEST_F(SearchTest, SilentAlternativeIsFoundBeforeTheTracesCall) {
  loadModel(TwoWays);
  // f before the call: only the silent way. f after it: first silently before e, then after e.
  EXPECT_EQ(shownVariables(MatchingStates(instanceOf("ITwo"), {"f", "e", "return"})),
            (std::vector<std::string>{"x=true"}));
  EXPECT_EQ(shownVariables(MatchingStates(instanceOf("ITwo"), {"e", "return"})),
            (std::vector<std::string>{"x=false"}));
}

const char* const Guarded = R"(
interface IGuarded {
  in void e();
  in void g();
  out void f();
  behaviour {
    bool b = false;
    [!b] on e: { f; b = true; }
    [b] on g: { b = false; }
  }
}
)";

TEST_F(SearchTest, TraceThatEveryPathDeadEndsYieldsTheFirstFurthestDeadEndAsError) {
  loadModel(Guarded);
  // The silent activation is found first and explains the failure: the guarded choice waited
  // for an event that never came.
  const ModelStates states = MatchingStates(instanceOf("IGuarded"), {"g"});
  ASSERT_EQ(states.size(), 1u);
  EXPECT_TRUE(states.front()->IsProgramError());
  EXPECT_EQ(states.front()->GetMessage(), " (implicitly) illegal");
  EXPECT_EQ(states.front()->namedEventTraceIndex, 0u);

  // Later in the trace: the dead ends after the first thread are the furthest.
  const ModelStates later = MatchingStates(instanceOf("IGuarded"), {"e", "f", "return", "e"});
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(later.front()->namedEventTraceIndex, 3u);
  EXPECT_EQ(later.front()->GetMessage(), " (implicitly) illegal");
}

TEST_F(SearchTest, IdleDeadEndIsAnInvalidEventTrace) {
  loadModel(R"(
interface IC { in void ce(); }
component C {
  provides IC p;
  behaviour { on p.ce: { } }
}
)");
  const ModelStates states = MatchingStates(instanceOf("C"), {"p.ce", "p.return", "q.x"});
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states.front()->GetMessage(), "Invalid event trace");
  EXPECT_EQ(states.front()->namedEventTraceIndex, 2u);
}

const char* const Erring = R"(
interface IErr {
  in void e();
  out void f();
  behaviour {
    on e: {
      [true] illegal;
      [true] f;
      [true] { f; illegal; }
    }
  }
}
)";

TEST_F(SearchTest, ErrorsComeFirstFurthestErrorFirst) {
  loadModel(Erring);
  // After e alone the f branches stop before their out-event: one solution, two errors.
  const ModelStates afterCall = MatchingStates(instanceOf("IErr"), {"e"});
  ASSERT_EQ(afterCall.size(), 3u);
  EXPECT_EQ(messages(afterCall), (std::vector<std::string>{"illegal", "", ""}));
  EXPECT_TRUE(afterCall[0]->IsProgramError());
  EXPECT_TRUE(afterCall[1]->IsSolution());

  // With f in the trace the error after f got further than the one before it.
  const ModelStates afterOut = MatchingStates(instanceOf("IErr"), {"e", "f"});
  ASSERT_EQ(afterOut.size(), 3u);
  EXPECT_EQ(messages(afterOut), (std::vector<std::string>{"illegal", "illegal", ""}));
  EXPECT_EQ(afterOut[0]->namedEventTraceIndex, 2u);
  EXPECT_EQ(afterOut[1]->namedEventTraceIndex, 1u);
  EXPECT_TRUE(afterOut[2]->IsSolution());
}

TEST_F(SearchTest, ModelWithoutBehaviourIsItsOwnError) {
  loadModel("interface IBare { in void e(); }");
  const ModelStates states = MatchingStates(instanceOf("IBare"), {"e"});
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states.front()->GetMessage(), "model has no behaviour: IBare");
  EXPECT_TRUE(EligibleEvents(instanceOf("IBare"), {}).empty());
  EXPECT_FALSE(IsModelOccupied(instanceOf("IBare"), {}));
}

TEST_F(SearchTest, OccupiedOnlyWhenEveryWayIsInsideAThread) {
  loadModel(R"(
interface IBusy {
  in void e();
  out void f();
  out void h();
  behaviour {
    on e: { f; }
    on optional: {
      [true] f;
      [true] { f; h; }
    }
  }
}
)");
  struct Case {
    Trace trace;
    bool occupied;
  };
  const Case cases[] = {
      {{}, false},
      {{"e"}, true},
      {{"e", "f"}, true},
      {{"e", "f", "return"}, false},
      // One way ends its silent thread after f, the other still waits to send h.
      {{"f"}, false},
      {{"f", "h"}, false},
      // Broken trace: the first state is an error.
      {{"h"}, false},
  };
  // The answer from the states of one search is the same as the answer of its own search.
  for (const Case& c : cases) {
    EXPECT_EQ(IsModelOccupied(instanceOf("IBusy"), c.trace), c.occupied)
        << ::testing::PrintToString(c.trace);
    EXPECT_EQ(IsModelOccupied(QuestionStates(instanceOf("IBusy"), c.trace)), c.occupied)
        << ::testing::PrintToString(c.trace);
  }
}

TEST_F(SearchTest, InterfaceEligibleEventsFollowTheBehaviour) {
  loadModel(Guarded);
  struct Case {
    Trace trace;
    EventNameSet eligible;
  };
  const Case cases[] = {
      {{}, {"e"}},
      {{"e"}, {"f"}},
      {{"e", "f"}, {"return"}},
      {{"e", "f", "return"}, {"g"}},
      // A broken trace has no continuation.
      {{"g"}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EligibleEvents(instanceOf("IGuarded"), c.trace), c.eligible)
        << ::testing::PrintToString(c.trace);
    const auto instance = instanceOf("IGuarded");
    EXPECT_EQ(EligibleEvents(instance, c.trace, QuestionStates(instance, c.trace)), c.eligible)
        << ::testing::PrintToString(c.trace);
  }
}

TEST_F(SearchTest, CandidateThatCanBreakTheModelIsNotEligible) {
  loadModel(Erring);
  // e may lead to f, but also to illegal: not eligible. f alone dead-ends everywhere.
  EXPECT_EQ(EligibleEvents(instanceOf("IErr"), {}), EventNameSet{});
}

// A component between a client on p and a server on r.
const char* const Relay = R"(
interface IClient {
  in void call();
  behaviour { on call: { } }
}
interface IServer {
  in void work();
  out void note();
  behaviour {
    on work: { }
    on optional: { note; }
  }
}
component Relay {
  provides IClient p;
  requires IServer r;
  behaviour {
    on p.call: { r.work(); }
    on r.note: { }
  }
}
)";

TEST_F(SearchTest, ComponentEligibleEventsAskThePortsOrTheComponent) {
  loadModel(Relay);
  struct Case {
    Trace trace;
    EventNameSet eligible;
  };
  const Case cases[] = {
      // Idle: the client may call, the server may notify.
      {{}, {"p.call", "r.note"}},
      // Acting on a call from p: the component's own next action.
      {{"p.call"}, {"r.work"}},
      // Awaiting the server's return: what the server's interface may do next.
      {{"p.call", "r.work"}, {"r.return"}},
      {{"p.call", "r.work", "r.return"}, {"p.return"}},
      {{"p.call", "r.work", "r.return", "p.return"}, {"p.call", "r.note"}},
      // A notification is queued without a thread; the queue is then handled.
      {{"r.note"}, {"p.call", "r.note"}},
      {{"p.return"}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EligibleEvents(instanceOf("Relay"), c.trace), c.eligible)
        << ::testing::PrintToString(c.trace);
    const auto instance = instanceOf("Relay");
    EXPECT_EQ(EligibleEvents(instance, c.trace, QuestionStates(instance, c.trace)), c.eligible)
        << ::testing::PrintToString(c.trace);
  }
}

// Replies of a whole-int subrange, given by an interface and awaited by a component.
const char* const WideReplies = R"(
interface IWide {
  subint Wide { 0 .. 2147483647 };
  in Wide get();
  in void reset();
  behaviour {
    Wide n = 2147483647;
    on get: reply(n);
    on reset: n = 0;
  }
}
interface IClient {
  in void call();
  behaviour { on call: { } }
}
component Caller {
  provides IClient p;
  requires IWide r;
  behaviour {
    IWide.Wide last = 0;
    on p.call: last = r.get();
  }
}
)";

TEST_F(SearchTest, WideRepliesAreFoundWithoutListingEveryValue) {
  loadModel(WideReplies);
  struct Case {
    const char* model;
    Trace trace;
    EventNameSet eligible;
  };
  const Case cases[] = {
      {"IWide", {"get"}, {"2147483647"}},
      {"IWide", {"reset", "return", "get"}, {"0"}},
      {"IWide", {"get", "2147483647"}, {"get", "reset"}},
      {"IWide", {"get", "0"}, {}},
      // Awaiting the return: the port's interface gives the one value.
      {"Caller", {"p.call", "r.get"}, {"r.2147483647"}},
      // The component alone takes any value of the type, and nothing else.
      {"Caller", {"p.call", "r.get", "r.5"}, {"p.return"}},
      {"Caller", {"p.call", "r.get", "r.2147483648"}, {}},
  };
  for (const Case& c : cases) {
    const auto instance = instanceOf(c.model);
    EXPECT_EQ(EligibleEvents(instance, c.trace), c.eligible) << ::testing::PrintToString(c.trace);
    EXPECT_EQ(EligibleEvents(instance, c.trace, 1), c.eligible)
        << ::testing::PrintToString(c.trace);
  }
}

TEST_F(SearchTest, ComponentIsOccupiedWhileItsThreadWaits) {
  loadModel(Relay);
  EXPECT_FALSE(IsModelOccupied(instanceOf("Relay"), {}));
  EXPECT_TRUE(IsModelOccupied(instanceOf("Relay"), {"p.call", "r.work"}));
  EXPECT_FALSE(IsModelOccupied(instanceOf("Relay"), {"p.call", "r.work", "r.return", "p.return"}));
  EXPECT_TRUE(IsModelOccupied(QuestionStates(instanceOf("Relay"), {"p.call", "r.work"})));
  EXPECT_FALSE(IsModelOccupied(QuestionStates(instanceOf("Relay"), {"p.return"})));
}

// Traces whose states at the end depend on the end: a call whose return lies beyond it, a queue
// handled after it, a choice with a silent way, errors and dead ends on the way.
struct PrefixCase {
  const char* text;
  const char* model;
  Trace trace;
};

const PrefixCase PrefixCases[] = {
    {TwoWays, "ITwo", {"e", "return", "f", "e", "return", "f"}},
    {Guarded, "IGuarded", {"e", "f", "return", "g", "return", "e", "f"}},
    {Erring, "IErr", {"e", "f", "return", "e"}},
    {Guarded, "IGuarded", {"e", "f", "return", "e", "g"}},
    {Relay, "Relay", {"r.note", "r.note", "p.call", "r.work", "r.note", "r.return", "p.return"}},
    {Relay, "Relay", {"p.call", "r.work", "r.return", "p.return", "p.return", "p.call"}},
};

class PrefixSearchTest : public SearchTest, public ::testing::WithParamInterface<PrefixCase> {};

TEST_P(PrefixSearchTest, PrefixStatesAreThoseOfTheirOwnSearch) {
  const PrefixCase& c = GetParam();
  loadModel(c.text);
  const auto instance = instanceOf(c.model);
  const bool inOrder = instance->isComponent();
  QuestionSearch search(instance, internAll(c.trace), c.trace.size());
  ASSERT_EQ(search.lowest(), 0u);
  EXPECT_EQ(identities(search.states(), inOrder),
            identities(QuestionStates(instance, c.trace), inOrder));
  for (std::size_t length = c.trace.size(); length-- > 0;) {
    const Trace prefix(c.trace.begin(), c.trace.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_EQ(identities(search.prefixStates(length), inOrder),
              identities(QuestionStates(instance, prefix), inOrder))
        << ::testing::PrintToString(prefix);
  }
}

TEST_P(PrefixSearchTest, MergedStatesAreTheDistinctMatchingStates) {
  const PrefixCase& c = GetParam();
  loadModel(c.text);
  const auto instance = instanceOf(c.model);
  for (std::size_t length = 0; length <= c.trace.size(); ++length) {
    const Trace prefix(c.trace.begin(), c.trace.begin() + static_cast<std::ptrdiff_t>(length));
    const ModelStates all = MatchingStates(instance, prefix);
    const ModelStates merged = QuestionStates(instance, prefix);
    if (all.size() == 1 && all.front()->IsProgramError()) {
      // Which of the furthest dead ends explains a broken trace is the merge's own choice.
      ASSERT_EQ(merged.size(), 1u);
      EXPECT_TRUE(merged.front()->IsProgramError());
      EXPECT_EQ(merged.front()->namedEventTraceIndex, all.front()->namedEventTraceIndex);
      continue;
    }
    EXPECT_EQ(identities(merged, false), identities(all, false))
        << ::testing::PrintToString(prefix);
  }
}

TEST_P(PrefixSearchTest, ExtendedStatesAreThoseOfTheirOwnSearch) {
  const PrefixCase& c = GetParam();
  loadModel(c.text);
  const auto instance = instanceOf(c.model);
  const bool inOrder = instance->isComponent();
  QuestionSearch search(instance, {}, 0);
  for (const std::string& event : c.trace) {
    search.extend(internText(event));
    const Trace searched = textsOf(search.trace());
    EXPECT_EQ(identities(search.states(), inOrder),
              identities(QuestionStates(instance, searched), inOrder))
        << ::testing::PrintToString(searched);
  }
}

INSTANTIATE_TEST_SUITE_P(Traces, PrefixSearchTest, ::testing::ValuesIn(PrefixCases),
                         [](const ::testing::TestParamInfo<PrefixCase>& info) {
                           return info.param.model + std::to_string(info.index);
                         });

TEST_F(SearchTest, WindowHoldsTheLastPrefixes) {
  loadModel(Guarded);
  QuestionSearch search(instanceOf("IGuarded"), internAll({"e", "f", "return", "g", "return"}), 2);
  EXPECT_EQ(search.lowest(), 3u);
  EXPECT_EQ(QuestionSearch(instanceOf("IGuarded"), internAll({"e"}), 4).lowest(), 0u);
}

const char* const Switches = R"(
interface ISwitch {
  in void up();
  in void down();
  behaviour {
    bool lit = false;
    [!lit] on up: lit = true;
    [lit] on down: lit = false;
    [!lit] on down: illegal;
    [lit] on up: illegal;
  }
}
component CSwitch {
  provides ISwitch p;
  behaviour {
    bool shining = false;
    [!shining] on p.up: shining = true;
    [shining] on p.down: shining = false;
    [!shining] on p.down: illegal;
    [shining] on p.up: illegal;
  }
}
)";

// The identities show in the debug dump: they count a copy for every alternative of every
// choice, whether or not the search needed that copy.
TEST_F(SearchTest, FirstStateCarriesTheIdentityOfAFullCopyingSearch) {
  loadModel(std::string(Switches) + TwoWays);
  struct Case {
    std::string model;
    Trace trace;
    /// The first state's parent and own identity and the next free one, counted from the
    /// root's.
    std::int32_t parent, oid, next;
  };
  const Case cases[] = {
      {"ISwitch", {"up", "return", "down", "return"}, 8, 11, 13},
      {"ISwitch", {"up", "return", "up"}, 8, 12, 13},
      {"ISwitch", {"up", "return", "down", "down"}, 8, 11, 13},
      {"CSwitch", {"p.up", "p.return", "p.down", "p.return"}, 1, 3, 5},
      {"CSwitch", {"p.up", "p.return", "p.up"}, 1, 4, 5},
      {"ITwo", {"e", "return", "f"}, 6, 7, 9},
  };
  for (const Case& c : cases) {
    const std::int32_t root = ModelState::next_oid;
    const ModelStates states = MatchingStates(instanceOf(c.model), c.trace);
    EXPECT_EQ(states.front()->parent_oid - root, c.parent) << c.model << " " << c.trace.size();
    EXPECT_EQ(states.front()->oid - root, c.oid) << c.model << " " << c.trace.size();
    EXPECT_EQ(ModelState::next_oid - root, c.next) << c.model << " " << c.trace.size();
  }
}

TEST_F(SearchTest, LongTraceIsSearchedWithoutDeepRecursion) {
  loadModel(TwoWays);
  // Every call is a choice point with a silent alternative: the search branches once per call.
  Trace trace;
  for (int i = 0; i < 2000; ++i) {
    trace.push_back("e");
    trace.push_back("return");
  }
  const ModelStates states = MatchingStates(instanceOf("ITwo"), trace);
  ASSERT_EQ(states.size(), 1u);
  EXPECT_TRUE(states.front()->IsSolution());
  EXPECT_EQ(states.front()->namedEventTraceIndex, trace.size());
}

}  // namespace
