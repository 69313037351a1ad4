// Queue-flush markers in a component's trace, derived from the recorded steps of its required
// ports.
#include "interpreter/TraceAnnotator.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

#include "interpreter/DiagramStepLook.h"
#include "interpreter/ProgramStep.h"
#include "interpreter/TextIdMap.h"
#include "interpreter/TraceChannel.h"

namespace {

using NamedEventTrace = TraceAnnotator::NamedEventTrace;
using PortTraces = std::map<std::string, NamedEventTrace>;
using PortTracePositions = std::map<std::string, NamedEventTrace::const_iterator>;
/// Each port's recorded steps, read in place.
using PortLists = std::vector<std::pair<const ozm::PortDeclaration*, const StepView*>>;

/// The trace names of steps, found once per look: a port's run repeats a few.
class TraceNames {
 public:
  const std::string& of(const ProgramStep& step) {
    const std::optional<StepLook> look = lookOf(step, nullptr, false);
    if (!look) return m_valued = step.to_net_string();
    const auto [known, isNew] = m_known.try_emplace(*look);
    if (isNew) known->second = step.to_net_string();
    return known->second;
  }

 private:
  std::unordered_map<StepLook, std::string, StepLookHash> m_known;
  std::string m_valued;
};

/// Follows a port's silent threads: a marker is due after each one that received events.
class SilentThreads {
 public:
  /// Whether a marker is due at the step, before its own name.
  bool markerAt(const ProgramStep& step) {
    bool due = false;
    if (step.isTauThreadEnter()) {
      nrQueuedEvents = 0;
      inTauTransition = true;
    } else if (step.isTauThreadExit()) {
      due = inTauTransition && nrQueuedEvents > 0;
      inTauTransition = false;
      nrQueuedEvents = 0;
    }
    if (step.isSynchronizationStep() && step.getStepKind() == PSK_Receive) ++nrQueuedEvents;
    return due;
  }

 private:
  int nrQueuedEvents = 0;
  bool inTauTransition = false;
};

bool hasMarker(const StepView& port_program_trace) {
  SilentThreads threads;
  return std::any_of(port_program_trace.begin(), port_program_trace.end(),
                     [&threads](const ProgramStep* step) { return threads.markerAt(*step); });
}

bool anyRequiredPortHasMarker(const PortLists& portSteps) {
  return std::any_of(portSteps.begin(), portSteps.end(), [](const auto& entry) {
    const ozm::PortDeclaration* port = entry.first;
    return port != nullptr && port->getDirection() == ozm::idirRequired && hasMarker(*entry.second);
  });
}

// The port's synchronisation steps, with a marker after each silent thread that received events.
NamedEventTrace condense(const StepView& port_program_trace, const std::string& port_name) {
  NamedEventTrace result;
  TraceNames names;
  SilentThreads threads;
  for (std::size_t i = 0; i < port_program_trace.size(); ++i) {
    if (i + kStepsAhead < port_program_trace.size())
      prefetchStep(port_program_trace[i + kStepsAhead]);
    const ProgramStep* step = port_program_trace[i];
    if (threads.markerAt(*step)) result.push_back(channel::flushMarker(port_name));
    if (step->isSynchronizationStep()) result.push_back(names.of(*step));
  }
  return result;
}

PortTracePositions trace_begins(const PortTraces& traces) {
  PortTracePositions positions;
  for (const auto& [name, trace] : traces) {
    positions.emplace(name, trace.begin());
  }
  return positions;
}

PortTracePositions trace_ends(const PortTraces& traces) {
  PortTracePositions positions;
  for (const auto& [name, trace] : traces) {
    positions.emplace(name, trace.end());
  }
  return positions;
}

PortTraces condensed_required_port_traces(const PortLists& portSteps) {
  PortTraces traces;
  for (const auto& [port, steps] : portSteps) {
    if (port == nullptr || port->getDirection() != ozm::idirRequired) {
      continue;
    }
    traces.emplace(port->getName(), condense(*steps, port->getName()));
  }
  return traces;
}

// Each event of the trace, and after it the markers that the port taking it had due.
NamedEventTrace annotated(NamedEventTrace named_event_trace, const PortLists& portSteps) {
  if (!anyRequiredPortHasMarker(portSteps)) return named_event_trace;
  const PortTraces annotated_port_traces = condensed_required_port_traces(portSteps);
  PortTracePositions annotated_port_trace_its = trace_begins(annotated_port_traces);
  const PortTracePositions ends = trace_ends(annotated_port_traces);
  NamedEventTrace result;
  for (const auto& evt : named_event_trace) {
    result.push_back(evt);
    auto position = annotated_port_trace_its.find(channel::portOf(evt));
    if (position == annotated_port_trace_its.end()) {
      continue;
    }
    auto& it = position->second;
    const auto end = ends.at(position->first);
    if (it == end) {
      continue;
    }
    if (*it != evt) {
      // The port's own run went another way: its later markers would land in the wrong place.
      it = end;
      continue;
    }
    for (++it; it != end && TraceAnnotator::is_queue_flush(*it); ++it) {
      result.push_back(*it);
    }
  }
  return result;
}

}  // namespace

