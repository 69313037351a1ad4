// lanechart's answer: the first way in which a model can produce a named event trace, written as
// a JSON sequence diagram; a component is checked against its ports' interfaces unless
// "unconstrained" is given.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "interpreter/CommandLineUtil.h"

namespace lanechart {

/// The program's options besides those every program reads (-m, -f, -t, -T, -I, -h).
const OptionTable& ownValuedOptions();
const OptionTable& ownBoolOptions();

void printManual(const std::string& programName, std::ostream& out);

/// Writes the diagram to `out`, after the debug dumps when "debug" is given. A program's `main`
/// leaves the search's steps and states to the system (`LeftToExit`, once per process), as it
/// does the model: freeing them one by one would cost a twentieth of the run.
void answer(const OptionMap& options, const ozm::ModelDeclaration& model,
            std::vector<std::string> namedEventTrace, std::ostream& out,
            ModelAtEnd atEnd = ModelAtEnd::Freed);
/// The same for a trace as the program reads it.
void answer(const OptionMap& options, const ozm::ModelDeclaration& model,
            EventTrace namedEventTrace, std::ostream& out, ModelAtEnd atEnd = ModelAtEnd::Freed);

}  // namespace lanechart
