// The diagram written straight as text, the diagram tree written by its own writer, and the tree
// put together from the named operations and the finishing passes give the same bytes, on the
// runs of real models: every element kind, shown selections, and each form of the error element,
// also when the error is decided after the micro trace is gone, and steps drawn alike again.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "interpreter/CommandLineUtil.h"
#include "interpreter/File.h"
#include "interpreter/ModelInstance.h"
#include "interpreter/Search.h"
#include "interpreter/SequenceDiagram.h"
#include "interpreter/TraceAnnotator.h"
#include "interpreter/TraceChannel.h"
#include "tests/CaseNames.h"

namespace {

using Trace = std::vector<std::string>;

struct ChartCase {
  const char* folder;
  const char* model;
  Trace trace;
  TraceType tt;
};

void PrintTo(const ChartCase& c, std::ostream* os) {
  *os << c.folder;
}

/// A run as lanechart makes it: ports against their part of the trace, then the model itself.
class ChartRun {
 public:
  explicit ChartRun(const ChartCase& run)
      : file(std::string(OZM_LANECHART_CASES) + "/" + run.folder + "/model.ozm", {}) {
    const ozm::ModelDeclaration* found = file.TryGetModel(run.model);
    if (found == nullptr) {
      throw std::runtime_error(std::string("no model ") + run.model);
    }
    const ozm::ModelDeclaration& model = *found;
    Trace trace = run.trace;
    if (run.tt == TtInterface) {
      trace = stripOffCspChannelName(trace, model.getName());
    } else if (run.tt == TtConstrained) {
      interpretPorts(*model.asComponentDeclaration(), trace);
      trace = TraceAnnotator::add_queue_flushes(trace, ports);
    }
    states = MatchingStates(std::make_shared<const ModelInstance>(model), trace);
  }

  std::unique_ptr<MicroTrace> microTrace() const {
    return ports.empty() ? std::make_unique<MicroTrace>(*states.front())
                         : std::make_unique<MicroTrace>(*states.front(), ports);
  }

 private:
  void interpretPorts(const ozm::ComponentDeclaration& component, const Trace& trace) {
    for (const auto* port : component.getPorts()) {
      const Trace own = channel::portPart(trace, port->getName());
      ModelStates portStates = MatchingStates(std::make_shared<const ModelInstance>(*port), own);
      if (!portStates.empty()) {
        ports[port] = std::move(portStates.front());
      }
    }
  }

