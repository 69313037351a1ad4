// stepahead's accepted prefix and forced extension, and stepundo's logical back step.
#include "interpreter/SteppingPrograms.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "interpreter/ModelInstance.h"
#include "interpreter/Search.h"

namespace {

using Trace = std::vector<std::string>;
using Instance = std::shared_ptr<const ModelInstance>;

/// One event a line, flushed once: a long trace is no longer one write per event.
void printEvents(const Trace& events, std::ostream& out) {
  for (const std::string& event : events) out << event << '\n';
  out.flush();
}

/// An interface's events carry its name and a dot; the interpreter names them without.
Trace inInterpreterNaming(const ozm::ModelDeclaration& model, Trace namedEventTrace) {
  if (model.asInterfaceDeclaration() == nullptr) return namedEventTrace;
  return stripOffCspChannelName(namedEventTrace, model.getName());
}

/// The one event that must come next: the model is busy and only that event is eligible.
/// Whether the model is busy is read first, since it needs no further search.
std::optional<std::string> forcedEvent(const Instance& instance, const Trace& namedEventTrace,
                                       const ModelStates& states) {
  if (!IsModelOccupied(states)) return std::nullopt;
  const EventNameSet eligible = EligibleEvents(instance, namedEventTrace, states, 1);
  if (eligible.size() != 1) return std::nullopt;
  return *eligible.begin();
}

}  // namespace

namespace stepahead {

namespace {

/// The bound of the forced extension: a model busy for ever stops after 27 added events.
bool isRepeating(const Trace& events) {
  return events.size() > 26;
}

/// The number of trace entries that the first of the states consumed; 0 for none. Merged states
/// give the same length: equal states consumed equally much, and errors still come first.
unsigned consumedByFirst(const ModelStates& states) {
  return states.empty() ? 0u : static_cast<unsigned>(states.front()->namedEventTraceIndex);
}

/// The events that must follow: exactly one is eligible and the model is still busy. Each added
/// event goes on from the states that the search of the shorter trace left at its end.
Trace forcedExtension(const Instance& instance, QuestionSearch& search) {
  Trace automaticallyAddedEvents;
  for (;;) {
    const std::optional<std::string> forced =
        forcedEvent(instance, search.trace(), search.states());
    if (!forced) break;
    automaticallyAddedEvents.push_back(*forced);
    if (isRepeating(automaticallyAddedEvents)) break;
    search.extend(*forced);
  }
  return automaticallyAddedEvents;
}

}  // namespace

void printManual(const std::string& programName, std::ostream& out) {
  out << "Synopsis: " << programName << " -m <modelname> [-t <tracefile>] [-T <trace>] OZMFILE\n"
      << "Reads named event trace from <tracefile>, <trace> or STDIN and outputs list of "
         "events with\n"
      << "which event trace for <modelname> can be extended to STDOUT.\n"
      << std::flush;
}

void answer(const OptionMap&, const ozm::ModelDeclaration& model, Trace namedEventTrace,
            std::ostream& out) {
  namedEventTrace = inInterpreterNaming(model, std::move(namedEventTrace));
  const auto instance = std::make_shared<const ModelInstance>(model);
  QuestionSearch search(instance, namedEventTrace, 0);
  const unsigned accepted = consumedByFirst(search.states());
  if (accepted < namedEventTrace.size()) {
    // The accepted part and the first event the model could not consume.
    namedEventTrace.resize(accepted + 1);
  } else {
    const Trace extension = forcedExtension(instance, search);
    namedEventTrace.insert(namedEventTrace.end(), extension.begin(), extension.end());
  }
  printEvents(namedEventTrace, out);
}

// The programs answer through one search that each further question continues; these plain
// questions, each from the initial state over the whole trace, are what it must agree with.

unsigned validLengthEventTrace(const ozm::ModelDeclaration& model, const Trace& trace) {
  return consumedByFirst(MatchingStates(std::make_shared<const ModelInstance>(model), trace));
}

Trace ExtendTrace(const Trace& namedEventTrace, const ozm::ModelDeclaration& animatedModel) {
  const auto instance = std::make_shared<const ModelInstance>(animatedModel);
  Trace automaticallyAddedEvents;
  Trace trace(namedEventTrace);
  for (EventNameSet ee = EligibleEvents(instance, trace);
       ee.size() == 1 && IsModelOccupied(instance, trace) && !isRepeating(automaticallyAddedEvents);
       ee = EligibleEvents(instance, trace)) {
    automaticallyAddedEvents.push_back(*ee.begin());
    trace.push_back(*ee.begin());
  }
  return automaticallyAddedEvents;
}

}  // namespace stepahead

namespace stepundo {

namespace {

/// The prefixes that one search answers; it doubles for a long run of forced events, up to a
/// bound that keeps the states it holds few.
constexpr std::size_t kFirstWindow = 16;
constexpr std::size_t kLargestWindow = 1024;

/// Removes events from the end until the trace ends at a decision point (one without a forced
/// event) or is empty.
void removeForcedEvents(const Instance& instance, Trace& namedEventTrace) {
  std::size_t window = kFirstWindow;
  while (!namedEventTrace.empty()) {
    QuestionSearch search(instance, namedEventTrace, window);
    if (!forcedEvent(instance, namedEventTrace, search.states())) return;
    const std::size_t lowest = std::max<std::size_t>(search.lowest(), 1);
    namedEventTrace.pop_back();
    for (; namedEventTrace.size() >= lowest; namedEventTrace.pop_back()) {
      const ModelStates states = search.prefixStates(namedEventTrace.size());
      if (!forcedEvent(instance, namedEventTrace, states)) return;
    }
    window = std::min(2 * window, kLargestWindow);
  }
}

}  // namespace

void printManual(const std::string& programName, std::ostream& out) {
  out << "Synopsis: " << programName
      << " -m <modelname> [-f <modelpath>] [-t <tracefile>] [-T <trace>] OZMFILE\n"
      << "Reads named event trace from <tracefile>, <trace> or STDIN, "
      << "and outputs the trace resulting from a logical 'back' to STDOUT.\n"
      << std::flush;
}

void answer(const OptionMap&, const ozm::ModelDeclaration& model, Trace namedEventTrace,
            std::ostream& out) {
  if (namedEventTrace.size() < 2 || !model.hasBehaviour()) return;
  namedEventTrace = inInterpreterNaming(model, std::move(namedEventTrace));
  const auto instance = std::make_shared<const ModelInstance>(model);
  // The full trace itself is never tested: the first removal is unconditional.
  namedEventTrace.pop_back();
  removeForcedEvents(instance, namedEventTrace);
  printEvents(namedEventTrace, out);
}

bool isUserDecisionPoint(const ozm::ModelDeclaration& mdl, const Trace& namedEventTrace) {
  const auto instance = std::make_shared<const ModelInstance>(mdl);
  // Whether the model is busy is asked only of a point with one eligible event.
  return EligibleEvents(instance, namedEventTrace).size() != 1 ||
         !IsModelOccupied(instance, namedEventTrace);
}

}  // namespace stepundo
