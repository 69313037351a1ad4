// The first matching state, the one a diagram draws, found without enumerating every run where
// the runs are too many: the order of MatchingStates tells which run comes first by their number
// alone, a merging search counts them, and the run picked is taken again alone.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "interpreter/ModelInstance.h"
#include "interpreter/Search.h"

/// The first state of MatchingStates, with the same steps, and after it the distinct matching
/// states, so that the questions about every matching state (EligibleEvents, IsModelOccupied)
/// read these alike. A search that runs a handful of states per trace entry, finds a few dozen
/// matching states at most and leaves as many alternatives open, is MatchingStates itself; beyond
/// that its states are counted.
ModelStates FirstMatchingStates(std::shared_ptr<const ModelInstance> instance,
                                const std::vector<std::string>& trace);
/// The same, counting the runs once the full enumeration would run more than `maxEnumerated`
/// states, or find or leave open more than a few dozen.
ModelStates FirstMatchingStates(std::shared_ptr<const ModelInstance> instance,
                                const std::vector<std::string>& trace, std::size_t maxEnumerated);
ModelStates FirstMatchingStates(std::shared_ptr<const ModelInstance> instance,
                                const SharedTrace& trace);
ModelStates FirstMatchingStates(std::shared_ptr<const ModelInstance> instance,
                                const SharedTrace& trace, std::size_t maxEnumerated);

/// The port's interface against the port's part of a trace, as SearchPort, whose first state it
/// keeps; where the states are counted, they serve the questions about that part in the place of
/// their own search.
PortSearch SearchPortFirst(const ozm::PortDeclaration& port, EventTrace portTrace);
PortSearch SearchPortFirst(const ozm::PortDeclaration& port, EventTrace portTrace,
                           std::size_t maxEnumerated);
PortSearch SearchPortFirst(const ozm::PortDeclaration& port,
                           const std::vector<std::string>& portTrace);
PortSearch SearchPortFirst(const ozm::PortDeclaration& port,
                           const std::vector<std::string>& portTrace, std::size_t maxEnumerated);
