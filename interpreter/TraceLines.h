// The lines of a trace being read, each distinct line stripped and interned once: a trace
// repeats a few lines many times over, so most lines cost a comparison with one of the lines
// that followed the previous one the last two times.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/InternedText.h"

/// Drops everything up to and including the first `prefix` in the text, when it holds one.
void stripThroughFirst(std::string_view& text, std::string_view prefix);

class TraceLines {
 public:
  /// Everything up to and including the first `strippedPrefix` in a line is dropped.
  explicit TraceLines(std::string_view strippedPrefix) : m_prefix(strippedPrefix) {}

  /// Appends the entries of the lines that `text` ends with a newline; returns the length of
  /// those lines, newlines included.
  std::size_t appendLines(std::string_view text, EventTrace& trace);
  /// Appends the entry of one line, given without its newline.
  void appendLine(std::string_view line, EventTrace& trace);

 private:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  /// A distinct line as it stands in the input, and the entry it gives.
  struct Line {
    std::size_t offset;
    std::size_t size;
    std::uint64_t hash;
    TextId entry;
    /// A line left empty, or a lone CR, is no event.
    bool isEvent;
    /// The distinct lines that followed this one the last two times, the latest first; kNone
    /// before there were as many.
    std::uint32_t next[2];
  };

  /// The line at `at`, when it is one of those that followed the last one before; kNone
  /// otherwise.
  std::uint32_t expectedLine(const char* at, const char* end) const;
  /// Whether the text from `at` begins with the line and a newline.
  bool startsWithLine(const char* at, const char* end, const Line& line) const;
  /// The number of the line, which is added the first time.
  std::uint32_t lineOf(std::string_view line);
  std::uint32_t addLine(std::string_view line, std::uint64_t hash);
  void grow();
  /// Makes the line the last one read; true when it is an event.
  bool take(std::uint32_t number);

  std::string m_prefix;
  /// The distinct lines' bytes, one after the other.
  std::string m_bytes;
  std::vector<Line> m_lines;
  /// One plus the number of the line in the slot, zero for a free slot; at most half taken.
  std::vector<std::uint32_t> m_slots = std::vector<std::uint32_t>(64, 0);
  std::uint32_t m_last = kNone;
};
