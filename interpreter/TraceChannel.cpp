// Selection of one port's entries from a component trace, and the port-name prefix on names.
#include "interpreter/TraceChannel.h"

namespace channel {

namespace {
std::string prefixOf(const std::string& portName) { return portName + "."; }
bool beginsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}
}  // namespace

std::vector<std::string> filter(const std::vector<std::string>& events,
                                const std::string& portName) {
  const std::string prefix = prefixOf(portName);
  std::vector<std::string> kept;
  for (const std::string& event : events) {
    if (beginsWith(event, prefix)) kept.push_back(event);
  }
  return kept;
}

std::vector<std::string> strip(const std::vector<std::string>& events,
                               const std::string& portName) {
  const std::string prefix = prefixOf(portName);
  std::vector<std::string> stripped;
  stripped.reserve(events.size());
  for (const std::string& event : events) {
    stripped.push_back(beginsWith(event, prefix) ? event.substr(prefix.size()) : event);
  }
  return stripped;
}

EventNameSet addName(const EventNameSet& events, const std::string& portName) {
  const std::string prefix = prefixOf(portName);
  EventNameSet named;
  for (const std::string& event : events) named.insert(prefix + event);
  return named;
}

}  // namespace channel
