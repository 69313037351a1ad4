// The channel of one port in a component trace: its entries are the port name, a dot and the
// event, and a port's interface is asked about them without the prefix.
#pragma once

#include <set>
#include <string>
#include <vector>

using EventNameSet = std::set<std::string>;

/// Channel handling of a component trace, for asking one port's interface about its part.
namespace channel {

/// The entries that begin with the port name and a dot, in order.
std::vector<std::string> filter(const std::vector<std::string>& events,
                                const std::string& portName);
/// Every entry, with the port name and dot removed where they begin it.
std::vector<std::string> strip(const std::vector<std::string>& events,
                               const std::string& portName);
/// The port name and a dot before each name.
EventNameSet addName(const EventNameSet& events, const std::string& portName);

}  // namespace channel
