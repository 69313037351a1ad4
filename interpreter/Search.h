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

/// The event names by which the trace can be extended; empty when the trace is already broken.
EventNameSet EligibleEvents(std::shared_ptr<const ModelInstance> instance,
                            const std::vector<std::string>& trace);

/// Whether every way of consuming the trace leaves the instance inside the handling of an event.
bool IsModelOccupied(std::shared_ptr<const ModelInstance> instance,
                     const std::vector<std::string>& trace);
