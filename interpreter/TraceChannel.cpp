// Selection of one port's entries from a component trace, the port-name prefix on names, and the
// queue-flush markers.
#include "interpreter/TraceChannel.h"

#include <optional>
#include <string_view>

#include "interpreter/TextIdMap.h"

namespace channel {

namespace {
// The suffix carries its own dot, so a marker of port "p", "p.<<flush_queue>>", also begins with
// that port's prefix: filter and portPart take it as one of the port's entries. Once portPart has
// cut the prefix, the dot is gone and isFlushMarker no longer recognises the rest.
const char* const kFlushSuffix = ".<<flush_queue>>";

bool beginsWith(const std::string& text, const std::string& prefix) {
  // compare clamps the length to the text, so a text shorter than the prefix compares unequal
  // instead of throwing.
  return text.compare(0, prefix.size(), prefix) == 0;
}
}  // namespace

std::string prefixOf(const std::string& portName) {
  // The dot keeps port "a" from claiming an entry such as "ab.x".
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
    // Entries of other ports stay as they are, so the result keeps the length and positions of the
    // input, unlike portPart.
    stripped.push_back(beginsWith(event, prefix) ? event.substr(prefix.size()) : event);
  }
  return stripped;
}

std::vector<std::string> portPart(const std::vector<std::string>& events,
                                  const std::string& portName) {
  const std::string prefix = prefixOf(portName);
  std::vector<std::string> part;
  for (const std::string& event : events) {
    if (beginsWith(event, prefix)) part.push_back(event.substr(prefix.size()));
  }
  return part;
}

namespace {
/// Each distinct text of a trace without the port's prefix, read once: a trace repeats a few
/// texts many times.
class PortNames {
 public:
  explicit PortNames(const std::string& portName) : m_prefix(prefixOf(portName)) {}

  /// The entry's name on the port's channel; none when the entry is not the port's.
  std::optional<TextId> of(TextId entry) {
    // The table is keyed by the entry alone, so one object serves one port. An empty answer is
    // remembered too, which spares rereading other ports' entries.
    return m_names.remembered(entry, [this, entry] { return read(textOf(entry)); });
  }

 private:
  std::optional<TextId> read(const std::string& text) const {
    if (!beginsWith(text, m_prefix)) return std::nullopt;
    return internText(std::string_view(text).substr(m_prefix.size()));
  }

  std::string m_prefix;
  TextIdMap<std::optional<TextId>> m_names;
};
}  // namespace

EventTrace portPart(const EventTrace& events, const std::string& portName) {
  PortNames names(portName);
  EventTrace part;
  for (const TextId entry : events) {
    // The test is for presence: an entry that is just the prefix still gives a name, the empty
    // text.
    if (const std::optional<TextId> name = names.of(entry)) part.push_back(*name);
  }
  return part;
}

bool isPortPart(const EventTrace& events, const std::string& portName, const EventTrace& part) {
  PortNames names(portName);
  std::size_t taken = 0;
  for (const TextId entry : events) {
    const std::optional<TextId> name = names.of(entry);
    if (!name) continue;
    // The size test must come first, as it guards the index. For p.a, q.x, p.b against a part of
    // just a, q.x is skipped and p.b fails here with taken at 1.
    if (taken == part.size() || *name != part[taken]) return false;
    ++taken;
  }
  // Catches a part that is longer than the port's entries.
  return taken == part.size();
}

EventNameSet addName(const EventNameSet& events, const std::string& portName) {
  const std::string prefix = prefixOf(portName);
  EventNameSet named;
  // A name that already has the prefix gets it again: "p.e" becomes "p.p.e".
  for (const std::string& event : events) named.insert(prefix + event);
  return named;
}

}  // namespace channel
