// Numbering the port events of an instance's recorded steps.
#include "interpreter/StepEventTable.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

/// Up to this many events, looking through them is cheaper than a lookup in the map.
constexpr std::size_t kLookedThrough = 16;

}  // namespace

StepEventTable::StepEventTable() {
  chunks.push_back(std::make_unique<ozm::PortEvent[]>(kChunk));
}

StepEventTable::Id StepEventTable::find(const ozm::PortEvent& pe) {
  const ozm::PortEvent* first = chunks.front().get();
  const std::size_t through = std::min(count, kLookedThrough);
  for (std::size_t id = 1; id < through; ++id)
    if (first[id] == pe) return static_cast<Id>(id);
  const std::pair<const void*, const void*> key{pe.port, pe.event};
  if (count > kLookedThrough) {
    const auto found = beyond.find(key);
    if (found != beyond.end()) return found->second;
  }
  if (count > std::numeric_limits<Id>::max())
    throw std::length_error("Too many distinct port events in the steps of one instance");
  const Id id = static_cast<Id>(count);
  if (count % kChunk == 0) chunks.push_back(std::make_unique<ozm::PortEvent[]>(kChunk));
  chunks.back()[count % kChunk] = pe;
  ++count;
  if (id >= kLookedThrough) beyond.emplace(key, id);
  return id;
}
