// Queue-flush markers in a component's trace: where a required port's silent thread delivered
// queued events, so that the component takes them at that point.
#pragma once

#include <string>
#include <vector>

#include "interpreter/InternedText.h"
#include "interpreter/PortStates.h"

class TraceAnnotator {
 public:
  using NamedEventTrace = std::vector<std::string>;

  /// Inserts each required port's markers after the trace event that its silent thread followed.
  static NamedEventTrace add_queue_flushes(NamedEventTrace named_event_trace,
                                           const PortStatesMap& portStatesMap);
  /// The same over the ports' recorded steps; the trace itself when no port has a marker.
  static NamedEventTrace add_queue_flushes(NamedEventTrace named_event_trace,
                                           const PortStepsMap& portSteps);
  static NamedEventTrace add_queue_flushes(NamedEventTrace named_event_trace,
                                           const PortRecordedSteps& portSteps);
  /// The same over an interned trace.
  static EventTrace add_queue_flushes(EventTrace trace, const PortRecordedSteps& portSteps);
  static NamedEventTrace rm_queue_flushes(const NamedEventTrace& named_event_trace);
  static EventTrace rm_queue_flushes(const EventTrace& trace);
  static bool is_queue_flush(const std::string& named_event);
  static bool is_annotated(const NamedEventTrace& named_event_trace);
  static bool is_annotated(const EventTrace& trace);
};
