// The numbering of the port events that an instance's recorded steps name.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "interpreter/StepEventTable.h"

namespace {

// Only compared, never followed.
ozm::PortEvent fake(std::uintptr_t port, std::uintptr_t event) {
  return ozm::PortEvent(reinterpret_cast<const ozm::PortDeclaration*>(port * 16),
                        reinterpret_cast<const ozm::EventDeclaration*>(event * 16));
}

// Past the events looked through one by one, the numbers come from the map; asked again in
// another order, every event keeps its number, and the empty one is always the first.
TEST(StepEventTableTest, EqualEventsShareANumberWhateverTheOrderAsked) {
  StepEventTable table;
  EXPECT_EQ(table.idOf(ozm::PortEvent()), StepEventTable::kEmpty);
  std::vector<ozm::PortEvent> events;
  std::vector<StepEventTable::Id> ids;
  for (std::uintptr_t k = 1; k <= 40; ++k) {
    // Events of one port, events without port, a port without event.
    events.push_back(k % 3 == 0 ? fake(0, k) : k % 3 == 1 ? fake(1, k) : fake(k, 0));
    ids.push_back(table.idOf(events.back()));
    EXPECT_EQ(ids.back(), k) << k;
  }
  const ozm::PortEvent* first = &table.at(ids.front());
  for (std::size_t k = events.size(); k-- > 0;) {
    EXPECT_EQ(table.idOf(events[k]), ids[k]) << k;
    EXPECT_EQ(table.at(ids[k]), events[k]) << k;
  }
  EXPECT_EQ(table.idOf(ozm::PortEvent()), StepEventTable::kEmpty);
  EXPECT_EQ(table.size(), events.size() + 1);
  EXPECT_EQ(first, &table.at(ids.front())) << "an event moved as the table grew";
}

TEST(StepEventTableTest, RefusesAnEventBeyondTheLastNumber) {
  StepEventTable table;
  for (std::uintptr_t k = 1; k <= UINT16_MAX; ++k) table.idOf(fake(1, k));
  EXPECT_EQ(table.idOf(fake(1, UINT16_MAX)), UINT16_MAX);
  EXPECT_THROW(table.idOf(fake(2, 1)), std::length_error);
}

}  // namespace
