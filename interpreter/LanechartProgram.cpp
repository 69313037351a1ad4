// lanechart's answer: ports interpreted against their part of the trace, the model against the
// annotated trace, and the first matching state written as a sequence diagram.
#include "interpreter/LanechartProgram.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "interpreter/FirstRun.h"
#include "interpreter/MicroTrace.h"
#include "interpreter/ModelInstance.h"
#include "interpreter/PortStates.h"
#include "interpreter/Search.h"
#include "interpreter/SequenceDiagram.h"
#include "interpreter/TraceAnnotator.h"
#include "interpreter/TraceChannel.h"

namespace lanechart {

namespace {

using Trace = std::vector<std::string>;
const char* const kRule = "========================================";

bool isComponentConstrainedByPorts(const OptionMap& options) {
  return options.count("unconstrained") == 0;
}

/// The trace the provided ports are run against, when it is another than the named event trace.
std::optional<EventTrace> providedPortSpecTrace(const OptionMap& options) {
  if (hasOption(options, "spectracefile")) {
    return readTraceFile(getOption(options, "spectracefile"));
  }
  if (options.count("spectrace") != 0) {
    return internAll(splitTraceText(options.at("spectrace")));
  }
  return std::nullopt;
}

void printPortDump(const ozm::PortDeclaration& port, const ModelStates& states, TraceType tt,
                   std::ostream& out) {
  out << "===== PortStates - " << port.getName() << '\n';
  for (const auto& state : states) {
    out << "===== " << (state->IsProgramError() ? "Error:" : "Valid") << state->GetMessage()
        << '\n';
    out << kRule << '\n';
    printTrace(MicroTrace(*state), tt, out);
  }
}

void printComponentDump(const std::string& modelName, const ModelStates& states, TraceType tt,
                        std::ostream& out) {
  out << "=====Component States - " << modelName << '\n';
  for (const auto& state : states) {
    out << "===== " << state->GetIdStr() << " " << (state->IsProgramError() ? "Error: " : "Valid")
        << state->GetMessage() << '\n';
    out << state->Print() << '\n';
    out << kRule << '\n';
    printTrace(MicroTrace(*state), tt, out);
  }
}

/// Each port's interface run against that port's part of the trace; the first matching state is
/// drawn, and all of them stay for the deadlock rule's questions about the port.
PortSearches interpretPorts(const ozm::ComponentDeclaration& component,
                            const EventTrace& namedEventTrace,
                            const std::optional<EventTrace>& specTrace, bool debug, TraceType tt,
                            std::ostream& out) {
  PortSearches searches;
  for (const auto* port : component.getPorts()) {
    const bool provided = port->getDirection() == ozm::idirProvided;
    const EventTrace& source = provided && specTrace ? *specTrace : namedEventTrace;
    EventTrace portTrace = channel::portPart(source, port->getName());
    PortSearch search = debug ? SearchPort(*port, std::move(portTrace))
                              : SearchPortFirst(*port, std::move(portTrace));
    if (debug) {
      printPortDump(*port, search.states, tt, out);
    }
    searches[port] = std::move(search);
  }
  return searches;
}

/// The recorded steps of each port's first matching state.
PortRecordedSteps firstStepsOf(const PortSearches& searches) {
  PortRecordedSteps steps;
  for (const auto& [port, search] : searches) {
    steps.emplace(port, RecordedSteps(*search.states.front()));
  }
  return steps;
}

/// How the model's own run is drawn.
struct Drawing {
  /// Taken over by the model's micro trace, before the diagram is formed.
  PortRecordedSteps& portSteps;
  /// What the ports' own searches found, for the questions that ask about them again; emptied
  /// before the diagram is formed when the deadlock rule will not ask.
  PortSearches& ports;
  /// Merged with the ports' steps and checked against them.
  bool withPorts;
  bool componentDump;
  TraceType tt;
};

/// The micro trace of the model's first matching state, after the component dump when asked.
std::unique_ptr<MicroTrace> firstMatchingTrace(const std::shared_ptr<const ModelInstance>& instance,
                                               const ModelStates& states, const Drawing& drawing,
                                               std::ostream& out) {
  if (states.empty()) {
    throw std::runtime_error("MatchingStates shall never return empty list");
  }
  if (drawing.componentDump) {
    printComponentDump(instance->getModel().getName(), states, drawing.tt, out);
    out << "=====Zipped Trace=====\n";
  }
  return drawing.withPorts
             ? std::make_unique<MicroTrace>(*states.front(), std::move(drawing.portSteps))
             : std::make_unique<MicroTrace>(*states.front());
}

/// The model's diagram formed up to its error element, and what the deadlock rule still needs.
struct Drawn {
  Diagram diagram;
  bool inError;
  /// The last step of the model itself, whose armed guards explain a deadlock; held by `steps`.
  std::optional<MicroStep> lastMainModelStep;
  /// Whether no event can follow the trace, when the drawn states could tell.
  std::optional<bool> deadlocked;
  /// The drawn steps, kept to the end of the run so that a program can leave them to the system.
  std::unique_ptr<MicroTrace> steps;
};

/// The deadlock rule asks about the trace without its queue-flush markers. When it holds none,
/// that is the trace the states were found for, so they answer it without a second search.
std::optional<bool> deadlockedAfter(const std::shared_ptr<const ModelInstance>& instance,
                                    const EventTrace& trace, const ModelStates& states,
                                    const PortSearches& ports) {
  if (TraceAnnotator::is_annotated(trace)) return std::nullopt;
  return EligibleEvents(instance, trace, states, ports, 0).empty();
}

/// The "-e" text closes a diagram that has no error of its own. The trace is emptied when the
/// deadlock rule will not ask about it again.
Drawn drawModel(const std::shared_ptr<const ModelInstance>& instance, EventTrace& trace,
                const Drawing& drawing, const std::string& errorMessage, std::ostream& out) {
  // The states read a store of their own, so that the trace can go before the diagram.
  const SharedTrace searched(trace);
  std::optional<ModelStates> states = drawing.componentDump
                                          ? MatchingStates(instance, searched)
                                          : FirstMatchingStates(instance, searched);
  std::unique_ptr<MicroTrace> drawnSteps = firstMatchingTrace(instance, *states, drawing, out);
  MicroTrace& utrace = *drawnSteps;
  drawing.portSteps.clear();
  if (!errorMessage.empty() && !utrace.isError()) {
    utrace.error(errorMessage);
  }
  std::optional<bool> deadlocked;
  if (!utrace.isError()) deadlocked = deadlockedAfter(instance, trace, *states, drawing.ports);
  if (utrace.isError() || deadlocked) {
    // Nothing asks about the trace or the ports again: their memory goes before the diagram's.
    drawing.ports.clear();
    EventTrace().swap(trace);
  }
  // The micro trace shares the steps it shows: the states themselves end before the diagram.
  states.reset();
  Drawn drawn{Diagram(utrace, drawing.tt), utrace.isError(), std::nullopt, deadlocked, nullptr};
  if (drawn.inError) {
    drawn.diagram.closeWithError(utrace.getErrorMsg(), utrace.MainModelLastStep(),
                                 utrace.getErrorPlace());
  } else if (const MicroStep* last = utrace.MainModelLastStep()) {
    drawn.lastMainModelStep = *last;
  }
  drawn.steps = std::move(drawnSteps);
  return drawn;
}

/// No event can follow the trace: told by the drawn states when they could, else by a search of
/// the trace without its queue-flush markers (only a component's trace has them).
bool deadlockRuleHolds(const Drawn& drawn, const std::shared_ptr<const ModelInstance>& instance,
                       const EventTrace& trace, const PortSearches& ports) {
  if (drawn.deadlocked) return *drawn.deadlocked;
  const EventTrace plain = TraceAnnotator::rm_queue_flushes(trace);
  const ModelStates states = QuestionStates(instance, SharedTrace(plain));
  return EligibleEvents(instance, plain, states, ports, 0).empty();
}

/// What a run built, freed object by object otherwise.
struct Remains {
  Drawn drawn;
  PortSearches ports;
  EventTrace trace;
};

}  // namespace

const OptionTable& ownValuedOptions() {
  static const OptionTable options{
      {'s', "spectracefile"}, {'S', "spectrace"}, {'e', "errormessage"}};
  return options;
}

const OptionTable& ownBoolOptions() {
  static const OptionTable options{{'d', "debug"}, {'u', "unconstrained"}};
  return options;
}

void printManual(const std::string& programName, std::ostream& out) {
  out << "Synopsis: " << programName
      << " -m <modelname> [-u] [-f <modelpath>] [-s <spectracefile> | -S <spectrace>] [-t "
         "<tracefile> | -T <trace>] [-e <error>] OZMFILE\n"
      << "Read named event trace from <tracefile>, <trace> or STDIN and write\n"
      << "first matching sequence diagram for <modelname> to STDOUT.\n"
      << std::flush;
}

void answer(const OptionMap& options, const ozm::ModelDeclaration& model, Trace namedEventTrace,
            std::ostream& out, ModelAtEnd atEnd) {
  answer(options, model, internAll(namedEventTrace), out, atEnd);
}

void answer(const OptionMap& options, const ozm::ModelDeclaration& model,
            EventTrace namedEventTrace, std::ostream& out, ModelAtEnd atEnd) {
  const std::string errorMessage = getOption(options, "errormessage");
  const bool debug = options.count("debug") != 0;
  const auto* component = model.asComponentDeclaration();
  const bool withPorts = component != nullptr && isComponentConstrainedByPorts(options);
  const TraceType tt = component == nullptr ? TtInterface
                       : withPorts          ? TtConstrained
                                            : TtUnconstrained;

  PortSearches ports;
  PortRecordedSteps portSteps;
  if (withPorts) {
    // The provided ports' trace is needed for their searches alone.
    ports =
        interpretPorts(*component, namedEventTrace, providedPortSpecTrace(options), debug, tt, out);
    portSteps = firstStepsOf(ports);
    namedEventTrace = TraceAnnotator::add_queue_flushes(std::move(namedEventTrace), portSteps);
  } else if (component == nullptr) {
    namedEventTrace = internAll(stripOffCspChannelName(textsOf(namedEventTrace), model.getName()));
  }
  const auto instance = std::make_shared<const ModelInstance>(model);
  const Drawing drawing{portSteps, ports, withPorts, debug && component != nullptr, tt};
  Drawn drawn = drawModel(instance, namedEventTrace, drawing, errorMessage, out);
  // The diagram's text, the model's last step and the ports' states stay for the deadlock rule;
  // the ports' states only when the drawn states could not tell it.
  if (!drawn.inError && deadlockRuleHolds(drawn, instance, namedEventTrace, ports)) {
    const MicroStep* last = drawn.lastMainModelStep ? &*drawn.lastMainModelStep : nullptr;
    drawn.diagram.closeWithError("deadlock in model " + instance->getName(), last, nullptr);
  }
  drawn.diagram.writeTo(out);
  if (atEnd == ModelAtEnd::LeftToExit) {
    keepUntilExit(std::make_unique<Remains>(
        Remains{std::move(drawn), std::move(ports), std::move(namedEventTrace)}));
  }
}

}  // namespace lanechart
