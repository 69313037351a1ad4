// The stepping questions answered from merged states against the same questions answered from
// every state of a full enumeration, on small non-deterministic models: a merge must never be
// told apart, whether the states are asked for afresh or by a search stepping ahead or back.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/Search.h"
#include "interpreter/SteppingSearch.h"
#include "interpreter/TraceChannel.h"
#include "tests/interpreter/SearchFixture.h"

namespace {

using searchtest::Trace;

// Each call flips a flag or leaves it, so the paths double with every call while the distinct
// states stay a handful; the other events then read the flag: an output, an illegal event, a dead
// end. The component also asks its required port for a value that may be either. The waiter's
// run blocks or not, as its first call chose: its states then differ in what a component's first
// state tells, idle or acting, and a merge that kept either would answer wrongly for the other.
// Every declaration has a name of its own, which the fixture's binding needs.
const char* const Flips = R"(
interface IFlip {
  in void a();
  in void b();
  in void c();
  in void d();
  out void o();
  behaviour {
    bool f = false;
    on a: f = !f;
    on a: {}
    [f] on b: o;
    [!f] on b: {}
    [f] on c: illegal;
    [!f] on c: {}
    [f] on d: {}
  }
}
interface IPort {
  in void call();
  in void ask();
  in void check();
  out void sent();
  behaviour {
    on call: {}
    on ask: {}
    on ask: sent;
    on check: {}
  }
}
interface ISensor {
  in bool dark();
  behaviour {
    on dark: reply(true);
    on dark: reply(false);
  }
}
component CFlip {
  provides IPort p;
  requires ISensor s;
  behaviour {
    bool g = false;
    on p.call(): g = !g;
    on p.call(): {}
    [g] on p.ask(): p.sent();
    [!g] on p.ask(): {}
    [g] on p.check(): illegal;
    [!g] on p.check(): g = s.dark();
  }
}
interface IJob {
  in void start();
  out void finished();
  behaviour {
    bool running = false;
    [!running] on start: running = true;
    [running] on optional: { finished; running = false; }
  }
}
interface ISync {
  in void run();
  in void set();
  in void toggle();
  behaviour {
    on run: {}
    on set: {}
    on toggle: {}
  }
}
component CWaiter {
  provides ISync api;
  requires IJob job;
  behaviour {
    bool m = false;
    bool h = false;
    on api.set(): m = true;
    on api.set(): {}
    on api.toggle(): h = !h;
    on api.toggle(): {}
    [m] on api.run(): blocking job.start();
    [!m] on api.run(): job.start();
    on job.finished(): api.reply();
  }
}
)";

Trace calls(const Trace& call, std::size_t times, const Trace& end = {}) {
  Trace trace;
  for (std::size_t i = 0; i < times; ++i) trace.insert(trace.end(), call.begin(), call.end());
  trace.insert(trace.end(), end.begin(), end.end());
  return trace;
}

/// The waiter's run blocks or not, as the first call chose; the toggles between copy both.
Trace modesDiffer(std::size_t toggles, const Trace& end = {}) {
  Trace trace = calls({"api.set", "api.return"}, 1);
  const Trace run =
      calls({"api.toggle", "api.return"}, toggles, {"api.run", "job.start", "job.return"});
  trace.insert(trace.end(), run.begin(), run.end());
  trace.insert(trace.end(), end.begin(), end.end());
  return trace;
}

const Trace IfaceCall{"a", "return"};
const Trace PortCall{"p.call", "p.return"};

struct Case {
  const char* name;
  const char* model;
  Trace trace;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

// Five calls and more: 32 paths and more, beyond the sort's stable range.
const Case Cases[] = {
    {"InterfaceOutput", "IFlip", calls(IfaceCall, 5, {"b", "o", "return", "a"})},
    {"InterfaceIllegal", "IFlip", calls(IfaceCall, 5, {"c", "return", "a", "return"})},
    {"InterfaceDeadEnds", "IFlip", calls(IfaceCall, 6, {"d", "return", "b", "o", "o"})},
    {"ComponentOutput", "CFlip", calls(PortCall, 5, {"p.ask", "p.sent", "p.return", "p.call"})},
    {"ComponentIllegal", "CFlip", calls(PortCall, 5, {"p.check", "p.return", "p.call"})},
    {"ComponentRequired", "CFlip",
     calls(PortCall, 5, {"p.check", "s.dark", "s.false", "p.return", "p.ask", "p.return"})},
    {"ComponentDeadEnds", "CFlip", calls(PortCall, 6, {"p.ask", "p.return", "p.sent", "p.check"})},
    {"ComponentModesDiffer", "CWaiter", modesDiffer(4, {"job.finished", "api.return", "api.run"})},
};

class MergedQuestionsTest : public searchtest::SearchFixture,
                            public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override { loadModel(Flips); }

  /// What the stepping programs read of the states of a trace.
  static std::string answers(const std::shared_ptr<const ModelInstance>& instance,
                             const Trace& trace, const ModelStates& states,
                             const PortSearches& searchedPorts = {}) {
    std::string text = "accepted " + std::to_string(states.front()->namedEventTraceIndex);
    text += IsModelOccupied(states) ? ", occupied, eligible" : ", idle, eligible";
    for (const std::string& name :
         EligibleEvents(instance, trace, states, searchedPorts, kEveryEligible))
      text += " " + name;
    return text;
  }

