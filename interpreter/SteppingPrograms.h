// The answers of the two trace stepping programs: stepahead's accepted prefix and forced
// extension, and stepundo's logical back step. Both write one event per line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "interpreter/CommandLineUtil.h"

namespace stepahead {

/// The usage text; stepahead writes it where its errors go.
void printManual(const std::string& programName, std::ostream& out);

/// The accepted part of the trace and the first event the model could not consume; or the whole
/// trace followed by the events that must come next.
void answer(const OptionMap& options, const ozm::ModelDeclaration& model,
            std::vector<std::string> namedEventTrace, std::ostream& out);

}  // namespace stepahead

namespace stepundo {

void printManual(const std::string& programName, std::ostream& out);

/// The trace without its last event and without the forced events before it; nothing for a
/// trace of fewer than two events or a model without behaviour.
void answer(const OptionMap& options, const ozm::ModelDeclaration& model,
            std::vector<std::string> namedEventTrace, std::ostream& out);

}  // namespace stepundo
