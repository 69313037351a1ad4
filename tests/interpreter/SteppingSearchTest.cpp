// The stepping search over walks that drop and add events at a trace's end: after every step
// its states are those of a search of the trace from the initial state, also where a walk
// leaves the prefixes that one search readied or parts from the searched trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "interpreter/Search.h"
#include "interpreter/SteppingSearch.h"
#include "tests/interpreter/InterpreterFixture.h"

namespace {

using interptest::Trace;

// Busy for ever after a; a component whose handler waits for its required port.
const char* const Models = R"(
interface Busy {
  in void a();
  in void b();
  out void o();
  behaviour {
    void f() { o; f(); }
    on a: f();
    on b: {}
  }
}
interface Lamp {
  in void light();
  behaviour { on light: {} }
}
interface Switch {
  in void up();
  behaviour { on up: {} }
}
component Wall {
  provides Switch s;
  requires Lamp l;
  behaviour { on s.up(): l.light(); }
}
)";

/// What the questions read of the states: for a component in their order, for an interface
/// only as a set.
std::vector<std::string> identities(const ModelStates& states, bool inOrder) {
  std::vector<std::string> texts;
  for (const auto& state : states) {
    texts.push_back(state->FutureKey() + " at " + std::to_string(state->namedEventTraceIndex) +
                    (state->IsProgramError() ? " error" : ""));
  }
  if (!inOrder) {
    std::sort(texts.begin(), texts.end());
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
  }
  return texts;
}

Trace repeated(const Trace& part, std::size_t times) {
  Trace trace;
  for (std::size_t i = 0; i < times; ++i) trace.insert(trace.end(), part.begin(), part.end());
  return trace;
}

/// A walk's steps: "-" drops the last event, "?" compares the states, any other adds an event.
struct Walk {
  const char* name;
  const char* model;
  Trace start;
  SteppingSearch::Heading heading;
  std::vector<std::string> steps;
};

void PrintTo(const Walk& walk, std::ostream* out) {
  *out << walk.name;
}

std::vector<std::string> askedAfterEach(const std::string& step, std::size_t times) {
  std::vector<std::string> steps;
  for (std::size_t i = 0; i < times; ++i) steps.insert(steps.end(), {step, "?"});
  return steps;
}

Trace busyRun(std::size_t outputs) {
  Trace trace{"b", "return", "a"};
  trace.insert(trace.end(), outputs, "o");
  return trace;
}

const Trace WallCycle{"s.up", "l.light", "l.return", "s.return"};

std::vector<Walk> walks() {
  using Heading = SteppingSearch::Heading;
  return {
      // Down to nothing, past the first search's prefixes and the next one's.
      {"BackOverSeveralSearches", "Busy", busyRun(60), Heading::Back, askedAfterEach("-", 63)},
      {"ComponentBack", "Wall", repeated(WallCycle, 12), Heading::Back, askedAfterEach("-", 48)},
      // Events added before a question, a rejected one, drops into the added ones and below.
      {"AheadAndBack", "Busy", {}, Heading::Ahead, {"?", "b", "return", "a", "?", "o", "o",
                                                    "?", "-", "?",      "b", "?", "-", "o",
                                                    "?", "-", "-",      "-", "?", "-", "?"}},
      // Parting from the searched trace inside the readied prefixes.
      {"BackThenOtherEvent",
       "Busy",
       {"b", "return", "b", "return"},
       Heading::Back,
       {"?", "-", "-", "?", "a", "?", "o", "?", "-", "-", "?"}},
      {"ComponentAhead",
       "Wall",
       {},
       Heading::Ahead,
       {"s.up", "?", "l.light", "l.return", "?", "s.return", "s.up", "?", "-", "-", "?", "l.return",
        "?"}},
  };
}

class SteppingSearchTest : public interptest::InterpreterFixture,
                           public ::testing::WithParamInterface<Walk> {};

TEST_P(SteppingSearchTest, StatesAfterEveryStepAreThoseOfAFreshSearch) {
  const Walk& walk = GetParam();
  loadResolved(Models);
  SteppingSearch search(named<ozm::ModelDeclaration>(walk.model), internAll(walk.start),
                        walk.heading);
  // The keys of equal states name their instance: the fresh search runs on the same one.
  const auto& instance = search.instance();
  const bool inOrder = instance->isComponent();
  Trace trace = walk.start;
  for (std::size_t i = 0; i < walk.steps.size(); ++i) {
    const std::string& step = walk.steps[i];
    if (step == "-") {
      search.dropLast();
      trace.pop_back();
    } else if (step == "?") {
      ASSERT_EQ(textsOf(search.trace()), trace);
      EXPECT_EQ(identities(search.states(), inOrder),
                identities(QuestionStates(instance, trace), inOrder))
          << "step " << i << " " << ::testing::PrintToString(trace);
    } else {
      search.extend(internText(step));
      trace.push_back(step);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Walks, SteppingSearchTest, ::testing::ValuesIn(walks()),
                         [](const ::testing::TestParamInfo<Walk>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
