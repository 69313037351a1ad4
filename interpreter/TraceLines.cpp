// Reading a trace's lines through the table of its distinct lines.
#include "interpreter/TraceLines.h"

#include <algorithm>
#include <cstring>

#include "interpreter/TextWords.h"

namespace {

using textwords::sameBytes;

/// The entry of a line: without one CR at its end, and without everything up to and including
/// the first `prefix`; none for a line that is empty without its CR. A line that stripping
/// leaves empty is an entry.
bool entryOf(std::string_view line, std::string_view prefix, std::string_view& entry) {
  // A trace file written where lines end in CR LF reads as the same trace.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty()) return false;
  stripThroughFirst(line, prefix);
  entry = line;
  return true;
}

}  // namespace

void stripThroughFirst(std::string_view& text, std::string_view prefix) {
  if (prefix.empty()) return;
  const std::size_t at = text.find(prefix);
  if (at != std::string_view::npos) text.remove_prefix(at + prefix.size());
}

inline bool TraceLines::startsWithLine(const char* at, const char* end, const Line& line) const {
  return static_cast<std::size_t>(end - at) > line.size && at[line.size] == '\n' &&
         sameBytes(at, m_bytes.data() + line.offset, line.size);
}

inline std::uint32_t TraceLines::expectedLine(const char* at, const char* end) const {
  if (m_last == kNone) return kNone;
  for (const std::uint32_t candidate : m_lines[m_last].next)
    if (candidate != kNone && startsWithLine(at, end, m_lines[candidate])) return candidate;
  return kNone;
}

inline bool TraceLines::take(std::uint32_t number) {
  if (m_last != kNone) {
    std::uint32_t(&next)[2] = m_lines[m_last].next;
    if (next[0] != number) {
      next[1] = next[0];
      next[0] = number;
    }
  }
  m_last = number;
  return m_lines[number].isEvent;
}

// An entry takes two bytes at least, a character and a newline, so the block's size bounds its
// entries: room for them all is made at once, growing the trace as entry by entry, and the
// loop appends without reallocating.
std::size_t TraceLines::appendLines(std::string_view text, EventTrace& trace) {
  const std::size_t most = text.size() / 2;
  if (trace.capacity() - trace.size() < most)
    trace.reserve(std::max(2 * trace.capacity(), trace.size() + most));
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at != end) {
    std::uint32_t number = expectedLine(at, end);
    if (number == kNone) {
      const void* newline = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
      if (newline == nullptr) break;
      number = lineOf(
          std::string_view(at, static_cast<std::size_t>(static_cast<const char*>(newline) - at)));
    }
    at += m_lines[number].size + 1;
    if (take(number)) trace.push_back(m_lines[number].entry);
  }
  return static_cast<std::size_t>(at - text.data());
}

void TraceLines::appendLine(std::string_view line, EventTrace& trace) {
  const std::uint32_t number = lineOf(line);
  trace.reserve(trace.size() + 1);
  if (take(number)) trace.push_back(m_lines[number].entry);
}

std::uint32_t TraceLines::lineOf(std::string_view line) {
  const std::uint64_t hash = textHash(line);
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t slot = hash & mask; m_slots[slot] != 0; slot = (slot + 1) & mask) {
    const Line& known = m_lines[m_slots[slot] - 1];
    if (known.hash == hash && known.size == line.size() &&
        sameBytes(m_bytes.data() + known.offset, line.data(), line.size()))
      return m_slots[slot] - 1;
  }
  return addLine(line, hash);
}

std::uint32_t TraceLines::addLine(std::string_view line, std::uint64_t hash) {
  if (2 * (m_lines.size() + 1) > m_slots.size()) grow();
  std::string_view entry;
  const bool isEvent = entryOf(line, m_prefix, entry);
  const TextId text = internText(isEvent ? entry : std::string_view());
  m_lines.reserve(m_lines.size() + 1);
  const std::size_t offset = m_bytes.size();
  m_bytes.append(line);
  m_lines.push_back({offset, line.size(), hash, text, isEvent, {kNone, kNone}});
  const auto number = static_cast<std::uint32_t>(m_lines.size() - 1);
  const std::size_t mask = m_slots.size() - 1;
  std::size_t slot = hash & mask;
  while (m_slots[slot] != 0) slot = (slot + 1) & mask;
  m_slots[slot] = number + 1;
  return number;
}

void TraceLines::grow() {
  std::vector<std::uint32_t> slots(2 * m_slots.size(), 0);
  const std::size_t mask = slots.size() - 1;
  for (std::uint32_t number = 0; number < m_lines.size(); ++number) {
    std::size_t slot = m_lines[number].hash & mask;
    while (slots[slot] != 0) slot = (slot + 1) & mask;
    slots[slot] = number + 1;
  }
  m_slots = std::move(slots);
}
