// The channel of one port in a component trace: its entries are the port name, a dot and the
// event, and a port's interface is asked about them without the prefix. The texts of a trace
// live here, below both the interpreter's stepping and the programs that write the trace.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "interpreter/InternedText.h"

using EventNameSet = std::set<std::string>;

/// Channel handling of a component trace, for asking one port's interface about its part.
namespace channel {

/// The port name and a dot: what each entry of the port's channel begins with.
std::string prefixOf(const std::string& portName);
/// The text before the first dot of an entry (all of it without a dot): the port it names.
std::string portOf(const std::string& namedEvent);
/// The queue-flush marker of a port: its prefix and "<<flush_queue>>".
std::string flushMarker(const std::string& portName);
/// Any text that holds ".<<flush_queue>>" is a marker, whichever port precedes it.
bool isFlushMarker(const std::string& namedEvent);

/// The entries that begin with the port name and a dot, in order.
std::vector<std::string> filter(const std::vector<std::string>& events,
                                const std::string& portName);
/// Every entry, with the port name and dot removed where they begin it.
std::vector<std::string> strip(const std::vector<std::string>& events, const std::string& portName);
/// The port's part of the trace: its entries, in order, without the port name and dot. What the
/// port's interface is asked about.
std::vector<std::string> portPart(const std::vector<std::string>& events,
                                  const std::string& portName);
EventTrace portPart(const EventTrace& events, const std::string& portName);
/// Whether `part` is the port's part of the trace, found without forming it.
bool isPortPart(const EventTrace& events, const std::string& portName, const EventTrace& part);
/// The port name and a dot before each name.
EventNameSet addName(const EventNameSet& events, const std::string& portName);

}  // namespace channel
