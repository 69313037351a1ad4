// stepahead: how much of a named event trace a model accepts, and the events that must follow
// it while the model is busy with exactly one way to go on.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "interpreter/CommandLineUtil.h"
#include "interpreter/ModelInstance.h"
#include "interpreter/Search.h"

namespace {

using Trace = std::vector<std::string>;

void printManual(const std::string& programName) {
  std::cerr << "Synopsis: " << programName
            << " -m <modelname> [-t <tracefile>] [-T <trace>] OZMFILE" << std::endl;
  std::cerr << "Reads named event trace from <tracefile>, <trace> or STDIN and outputs list of "
               "events with\n"
            << "which event trace for <modelname> can be extended to STDOUT." << std::endl;
}

using Instance = std::shared_ptr<const ModelInstance>;

/// The number of trace entries the first matching state consumed.
unsigned validLengthEventTrace(const Instance& instance, const Trace& trace) {
  const ModelStates states = MatchingStates(instance, trace);
  return states.empty() ? 0u : static_cast<unsigned>(states.front()->namedEventTraceIndex);
}

/// The bound of the forced extension: a model busy for ever stops after 27 added events.
bool isRepeating(const Trace& events) { return events.size() > 26; }

/// The events that must follow: exactly one is eligible and the model is still busy.
Trace ExtendTrace(const Trace& namedEventTrace, const Instance& instance) {
  Trace automaticallyAddedEvents;
  Trace trace(namedEventTrace);
  EventNameSet ee = EligibleEvents(instance, trace);
  while (ee.size() == 1 && IsModelOccupied(instance, trace) &&
         !isRepeating(automaticallyAddedEvents)) {
    automaticallyAddedEvents.push_back(*ee.begin());
    trace.push_back(*ee.begin());
    ee = EligibleEvents(instance, trace);
  }
  return automaticallyAddedEvents;
}

void printEvents(Trace::const_iterator begin, Trace::const_iterator end) {
  for (auto event = begin; event != end; ++event) std::cout << *event << std::endl;
}

void answer(const OptionMap&, const ozm::ModelDeclaration& model, Trace namedEventTrace) {
  if (model.asInterfaceDeclaration() != nullptr) {
    namedEventTrace = stripOffCspChannelName(namedEventTrace, model.getName());
  }
  const auto instance = std::make_shared<const ModelInstance>(model);
  const unsigned validLength = validLengthEventTrace(instance, namedEventTrace);
  if (validLength < namedEventTrace.size()) {
    // The accepted part and the first event the model could not consume.
    printEvents(namedEventTrace.begin(), namedEventTrace.begin() + validLength + 1);
  } else {
    const Trace extension = ExtendTrace(namedEventTrace, instance);
    printEvents(namedEventTrace.begin(), namedEventTrace.end());
    printEvents(extension.begin(), extension.end());
  }
}

}  // namespace

int main(int argc, char* argv[]) { return runModelProgram(argc, argv, {}, {}, printManual, answer); }
