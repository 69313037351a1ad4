// The search behind the stepping questions: the states after a trace that grows or shrinks by
// one event at a time at its end, each new trace costing only the steps after the position
// where it parts from the one searched before.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "interpreter/ModelInstance.h"
#include "interpreter/Search.h"

class SteppingSearch {
 public:
  /// Which way the trace will mostly be stepped: back readies the first search for a run of
  /// dropped events.
  enum class Heading { Ahead, Back };

  /// The trace is in the interpreter's naming: an interface's events without its name and dot.
  /// Nothing is searched before the states are asked for, here or after a step.
  SteppingSearch(const ozm::ModelDeclaration& model, EventTrace trace,
                 Heading heading = Heading::Ahead);

  const std::shared_ptr<const ModelInstance>& instance() const { return m_instance; }
  const EventTrace& trace() const { return m_trace; }
  /// The QuestionStates of the trace.
  const ModelStates& states();

  void extend(TextId event);
  /// Drops the trace's last event; it must have one.
  void dropLast();

 private:
  bool atSearchedEnd() const;

  std::shared_ptr<const ModelInstance> m_instance;
  EventTrace m_trace;
  /// How many of the trace's shorter prefixes the next fresh search readies.
  std::size_t m_window;
  /// Its trace is a prefix of ours (the events after it wait for a question), or ours one of its
  /// prefixes that it readied.
  std::optional<QuestionSearch> m_search;
  /// The states of the trace when it is a prefix of the searched one, once asked for.
  std::optional<ModelStates> m_prefixStates;
};