NamedEventTrace TraceAnnotator::add_queue_flushes(NamedEventTrace named_event_trace,
                                                  const PortStatesMap& portStatesMap) {
  return add_queue_flushes(std::move(named_event_trace), portSteps(portStatesMap));
}

NamedEventTrace TraceAnnotator::add_queue_flushes(NamedEventTrace named_event_trace,
                                                  const PortStepsMap& portSteps) {
  std::vector<StepView> views;
  views.reserve(portSteps.size());
  PortLists lists;
  for (const auto& [port, steps] : portSteps)
    lists.emplace_back(port, &views.emplace_back(viewOf(steps)));
  return annotated(std::move(named_event_trace), lists);
}

NamedEventTrace TraceAnnotator::add_queue_flushes(NamedEventTrace named_event_trace,
                                                  const PortRecordedSteps& portSteps) {
  PortLists lists;
  for (const auto& [port, recorded] : portSteps) lists.emplace_back(port, &recorded.steps);
  return annotated(std::move(named_event_trace), lists);
}

EventTrace TraceAnnotator::add_queue_flushes(EventTrace trace, const PortRecordedSteps& portSteps) {
  PortLists lists;
  for (const auto& [port, recorded] : portSteps) lists.emplace_back(port, &recorded.steps);
  // Without a marker the trace stays as it is, without being spelt out.
  if (!anyRequiredPortHasMarker(lists)) return trace;
  return internAll(annotated(textsOf(trace), lists));
}

namespace {
/// Whether each distinct entry of a trace is a marker, read once: a trace repeats a few texts
/// many times.
class MarkerEntries {
 public:
  bool operator()(TextId entry) {
    return m_verdicts.remembered(entry,
                                 [entry] { return TraceAnnotator::is_queue_flush(textOf(entry)); });
  }

 private:
  TextIdMap<bool> m_verdicts;
};
}  // namespace

EventTrace TraceAnnotator::rm_queue_flushes(const EventTrace& trace) {
  EventTrace result;
  MarkerEntries isMarker;
  std::copy_if(trace.begin(), trace.end(), std::back_inserter(result),
               [&isMarker](TextId evt) { return !isMarker(evt); });
  return result;
}

bool TraceAnnotator::is_annotated(const EventTrace& trace) {
  return std::any_of(trace.begin(), trace.end(), MarkerEntries());
}

NamedEventTrace TraceAnnotator::rm_queue_flushes(const NamedEventTrace& named_event_trace) {
  NamedEventTrace result;
  std::copy_if(named_event_trace.begin(), named_event_trace.end(), std::back_inserter(result),
               [](const std::string& evt) { return !is_queue_flush(evt); });
  return result;
}

bool TraceAnnotator::is_queue_flush(const std::string& named_event) {
  return channel::isFlushMarker(named_event);
}

bool TraceAnnotator::is_annotated(const NamedEventTrace& named_event_trace) {
  return std::any_of(named_event_trace.begin(), named_event_trace.end(), is_queue_flush);
}
