// The distinct port events that one instance's recorded steps name, numbered as they first
// come: a step holds two small numbers instead of two pairs of pointers, and an instance names
// only a handful of port events however many steps it takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "ozm/Utilities.h"

class StepEventTable {
 public:
  using Id = std::uint16_t;
  /// The empty port event, which most steps name.
  static constexpr Id kEmpty = 0;

  StepEventTable();

  /// The number of `pe`, a new one when it was not met before; throws std::length_error when
  /// the numbers run out.
  Id idOf(const ozm::PortEvent& pe) {
    if (pe.port == nullptr && pe.event == nullptr) return kEmpty;
    if (pe == recent[0].event) return recent[0].id;
    if (pe == recent[1].event) {
      std::swap(recent[0], recent[1]);
      return recent[0].id;
    }
    recent[1] = recent[0];
    recent[0] = {pe, find(pe)};
    return recent[0].id;
  }
  /// Stays where it is while the table grows.
  const ozm::PortEvent& at(Id id) const { return chunks[id / kChunk][id % kChunk]; }
  std::size_t size() const { return count; }

 private:
  /// Events lie in chunks that never move, so that a step hands out a reference to its event.
  static constexpr std::size_t kChunk = 64;

  Id find(const ozm::PortEvent& pe);

  std::vector<std::unique_ptr<ozm::PortEvent[]>> chunks;
  std::size_t count = 1;
  /// Beyond the first few events, which are looked through one by one.
  std::map<std::pair<const void*, const void*>, Id> beyond;
  /// The last two asked for, newest first: the steps of an activation name its event and
  /// the activation one after another.
  struct Recent {
    ozm::PortEvent event;
    Id id = kEmpty;
  };
  Recent recent[2];
};
