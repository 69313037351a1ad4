// The diagram's first run found by counting the runs of merged states against the first state of
// the full enumeration, on non-deterministic models and random traces through them: the drawn
// steps and every answer read from the states must be the same, whatever the number of runs,
// and where the enumeration's order decides more (errors, dead ends) it answers itself.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "interpreter/FirstRun.h"
#include "interpreter/IntroSort.h"
#include "interpreter/MicroTrace.h"
#include "interpreter/Search.h"
#include "interpreter/SequenceDiagram.h"
#include "interpreter/TraceAnnotator.h"
#include "interpreter/TraceChannel.h"
#include "tests/interpreter/SearchFixture.h"

namespace {

using searchtest::Trace;

// Each call flips a flag or leaves it, or takes one of two equal handlers; the other events read
// the flag: an output, an illegal event, a dead end. The component's provided port may answer
// a question or not, and its required port gives either value.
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
interface ITwice {
  in void t();
  behaviour {
    on t: {}
    on t: {}
  }
}
interface IAsk {
  in void call();
  in void ask();
  out void sent();
  behaviour {
    on call: {}
    on ask: {}
    on ask: sent;
  }
}
interface IDark {
  in bool dark();
  behaviour {
    on dark: reply(true);
    on dark: reply(false);
  }
}
component CFlip {
  provides IAsk p;
  requires IDark s;
  behaviour {
    bool g = false;
    on p.call(): g = !g;
    on p.call(): {}
    [g] on p.ask(): p.sent();
    [!g] on p.ask(): g = s.dark();
  }
}
)";

// The benchmark ladder's two models.
const char* const LadderInterface = "interface I { in void a(); behaviour { on a: {} on a: {} } }";
const char* const LadderComponent =
    "interface P { in void a(); behaviour { on a: {} } }\n"
    "component C { provides P p; behaviour { bool b = false; on p.a(): b = !b; on p.a(): {} } }";

struct Model {
  const char* name;
  const char* text;
  const char* model;
  /// A call that doubles the runs, taken often, so that a short trace has many of them.
  Trace call;
  /// Entries a random trace may hold where no eligible event leads on.
  Trace alphabet;
};

void PrintTo(const Model& m, std::ostream* out) {
  *out << m.name;
}

const Model Models[] = {
    {"Flips", Flips, "IFlip", {"a", "return"}, {"a", "b", "c", "d", "o", "return"}},
    {"EqualHandlers", Flips, "ITwice", {"t", "return"}, {"t", "return"}},
    {"Component",
     Flips,
     "CFlip",
     {"p.call", "p.return"},
     {"p.call", "p.ask", "p.sent", "p.return", "s.dark", "s.true", "s.false", "s.return"}},
    {"LadderInterface", LadderInterface, "I", {"a", "return"}, {"a", "return"}},
    {"LadderComponent", LadderComponent, "C", {"p.a", "p.return"}, {"p.a", "p.return"}},
};

/// What lanechart reads of the states of a trace: the first one's diagram, and the questions of
/// the deadlock rule.
struct Drawn {
  std::string diagram;
  std::string answers;
  /// How many states the full enumeration found, every one a solution.
  std::size_t solutions = 0;
};

class FirstRunTest : public searchtest::SearchFixture, public ::testing::WithParamInterface<Model> {
 protected:
  void SetUp() override { loadResolved(GetParam().text); }

  const ozm::ModelDeclaration& model() const {
    return named<ozm::ModelDeclaration>(GetParam().model);
  }

  /// As lanechart draws it, the ports searched first; `counted` counts every run where it can.
  Drawn draw(Trace trace, bool counted) const {
    const ozm::ComponentDeclaration* component = model().asComponentDeclaration();
    PortSearches ports;
    PortStepsMap steps;
    if (component != nullptr) {
      for (const ozm::PortDeclaration* port : component->getPorts()) {
        const Trace part = channel::portPart(trace, port->getName());
        PortSearch search = counted ? SearchPortFirst(*port, part, 0) : SearchPort(*port, part);
        steps[port] = search.states.front()->GetProgramTrace();
        ports[port] = std::move(search);
      }
      trace = TraceAnnotator::add_queue_flushes(trace, steps);
    }
    const auto instance = instanceOf(GetParam().model);
    const ModelStates states =
        counted ? FirstMatchingStates(instance, trace, 0) : MatchingStates(instance, trace);
    Drawn drawn;
    std::ostringstream diagram;
    if (component != nullptr) {
      printTrace(MicroTrace(*states.front(), steps), TtConstrained, diagram);
    } else {
      printTrace(MicroTrace(*states.front()), TtInterface, diagram);
    }
    drawn.diagram = diagram.str();
    drawn.answers = "accepted " + std::to_string(states.front()->namedEventTraceIndex);
    drawn.answers += IsModelOccupied(states) ? ", occupied, eligible" : ", idle, eligible";
    for (const std::string& name : EligibleEvents(instance, trace, states, ports, kEveryEligible))
      drawn.answers += " " + name;
    for (const auto& state : states) drawn.solutions += state->IsSolution() ? 1 : 0;
    if (drawn.solutions != states.size()) drawn.solutions = 0;
    return drawn;
  }

