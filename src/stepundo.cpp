// stepundo: the logical "back" on a named event trace: drops events from its end until the
// rest ends where the user had a choice.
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
  std::cout << "Synopsis: " << programName
            << " -m <modelname> [-f <modelpath>] [-t <tracefile>] [-T <trace>] OZMFILE"
            << std::endl;
  std::cout << "Reads named event trace from <tracefile>, <trace> or STDIN, "
            << "and outputs the trace resulting from a logical 'back' to STDOUT." << std::endl;
}

void printTrace(const Trace& namedEventTrace) {
  for (const std::string& event : namedEventTrace) std::cout << event << std::endl;
}

/// Only a forced point (one eligible event while the model is busy) is no decision point.
bool isUserDecisionPoint(const ozm::ModelDeclaration& mdl, const Trace& namedEventTrace) {
  const auto instance = std::make_shared<const ModelInstance>(mdl);
  if (EligibleEvents(instance, namedEventTrace).size() != 1) return true;
  return !IsModelOccupied(instance, namedEventTrace);
}

int stepBack(const OptionMap& options) {
  const File af(getOption(options, "modelpath"), getOptionList(options, "includepath"));
  const std::string modelName = getOption(options, "modelname");
  const ozm::ModelDeclaration* model = af.TryGetModel(modelName);
  if (model == nullptr) {
    std::cerr << "Model '" << modelName << "' not found." << std::endl;
    return 1;
  }
  Trace namedEventTrace = readNamedEventTrace(options);
  if (namedEventTrace.size() < 2 || !model->hasBehaviour()) return 0;
  if (model->asInterfaceDeclaration() != nullptr) {
    namedEventTrace = stripOffCspChannelName(namedEventTrace, model->getName());
  }
  // The full trace itself is never tested: the first removal is unconditional.
  namedEventTrace.pop_back();
  while (!namedEventTrace.empty() && !isUserDecisionPoint(*model, namedEventTrace)) {
    namedEventTrace.pop_back();
  }
  printTrace(namedEventTrace);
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
      hasOption(options, "help")) {
    printManual(argc > 0 ? argv[0] : "");
    return 1;
  }
  try {
    return stepBack(options);
  } catch (const std::exception& failure) {
    std::cerr << failure.what() << std::endl;
    return 1;
  }
}
