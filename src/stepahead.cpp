// stepahead: how much of a named event trace a model accepts, and the events that must follow
// it while the model is busy with exactly one way to go on.
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "interpreter/CommandLineUtil.h"
#include "interpreter/File.h"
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

/// The number of trace entries the first matching state consumed.
unsigned validLengthEventTrace(const ozm::ModelDeclaration& model, const Trace& trace) {
  const auto instance = std::make_shared<const ModelInstance>(model);
  const ModelStates states = MatchingStates(instance, trace);
  return states.empty() ? 0u : static_cast<unsigned>(states.front()->namedEventTraceIndex);
}

/// The bound of the forced extension: a model busy for ever stops after 27 added events.
bool isRepeating(const Trace& events) { return events.size() > 26; }

/// The events that must follow: exactly one is eligible and the model is still busy.
Trace ExtendTrace(const Trace& namedEventTrace, const ozm::ModelDeclaration& animatedModel) {
  Trace automaticallyAddedEvents;
  Trace trace(namedEventTrace);
  const auto instance = std::make_shared<const ModelInstance>(animatedModel);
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

int answer(const OptionMap& options) {
  const File af(getOption(options, "modelpath"), getOptionList(options, "includepath"));
  const std::string modelName = getOption(options, "modelname");
  const ozm::ModelDeclaration* asdmodel = af.TryGetModel(modelName);
  if (asdmodel == nullptr) {
    std::cerr << "Model '" << modelName << "' not found." << std::endl;
    return 1;
  }
  Trace namedEventTrace = readNamedEventTrace(options);
  if (asdmodel->asInterfaceDeclaration() != nullptr) {
    namedEventTrace = stripOffCspChannelName(namedEventTrace, asdmodel->getName());
  }
  const unsigned validLength = validLengthEventTrace(*asdmodel, namedEventTrace);
  if (validLength < namedEventTrace.size()) {
    // The accepted part and the first event the model could not consume.
    printEvents(namedEventTrace.begin(), namedEventTrace.begin() + validLength + 1);
  } else {
    const Trace extension = ExtendTrace(namedEventTrace, *asdmodel);
    printEvents(namedEventTrace.begin(), namedEventTrace.end());
    printEvents(extension.begin(), extension.end());
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  const OptionMap options = getOptions(argc, argv, {{'I', "includepath"}},
                                       {{'m', "modelname"},
                                        {'t', "tracefile"},
                                        {'T', "trace"},
                                        {'f', "modelpath"}},
                                       {{'h', "help"}}, 'f');
  if (!hasOption(options, "modelname") || !hasOption(options, "modelpath") ||
      options.count("help") != 0) {
    printManual(argc > 0 ? argv[0] : "");
    return 1;
  }
  try {
    return answer(options);
  } catch (const std::exception& failure) {
    std::cerr << failure.what() << std::endl;
    return 1;
  }
}
