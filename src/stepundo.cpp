// stepundo: the logical "back" on a named event trace: drops events from its end until the
// rest ends where the user had a choice.
#include <iostream>

#include "interpreter/SteppingPrograms.h"

int main(int argc, char* argv[]) {
  return runModelProgram(
      argc, argv, noOwnOptions, noOwnOptions,
      [](const std::string& programName) { stepundo::printManual(programName, std::cout); },
      [](const OptionMap&, const ozm::ModelDeclaration& model, EventTrace trace) {
        stepundo::answerInInterpreterNaming(model, std::move(trace), std::cout);
      },
      ModelAtEnd::LeftToExit, TraceNaming::Interpreter);
}
