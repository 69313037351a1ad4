// The three questions the programs ask of the interpreter about a trace: the states that match
// it, the event names that may extend it, and whether the instance is still busy after it.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "interpreter/ModelInstance.h"
#include "interpreter/ModelState.h"
#include "interpreter/TraceChannel.h"

using ModelStates = std::vector<std::unique_ptr<ModelState>>;

/// Every state the instance can be in after the trace: the solutions and the program errors,
/// errors first, then by progress into the trace; when there are none, the furthest dead end
/// turned into an error. Never empty.
ModelStates MatchingStates(std::shared_ptr<const ModelInstance> instance,
                           const std::vector<std::string>& trace);

/// The matching states that both questions below read, so that a program asking both about one
/// trace searches it once: for an interface equal states merged; for a component every state in
/// MatchingStates' order, since a component's eligible events depend on its first state.
ModelStates QuestionStates(std::shared_ptr<const ModelInstance> instance,
                           const std::vector<std::string>& trace);

/// The event names by which the trace can be extended; empty when the trace is already broken.
EventNameSet EligibleEvents(std::shared_ptr<const ModelInstance> instance,
                            const std::vector<std::string>& trace);
/// The same, from the QuestionStates of the trace.
EventNameSet EligibleEvents(const std::shared_ptr<const ModelInstance>& instance,
                            const std::vector<std::string>& trace, const ModelStates& states);

/// Whether every way of consuming the trace leaves the instance inside the handling of an event.
bool IsModelOccupied(std::shared_ptr<const ModelInstance> instance,
                     const std::vector<std::string>& trace);
/// The same, from the matching states of the trace (any copies among them change nothing).
bool IsModelOccupied(const ModelStates& states);
