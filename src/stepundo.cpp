// stepundo: the logical "back" on a named event trace: drops events from its end until the
// rest ends where the user had a choice.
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
bool isUserDecisionPoint(const std::shared_ptr<const ModelInstance>& instance,
                         const Trace& namedEventTrace) {
  if (EligibleEvents(instance, namedEventTrace).size() != 1) return true;
  return !IsModelOccupied(instance, namedEventTrace);
}

void stepBack(const OptionMap&, const ozm::ModelDeclaration& model, Trace namedEventTrace) {
  if (namedEventTrace.size() < 2 || !model.hasBehaviour()) return;
  if (model.asInterfaceDeclaration() != nullptr) {
    namedEventTrace = stripOffCspChannelName(namedEventTrace, model.getName());
  }
  const auto instance = std::make_shared<const ModelInstance>(model);
  // The full trace itself is never tested: the first removal is unconditional.
  namedEventTrace.pop_back();
  while (!namedEventTrace.empty() && !isUserDecisionPoint(instance, namedEventTrace)) {
    namedEventTrace.pop_back();
  }
  printTrace(namedEventTrace);
}

}  // namespace

int main(int argc, char* argv[]) { return runModelProgram(argc, argv, {}, {}, printManual, stepBack); }
