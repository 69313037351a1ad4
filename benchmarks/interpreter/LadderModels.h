// The models and traces of the benchmark ladder: the bundled switch example, the shapes whose
// cost grows faster than their trace, and traces of a given number of events.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ozm/AllClasses.g.h"

namespace ladder {

using Trace = std::vector<std::string>;

/// The model of that name in the bundled example file; loaded once per run.
const ozm::ModelDeclaration& exampleModel(const std::string& name);
/// The model "I" of a model text; each text is loaded once per run.
const ozm::ModelDeclaration& textModel(const std::string& text);

/// `pattern` repeated until the trace holds `events` entries (whole repetitions only).
Trace repeated(const Trace& pattern, std::size_t events);

/// Two handlers for one call: every call doubles the ways to match.
std::string nondeterministicText();
/// A component named I whose provided call has two handlers, one flipping a flag and one doing
/// nothing: the paths double with every call, the distinct states stay few.
std::string twoHandlersComponentText();
/// A handler that calls a function that sends o and calls itself, for ever.
std::string tailRecursiveText();
/// A handler whose body is `depth` nested compound statements.
std::string nestedBracesText(std::size_t depth);
/// A handler whose body is `depth` nested if statements that all pass, each of which assigns
/// the behaviour's variable that all of them test.
std::string nestedIfsText(std::size_t depth);
/// A handler whose body is a list of `length` assignments.
std::string longListText(std::size_t length);
/// A call whose reply type is an enumeration of `values` values.
std::string enumReplyText(std::size_t values);
/// A handler whose body is one block of `count` declarations.
std::string declarationBlockText(std::size_t count);
/// A handler whose body is `depth` nested if statements that all pass, each of which declares
/// a variable of its own.
std::string declaredAtEveryLevelText(std::size_t depth);
/// A component named I whose external required port may notify it at any time: a trace of its
/// notifications alone queues them all on the port.
std::string queuedNotificationsText();

}  // namespace ladder