  File file;
  PortStatesMap ports;
  ModelStates states;
};

std::string treeBytes(const MicroTrace& utrace, TraceType tt) {
  std::ostringstream out;
  out << buildDiagram(utrace, tt) << std::endl;
  return out.str();
}

std::string textBytes(const MicroTrace& utrace, TraceType tt) {
  std::ostringstream out;
  printTrace(utrace, tt, out);
  return out.str();
}

/// The diagram as the named operations form its elements, before the finishing passes fill in
/// and number the selections.
std::string passBytes(const MicroTrace& utrace, TraceType tt) {
  JsonValue diagram(JVT_Array);
  JsonValue traceType;
  traceType["kind"] = "TraceType";
  traceType["type"] = traceTypeName(tt);
  diagram.append(traceType);
  for (const DiagramElement& element : diagramElements(utrace)) {
    diagram.append(element.step != nullptr ? Step(*element.step) : Step(*element.port));
  }
  amend_selections(diagram);
  if (utrace.isError()) {
    const std::string message = utrace.getErrorMsg();
    if (auto locations =
            errorLocations(utrace.MainModelLastStep(), message, utrace.getErrorPlace())) {
      diagram.append(state_error(message, *locations));
    } else {
      JsonValue error;
      error["kind"] = "Error";
      error["message"] = message;
      diagram.append(error);
    }
  }
  amend_selection_index(diagram);
  std::ostringstream out;
  out << diagram << std::endl;
  return out.str();
}

class DiagramPathsTest : public ::testing::TestWithParam<ChartCase> {};

TEST_P(DiagramPathsTest, TextAndTreeGiveTheSameBytes) {
  const ChartCase& run = GetParam();
  const ChartRun chart(run);
  const auto utrace = chart.microTrace();
  EXPECT_EQ(textBytes(*utrace, run.tt), treeBytes(*utrace, run.tt));
  EXPECT_EQ(passBytes(*utrace, run.tt), treeBytes(*utrace, run.tt));
  if (utrace->isError()) {
    return;
  }
  // The error element in each of its forms: the behaviour, the armed guards, or plain.
  const std::string name = utrace->getMainModel().getName();
  const std::string messages[] = {name + " is incomplete: x", "deadlock in model " + name,
                                  "non-deterministic", "plain"};
  for (const std::string& message : messages) {
    const auto closed = chart.microTrace();
    Diagram later(*closed, run.tt);
    later.closeWithError(message, closed->MainModelLastStep(), nullptr);
    closed->error(message);
    const std::string tree = treeBytes(*closed, run.tt);
    EXPECT_EQ(textBytes(*closed, run.tt), tree) << message;
    EXPECT_EQ(later.str() + "\n", tree) << message;
    EXPECT_EQ(passBytes(*closed, run.tt), tree) << message;
  }
}

const ChartCase kRuns[] = {
    {"constrained_call_through_required_port",
     "Wall",
     {"s.switch_on", "l.light", "l.return", "s.return"},
     TtConstrained},
    {"unconstrained_ports_as_elements",
     "Wall",
     {"s.switch_on", "l.light", "l.return", "s.return"},
     TtUnconstrained},
    {"required_notification_through_queue",
     "Alarm",
     {"b.press", "t.start", "t.return", "b.return", "t.timeout"},
     TtConstrained},
    {"foreign_enum_reply_through_required_port",
     "C",
     {"p.x", "r.get", "r.J.Color_Green", "p.return"},
     TtConstrained},
    {"second_call_refused_by_provided_interface",
     "C",
     {"p.a", "p.return", "p.a", "p.return"},
     TtConstrained},
    {"illegal_in_component",
     "Wall",
     {"s.switch_on", "l.light", "l.return", "s.return", "s.switch_on"},
     TtConstrained},
    {"provided_port_reply_unblocks_a_blocked_call",
     "C",
     {"p.a", "r.go", "r.return", "p.b", "p.return", "p.return"},
     TtConstrained},
    // Steps that look alike again, with other states or other reply values.
    {"constrained_call_through_required_port",
     "Wall",
     {"s.switch_on", "l.light", "l.return", "s.return", "s.switch_off", "l.dark", "l.return",
      "s.return", "s.switch_on", "l.light", "l.return", "s.return"},
     TtConstrained},
    {"whole_int_reply_awaited",
     "C",
     {"p.x", "r.get", "r.2147483646", "p.return", "p.x", "r.get", "r.7", "p.return"},
     TtConstrained},
    // One look drawn with more state texts in turn than the diagram keeps for it.
    {"one_handler_drawn_with_many_states",
     "Dial",
     {"Dial.turn", "Dial.return", "Dial.turn", "Dial.return", "Dial.turn", "Dial.return",
      "Dial.turn", "Dial.return", "Dial.turn", "Dial.return", "Dial.turn", "Dial.return",
      "Dial.turn", "Dial.return", "Dial.turn", "Dial.return", "Dial.turn", "Dial.return"},
     TtInterface},
    {"deadlock_after_trace", "Once", {"Once.go", "Once.return"}, TtInterface},
    {"uninitialized_read_in_operator", "I", {"I.a"}, TtInterface},
    {"debug_on_interface_has_no_dump",
     "Switch",
     {"Switch.switch_on", "Switch.return"},
     TtInterface},
};

INSTANTIATE_TEST_SUITE_P(LanechartCaseModels, DiagramPathsTest, ::testing::ValuesIn(kRuns),
                         testnames::PrintedCase());

}  // namespace
