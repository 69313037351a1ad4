// The work each program does for one question, from a loaded model and a named event trace to
// the text it writes, without option handling and model loading: the programs' own answers,
// called with no options.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "ozm/AllClasses.g.h"

namespace work {

using Trace = std::vector<std::string>;

/// One search over a trace already in the interpreter's naming.
void search(const ozm::ModelDeclaration& model, const Trace& trace, std::ostream& out);
/// stepahead: the accepted prefix and the first rejected event, or the trace and its forced
/// extension.
void stepahead(const ozm::ModelDeclaration& model, const Trace& trace, std::ostream& out);
/// stepundo: the trace after the logical back step.
void stepundo(const ozm::ModelDeclaration& model, const Trace& trace, std::ostream& out);
/// lanechart without options: a component is constrained by its ports, and the
/// specification trace of its ports is the trace itself.
void lanechart(const ozm::ModelDeclaration& model, const Trace& trace, std::ostream& out);

}  // namespace work
