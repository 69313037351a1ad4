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

// The questions behind the answer, each searching the trace afresh. Traces are in the
// interpreter's naming: an interface's events without its name and dot.

/// The number of trace entries that the model's first matching state consumed: the whole trace
/// when the model accepts it, else where the first-ranked error stopped.
unsigned validLengthEventTrace(const ozm::ModelDeclaration& model,
                               const std::vector<std::string>& trace);

/// The events that must follow the trace, while exactly one is eligible and the model is busy;
/// at most 27.
std::vector<std::string> ExtendTrace(const std::vector<std::string>& namedEventTrace,
                                     const ozm::ModelDeclaration& animatedModel);

}  // namespace stepahead

namespace stepundo {

void printManual(const std::string& programName, std::ostream& out);

/// The trace without its last event and without the forced events before it; nothing for a
/// trace of fewer than two events or a model without behaviour.
void answer(const OptionMap& options, const ozm::ModelDeclaration& model,
            std::vector<std::string> namedEventTrace, std::ostream& out);

/// False exactly when, after the trace (in the interpreter's naming), one single event is
/// eligible and the model is busy: the point at which the back step does not stop. Searches
/// the trace afresh.
bool isUserDecisionPoint(const ozm::ModelDeclaration& mdl,
                         const std::vector<std::string>& namedEventTrace);

}  // namespace stepundo
