// The answers of the two trace stepping programs: stepahead's accepted prefix and forced
// extension, and stepundo's logical back step. Both write one event per line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "interpreter/CommandLineUtil.h"
#include "interpreter/SteppingSearch.h"

namespace stepahead {

/// The usage text; stepahead writes it where its errors go.
void printManual(const std::string& programName, std::ostream& out);

/// The accepted part of the trace and the first event the model could not consume; or the whole
/// trace followed by the events that must come next.
void answer(const OptionMap& options, const ozm::ModelDeclaration& model,
            std::vector<std::string> namedEventTrace, std::ostream& out);
/// The same for a trace in the interpreter's naming (see below).
void answerInInterpreterNaming(const ozm::ModelDeclaration& model, EventTrace trace,
                               std::ostream& out);

// The questions behind the answer. Traces are in the interpreter's naming: an interface's
// events without its name and dot. Each is asked of a model and a trace, or of the search of a
// trace: the answer asks all of its questions of one search, which each continues.

/// The number of trace entries that the model's first matching state consumed: the whole trace
/// when the model accepts it, else where the first-ranked error stopped.
unsigned validLengthEventTrace(const ozm::ModelDeclaration& model,
                               const std::vector<std::string>& trace);
unsigned validLengthEventTrace(SteppingSearch& search);

/// The events that must follow the trace, while exactly one is eligible and the model is busy;
/// at most 27.
std::vector<std::string> ExtendTrace(const std::vector<std::string>& namedEventTrace,
                                     const ozm::ModelDeclaration& animatedModel);
/// The same, going on from the search, which is left at the trace with the events added.
EventTrace ExtendTrace(SteppingSearch& search);

}  // namespace stepahead

namespace stepundo {

void printManual(const std::string& programName, std::ostream& out);

/// The trace without its last event and without the forced events before it; nothing for a
/// trace of fewer than two events or a model without behaviour.
void answer(const OptionMap& options, const ozm::ModelDeclaration& model,
            std::vector<std::string> namedEventTrace, std::ostream& out);
/// The same for a trace in the interpreter's naming.
void answerInInterpreterNaming(const ozm::ModelDeclaration& model, EventTrace trace,
                               std::ostream& out);

/// False exactly when, after the trace (in the interpreter's naming), one single event is
/// eligible and the model is busy: the point at which the back step does not stop.
bool isUserDecisionPoint(const ozm::ModelDeclaration& mdl,
                         const std::vector<std::string>& namedEventTrace);
/// The same, after the search's trace.
bool isUserDecisionPoint(SteppingSearch& search);

}  // namespace stepundo
