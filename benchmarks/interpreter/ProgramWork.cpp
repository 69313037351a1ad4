// The programs' answers as the mains compute them, written to a given stream.
#include "ProgramWork.h"

#include <memory>
#include <stdexcept>

#include "interpreter/CommandLineUtil.h"
#include "interpreter/MicroTrace.h"
#include "interpreter/ModelInstance.h"
#include "interpreter/PortStates.h"
#include "interpreter/Search.h"
#include "interpreter/SequenceDiagram.h"
#include "interpreter/TraceAnnotator.h"

namespace work {

namespace {

using Instance = std::shared_ptr<const ModelInstance>;

void printEvents(Trace::const_iterator begin, Trace::const_iterator end, std::ostream& out) {
  for (auto event = begin; event != end; ++event) out << *event << std::endl;
}

/// An interface's trace names its events with the interface's name in front.
Trace interpreterNaming(const ozm::ModelDeclaration& model, const Trace& trace) {
  if (model.asInterfaceDeclaration() == nullptr) return trace;
  return stripOffCspChannelName(trace, model.getName());
}

/// The number of trace entries the first matching state consumed.
unsigned validLengthEventTrace(const Instance& instance, const Trace& trace) {
  const ModelStates states = MatchingStates(instance, trace);
  return states.empty() ? 0u : static_cast<unsigned>(states.front()->namedEventTraceIndex);
}

/// A model busy for ever stops after 27 added events.
Trace extendTrace(const Trace& namedEventTrace, const Instance& instance) {
  Trace added;
  Trace trace(namedEventTrace);
  EventNameSet ee = EligibleEvents(instance, trace);
  while (ee.size() == 1 && IsModelOccupied(instance, trace) && added.size() <= 26) {
    added.push_back(*ee.begin());
    trace.push_back(*ee.begin());
    ee = EligibleEvents(instance, trace);
  }
  return added;
}

/// Only a forced point (one eligible event while the model is busy) is no decision point.
bool isUserDecisionPoint(const Instance& instance, const Trace& trace) {
  if (EligibleEvents(instance, trace).size() != 1) return true;
  return !IsModelOccupied(instance, trace);
}

/// Each port's interface run against that port's part of the trace: its first matching state.
PortStatesMap interpretPorts(const ozm::ComponentDeclaration& component, const Trace& trace) {
  PortStatesMap portStates;
  for (const auto* port : component.getPorts()) {
    const Trace portTrace =
        stripOffCspChannelName(filterCspChannelEvents(trace, port->getName()), port->getName());
    ModelStates states = MatchingStates(std::make_shared<const ModelInstance>(*port), portTrace);
    if (!states.empty()) portStates[port] = std::move(states.front());
  }
  return portStates;
}

}  // namespace

void search(const ozm::ModelDeclaration& model, const Trace& trace, std::ostream& out) {
  const ModelStates states = MatchingStates(std::make_shared<const ModelInstance>(model), trace);
  out << states.size() << '\n';
}

void stepahead(const ozm::ModelDeclaration& model, const Trace& input, std::ostream& out) {
  const Trace trace = interpreterNaming(model, input);
  const auto instance = std::make_shared<const ModelInstance>(model);
  const unsigned validLength = validLengthEventTrace(instance, trace);
  if (validLength < trace.size()) {
    printEvents(trace.begin(), trace.begin() + validLength + 1, out);
    return;
  }
  const Trace extension = extendTrace(trace, instance);
  printEvents(trace.begin(), trace.end(), out);
  printEvents(extension.begin(), extension.end(), out);
}

void stepundo(const ozm::ModelDeclaration& model, const Trace& input, std::ostream& out) {
  if (input.size() < 2 || !model.hasBehaviour()) return;
  Trace trace = interpreterNaming(model, input);
  const auto instance = std::make_shared<const ModelInstance>(model);
  trace.pop_back();
  while (!trace.empty() && !isUserDecisionPoint(instance, trace)) trace.pop_back();
  printEvents(trace.begin(), trace.end(), out);
}

void lanechart(const ozm::ModelDeclaration& model, const Trace& input, std::ostream& out) {
  const auto* component = model.asComponentDeclaration();
  const TraceType tt = component == nullptr ? TtInterface : TtConstrained;
  PortStatesMap portStates;
  Trace trace;
  if (component != nullptr) {
    portStates = interpretPorts(*component, input);
    trace = TraceAnnotator::add_queue_flushes(input, portStates);
  } else {
    trace = stripOffCspChannelName(input, model.getName());
  }
  const auto instance = std::make_shared<const ModelInstance>(model);
  const ModelStates states = MatchingStates(instance, trace);
  if (states.empty()) throw std::runtime_error("MatchingStates shall never return empty list");
  MicroTrace utrace =
      component != nullptr ? MicroTrace(*states.front(), portStates) : MicroTrace(*states.front());
  if (!utrace.isError() &&
      EligibleEvents(instance, TraceAnnotator::rm_queue_flushes(trace)).empty()) {
    utrace.error("deadlock in model " + instance->getName());
  }
  printTrace(utrace, tt, out);
}

}  // namespace work