  /// Each port's interface searched against its part of the trace, every state kept, as the
  /// diagram's program does before it draws the component.
  static PortSearches portSearches(const ozm::ComponentDeclaration& component, const Trace& trace) {
    PortSearches searches;
    for (const ozm::PortDeclaration* port : component.getPorts()) {
      searches[port] = SearchPort(*port, channel::portPart(trace, port->getName()));
    }
    return searches;
  }

  std::string everyStateAnswers(const Trace& trace) const {
    const auto instance = instanceOf(GetParam().model);
    return answers(instance, trace, MatchingStates(instance, trace));
  }

  static Trace prefix(const Trace& trace, std::size_t length) {
    return Trace(trace.begin(), trace.begin() + static_cast<std::ptrdiff_t>(length));
  }
};

TEST_P(MergedQuestionsTest, FreshSearchAnswersAsEveryState) {
  const auto instance = instanceOf(GetParam().model);
  const Trace& trace = GetParam().trace;
  for (std::size_t length = 0; length <= trace.size(); ++length) {
    const Trace asked = prefix(trace, length);
    EXPECT_EQ(answers(instance, asked, QuestionStates(instance, asked)), everyStateAnswers(asked))
        << ::testing::PrintToString(asked);
  }
}

TEST_P(MergedQuestionsTest, SteppingAheadAnswersAsEveryState) {
  const Trace& trace = GetParam().trace;
  SteppingSearch search(named<ozm::ModelDeclaration>(GetParam().model), {});
  for (const std::string& event : trace) {
    search.extend(internText(event));
    const Trace searched = textsOf(search.trace());
    EXPECT_EQ(answers(search.instance(), searched, search.states()), everyStateAnswers(searched))
        << ::testing::PrintToString(searched);
  }
}

TEST_P(MergedQuestionsTest, SteppingBackAnswersAsEveryState) {
  SteppingSearch search(named<ozm::ModelDeclaration>(GetParam().model), internAll(GetParam().trace),
                        SteppingSearch::Heading::Back);
  for (;;) {
    const Trace searched = textsOf(search.trace());
    EXPECT_EQ(answers(search.instance(), searched, search.states()), everyStateAnswers(searched))
        << ::testing::PrintToString(searched);
    if (search.trace().empty()) break;
    search.dropLast();
  }
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Models, MergedQuestionsTest, ::testing::ValuesIn(Cases), caseName);

/// Only a component has ports whose earlier searches the questions may read.
class PortSearchReuseTest : public MergedQuestionsTest {};

std::vector<Case> componentCases() {
  std::vector<Case> cases;
  for (const Case& c : Cases) {
    if (std::string_view(c.name).starts_with("Component")) cases.push_back(c);
  }
  return cases;
}

// The ports' earlier searches answer where they were for the very part of the trace asked about,
// and are passed over where not: those of the whole trace are offered for each prefix too.
TEST_P(PortSearchReuseTest, EarlierPortSearchesAnswerAsFreshOnes) {
  const auto* component = named<ozm::ModelDeclaration>(GetParam().model).asComponentDeclaration();
  ASSERT_NE(component, nullptr);
  const auto instance = instanceOf(GetParam().model);
  const Trace& trace = GetParam().trace;
  const PortSearches ofWholeTrace = portSearches(*component, trace);
  for (std::size_t length = 0; length <= trace.size(); ++length) {
    const Trace asked = prefix(trace, length);
    const ModelStates states = MatchingStates(instance, asked);
    const std::string expected = answers(instance, asked, states);
    EXPECT_EQ(answers(instance, asked, states, portSearches(*component, asked)), expected)
        << ::testing::PrintToString(asked);
    EXPECT_EQ(answers(instance, asked, states, ofWholeTrace), expected)
        << ::testing::PrintToString(asked);
  }
}

INSTANTIATE_TEST_SUITE_P(Components, PortSearchReuseTest, ::testing::ValuesIn(componentCases()),
                         caseName);

class MergeCountTest : public searchtest::SearchFixture {};

// The merge is what keeps the work to the distinct states, however many calls: every case but
// the one whose states differ in what a component's first state tells merges them.
TEST_F(MergeCountTest, QuestionsKeepOnlyTheDistinctStatesWhereNothingTellsThemApart) {
  loadModel(Flips);
  struct Count {
    const char* model;
    Trace trace;
    std::size_t every, asked;
  };
  const Count counts[] = {
      {"IFlip", calls(IfaceCall, 6), 64, 4},
      {"IFlip", calls(IfaceCall, 10), 1024, 4},
      {"CFlip", calls(PortCall, 6), 64, 4},
      {"CFlip", calls(PortCall, 10), 1024, 4},
      {"CFlip", calls(PortCall, 6, {"p.ask"}), 64, 4},
      {"CWaiter", modesDiffer(5), 64, 64},
  };
  for (const Count& c : counts) {
    const auto instance = instanceOf(c.model);
    EXPECT_EQ(MatchingStates(instance, c.trace).size(), c.every) << c.model << c.trace.size();
    EXPECT_EQ(QuestionStates(instance, c.trace).size(), c.asked) << c.model << c.trace.size();
  }
}

}  // namespace