  /// A walk through eligible events, the call as often as the others together; now and then
  /// an entry of the alphabet instead, which may break the model.
  Trace randomTrace(std::mt19937& random, std::size_t length) const {
    const auto instance = instanceOf(GetParam().model);
    const Trace& alphabet = GetParam().alphabet;
    const Trace& call = GetParam().call;
    Trace trace;
    while (trace.size() < length) {
      const EventNameSet eligible = EligibleEvents(instance, trace);
      if (eligible.count(call.front()) != 0 && random() % 2 == 0) {
        trace.insert(trace.end(), call.begin(), call.end());
      } else if (eligible.empty() || random() % 8 == 0) {
        trace.push_back(alphabet[random() % alphabet.size()]);
      } else {
        trace.push_back(*std::next(eligible.begin(), random() % eligible.size()));
      }
    }
    return trace;
  }
};

TEST_P(FirstRunTest, CountedFirstRunIsDrawnAndAnsweredAsTheEnumerationsFirst) {
  std::mt19937 random(38);
  std::size_t beyondStableOrder = 0;
  for (int round = 0; round < 60; ++round) {
    const Trace trace = randomTrace(random, 4 + random() % 25);
    SCOPED_TRACE(::testing::PrintToString(trace));
    const Drawn every = draw(trace, false);
    const Drawn counted = draw(trace, true);
    EXPECT_EQ(counted.diagram, every.diagram);
    EXPECT_EQ(counted.answers, every.answers);
    if (every.solutions > introsort::InsertionThreshold) ++beyondStableOrder;
  }
  // The sort's unstable order is what the count has to foresee.
  EXPECT_GT(beyondStableOrder, 5u);
}

std::string modelName(const ::testing::TestParamInfo<Model>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Models, FirstRunTest, ::testing::ValuesIn(Models), modelName);

// Every call leaves its second handler open, depth first, and that one dies at the call's
// return: the enumeration would end within its bound, but the open alternatives outgrow theirs,
// so the runs are counted among dead ends; in the interface itself, and in a component's port.
const char* const LateDeadEnds = R"(
interface ILate {
  in void a();
  out void o();
  behaviour {
    on a: {}
    on a: o;
  }
}
component CLate {
  provides ILate p;
  behaviour {
    on p.a(): {}
  }
}
)";

class FirstRunAmongDeadEndsTest : public searchtest::SearchFixture {
 protected:
  void SetUp() override { loadResolved(LateDeadEnds); }

  /// As lanechart draws it, and the deadlock rule's answers; `first` as lanechart searches.
  std::string drawn(const std::string& name, const Trace& calls, bool first) const {
    PortSearches ports;
    PortStepsMap steps;
    Trace trace = calls;
    const auto* component = named<ozm::ModelDeclaration>(name).asComponentDeclaration();
    if (component != nullptr) {
      for (const ozm::PortDeclaration* port : component->getPorts()) {
        const Trace part = channel::portPart(trace, port->getName());
        PortSearch search = first ? SearchPortFirst(*port, part) : SearchPort(*port, part);
        steps[port] = search.states.front()->GetProgramTrace();
        ports[port] = std::move(search);
      }
      trace = TraceAnnotator::add_queue_flushes(trace, steps);
    }
    const auto instance = instanceOf(name);
    const ModelStates states =
        first ? FirstMatchingStates(instance, trace) : MatchingStates(instance, trace);
    std::ostringstream out;
    if (component != nullptr) {
      printTrace(MicroTrace(*states.front(), steps), TtConstrained, out);
    } else {
      printTrace(MicroTrace(*states.front()), TtInterface, out);
    }
    out << "accepted " << states.front()->namedEventTraceIndex
        << (IsModelOccupied(states) ? ", occupied, eligible" : ", idle, eligible");
    for (const std::string& eligible :
         EligibleEvents(instance, trace, states, ports, kEveryEligible))
      out << " " << eligible;
    return out.str();
  }
};

TEST_F(FirstRunAmongDeadEndsTest, ManyOpenAlternativesAreDrawnAsTheEnumerationsFirst) {
  const struct {
    const char* model;
    Trace call;
  } cases[] = {{"ILate", {"a", "return"}}, {"CLate", {"p.a", "p.return"}}};
  for (const auto& c : cases) {
    for (const std::size_t calls : {1u, 40u, 200u}) {
      Trace trace;
      for (std::size_t call = 0; call < calls; ++call)
        trace.insert(trace.end(), c.call.begin(), c.call.end());
      SCOPED_TRACE(std::string(c.model) + ", " + std::to_string(calls) + " calls");
      EXPECT_EQ(drawn(c.model, trace, true), drawn(c.model, trace, false));
    }
  }
}

}  // namespace
