// lanechart: the first way in which a model can produce a named event trace, written as a JSON
// sequence diagram; a component is checked against its ports' interfaces unless "-u" is given.
#include <iostream>
#include <utility>

#include "interpreter/LanechartProgram.h"

int main(int argc, char* argv[]) {
  return runModelProgram(
      argc, argv, lanechart::ownValuedOptions, lanechart::ownBoolOptions,
      [](const std::string& programName) { lanechart::printManual(programName, std::cout); },
      [](const OptionMap& options, const ozm::ModelDeclaration& model, EventTrace trace) {
        lanechart::answer(options, model, std::move(trace), std::cout, ModelAtEnd::LeftToExit);
      },
      ModelAtEnd::LeftToExit);
}
