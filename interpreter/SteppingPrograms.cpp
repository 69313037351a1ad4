// stepahead's accepted prefix and forced extension, and stepundo's logical back step.
#include "interpreter/SteppingPrograms.h"

#include <cstring>
#include <optional>
#include <utility>

#include "interpreter/Search.h"

namespace {

using Trace = std::vector<std::string>;

/// One event a line, gathered in blocks and flushed once: a long trace is neither one write
/// nor one stream insertion per event.
void printEvents(EventTrace::const_iterator begin, EventTrace::const_iterator end,
                 std::ostream& out) {
  constexpr std::size_t kBlock = std::size_t{1} << 16;
  std::string block(kBlock, '\0');
  std::size_t used = 0;
  for (auto event = begin; event != end; ++event) {
    const std::string& text = textOf(*event);
    if (used + text.size() >= kBlock) {
      out.write(block.data(), static_cast<std::streamsize>(used));
      used = 0;
      if (text.size() >= kBlock) {
        out.write(text.data(), static_cast<std::streamsize>(text.size())).put('\n');
        continue;
      }
    }
    std::memcpy(block.data() + used, text.data(), text.size());
    used += text.size();
    block[used++] = '\n';
  }
  out.write(block.data(), static_cast<std::streamsize>(used));
  out.flush();
}

/// An interface's events carry its name and a dot; the interpreter names them without.
EventTrace inInterpreterNaming(const ozm::ModelDeclaration& model, Trace namedEventTrace) {
  if (model.asInterfaceDeclaration() == nullptr) return internAll(namedEventTrace);
  return internAll(stripOffCspChannelName(std::move(namedEventTrace), model.getName()));
}

/// The one event that must come next: the model is busy and only that event is eligible.
/// Whether the model is busy is read first, since it needs no further search.
std::optional<std::string> forcedEvent(SteppingSearch& search) {
  const ModelStates& states = search.states();
  if (!IsModelOccupied(states)) return std::nullopt;
  const EventNameSet eligible = EligibleEvents(search.instance(), search.trace(), states, 1);
  if (eligible.size() != 1) return std::nullopt;
  return *eligible.begin();
}

}  // namespace

namespace stepahead {

namespace {

/// The bound of the forced extension: a model busy for ever stops after 27 added events.
bool isRepeating(const EventTrace& events) {
  return events.size() > 26;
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
  answerInInterpreterNaming(model, inInterpreterNaming(model, std::move(namedEventTrace)), out);
}

void answerInInterpreterNaming(const ozm::ModelDeclaration& model, EventTrace trace,
                               std::ostream& out) {
  SteppingSearch search(model, std::move(trace));
  const unsigned validLength = validLengthEventTrace(search);
  const EventTrace& searched = search.trace();
  if (validLength < searched.size()) {
    // The accepted part and the first event the model could not consume.
    printEvents(searched.begin(), searched.begin() + validLength + 1, out);
  } else {
    // The search's trace then ends with the added events.
    ExtendTrace(search);
    printEvents(searched.begin(), searched.end(), out);
  }
}

unsigned validLengthEventTrace(const ozm::ModelDeclaration& model, const Trace& trace) {
  SteppingSearch search(model, internAll(trace));
  return validLengthEventTrace(search);
}

unsigned validLengthEventTrace(SteppingSearch& search) {
  // Merged states give the same length: equal states consumed equally much, and errors still
  // come first.
  const ModelStates& states = search.states();
  return states.empty() ? 0u : static_cast<unsigned>(states.front()->namedEventTraceIndex);
}

Trace ExtendTrace(const Trace& namedEventTrace, const ozm::ModelDeclaration& animatedModel) {
  SteppingSearch search(animatedModel, internAll(namedEventTrace));
  return textsOf(ExtendTrace(search));
}

EventTrace ExtendTrace(SteppingSearch& search) {
  EventTrace automaticallyAddedEvents;
  for (;;) {
    const std::optional<std::string> forced = forcedEvent(search);
    if (!forced) break;
    automaticallyAddedEvents.push_back(internText(*forced));
    search.extend(automaticallyAddedEvents.back());
    // Tested after the addition: the search of the extended trace waits for the next question.
    if (isRepeating(automaticallyAddedEvents)) break;
  }
  return automaticallyAddedEvents;
}

}  // namespace stepahead

namespace stepundo {

void printManual(const std::string& programName, std::ostream& out) {
  out << "Synopsis: " << programName
      << " -m <modelname> [-f <modelpath>] [-t <tracefile>] [-T <trace>] OZMFILE\n"
      << "Reads named event trace from <tracefile>, <trace> or STDIN, "
      << "and outputs the trace resulting from a logical 'back' to STDOUT.\n"
      << std::flush;
}

void answer(const OptionMap&, const ozm::ModelDeclaration& model, Trace namedEventTrace,
            std::ostream& out) {
  answerInInterpreterNaming(model, inInterpreterNaming(model, std::move(namedEventTrace)), out);
}

// Stripping keeps every event, so the trace's length tells the same before and after it.
void answerInInterpreterNaming(const ozm::ModelDeclaration& model, EventTrace trace,
                               std::ostream& out) {
  if (trace.size() < 2 || !model.hasBehaviour()) return;
  // The full trace itself is never tested: the first removal is unconditional.
  trace.pop_back();
  SteppingSearch search(model, std::move(trace), SteppingSearch::Heading::Back);
  while (!search.trace().empty() && !isUserDecisionPoint(search)) search.dropLast();
  printEvents(search.trace().begin(), search.trace().end(), out);
}

bool isUserDecisionPoint(const ozm::ModelDeclaration& mdl, const Trace& namedEventTrace) {
  SteppingSearch search(mdl, internAll(namedEventTrace));
  return isUserDecisionPoint(search);
}

bool isUserDecisionPoint(SteppingSearch& search) {
  return !forcedEvent(search);
}

}  // namespace stepundo
