// Selection of one port's entries from a component trace, the port-name prefix on names, and the
// queue-flush markers.
#include "interpreter/TraceChannel.h"

namespace channel {

namespace {
const char* const kFlushSuffix = ".<<flush_queue>>";

bool beginsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}
}  // namespace

std::string prefixOf(const std::string& portName) {
  return portName + ".";
}

std::string portOf(const std::string& namedEvent) {
  return namedEvent.substr(0, namedEvent.find('.'));
}

std::string flushMarker(const std::string& portName) {
  return portName + kFlushSuffix;
}

bool isFlushMarker(const std::string& namedEvent) {
  return namedEvent.find(kFlushSuffix) != std::string::npos;
}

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

namespace {
const std::string& entryText(const std::string& event) {
  return event;
}
const std::string& entryText(TextId event) {
  return textOf(event);
}

template <class Events>
std::vector<std::string> portPartOf(const Events& events, const std::string& portName) {
  const std::string prefix = prefixOf(portName);
  std::vector<std::string> part;
  for (const auto& entry : events) {
    const std::string& event = entryText(entry);
    if (beginsWith(event, prefix)) part.push_back(event.substr(prefix.size()));
  }
  return part;
}

template <class Events>
bool isPortPartOf(const Events& events, const std::string& portName,
                  const std::vector<std::string>& part) {
  const std::string prefix = prefixOf(portName);
  std::size_t taken = 0;
  for (const auto& entry : events) {
    const std::string& event = entryText(entry);
    if (!beginsWith(event, prefix)) continue;
    if (taken == part.size() || event.compare(prefix.size(), std::string::npos, part[taken]) != 0)
      return false;
    ++taken;
  }
  return taken == part.size();
}
}  // namespace

std::vector<std::string> portPart(const std::vector<std::string>& events,
                                  const std::string& portName) {
  return portPartOf(events, portName);
}

std::vector<std::string> portPart(const EventTrace& events, const std::string& portName) {
  return portPartOf(events, portName);
}

bool isPortPart(const EventTrace& events, const std::string& portName,
                const std::vector<std::string>& part) {
  return isPortPartOf(events, portName, part);
}

EventNameSet addName(const EventNameSet& events, const std::string& portName) {
  const std::string prefix = prefixOf(portName);
  EventNameSet named;
  for (const std::string& event : events) named.insert(prefix + event);
  return named;
}

}  // namespace channel
