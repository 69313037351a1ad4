// stepahead: how much of a named event trace a model accepts, and the events that must follow
// it while the model is busy with exactly one way to go on.
#include <iostream>

#include "interpreter/SteppingPrograms.h"

int main(int argc, char* argv[]) {
  return runModelProgram(
      argc, argv, noOwnOptions, noOwnOptions,
      [](const std::string& programName) { stepahead::printManual(programName, std::cerr); },
      [](const OptionMap&, const ozm::ModelDeclaration& model, EventTrace trace) {
        stepahead::answerInInterpreterNaming(model, std::move(trace), std::cout);
      },
      ModelAtEnd::LeftToExit, TraceNaming::Interpreter);
}
