// Source positions and ranges of model text, as the scanner advances them and errors report them.
// Written by hand rather than generated, so that the text form prints file names, never pointers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>

namespace language {

/// A point in a model text: the file name is borrowed, never owned, and may be absent.
class position {
 public:
  using filename_type = const std::string;
  // Wide enough that no text that fits in memory can run a line or column past it.
  using counter_type = std::int64_t;

  explicit position(filename_type* f = nullptr, counter_type l = 1, counter_type c = 1)
      : filename(f), line(l), column(c) {}

  void initialize(filename_type* fn = nullptr, counter_type l = 1, counter_type c = 1) {
    filename = fn;
    line = l;
    column = c;
  }

  /// Advances to the first column of a later line; a line is never below 1.
  void lines(counter_type count = 1) {
    if (count) {
      column = 1;
      line = addClamped(line, count);
    }
  }

  /// A column is never below 1.
  void columns(counter_type count = 1) { column = addClamped(column, count); }

  filename_type* filename;
  counter_type line;
  counter_type column;

 private:
  static counter_type addClamped(counter_type value, counter_type delta) {
    return std::max(counter_type{1}, value + delta);
  }
};

inline bool operator==(const position& a, const position& b) {
  return a.line == b.line && a.column == b.column &&
         (a.filename == b.filename || (a.filename && b.filename && *a.filename == *b.filename));
}

inline bool operator!=(const position& a, const position& b) {
  return !(a == b);
}

/// A range of model text: begin is inclusive, end points one column past the last character.
class location {
 public:
  using filename_type = position::filename_type;
  using counter_type = position::counter_type;

  location(const position& b, const position& e) : begin(b), end(e) {}
  explicit location(const position& p = position()) : begin(p), end(p) {}
  explicit location(filename_type* f, counter_type l = 1, counter_type c = 1)
      : begin(f, l, c), end(f, l, c) {}

  void initialize(filename_type* f = nullptr, counter_type l = 1, counter_type c = 1) {
    begin.initialize(f, l, c);
    end = begin;
  }

  /// Starts the next token where the previous one ended.
  void step() { begin = end; }
  void columns(counter_type count = 1) { end.columns(count); }
  void lines(counter_type count = 1) { end.lines(count); }

  position begin;
  position end;
};

inline bool operator==(const location& a, const location& b) {
  return a.begin == b.begin && a.end == b.end;
}

inline bool operator!=(const location& a, const location& b) {
  return !(a == b);
}

/// "file:L.C", "file:L.C-E" or "file:L.C-L2.E", where E is the last column inside the range.
inline std::ostream& operator<<(std::ostream& out, const location& loc) {
  const position& first = loc.begin;
  const position& last = loc.end;
  const location::counter_type endColumn = last.column > 0 ? last.column - 1 : 0;
  if (first.filename) out << *first.filename << ':';
  out << first.line << '.' << first.column;
  if (last.filename && (!first.filename || *first.filename != *last.filename)) {
    out << '-' << *last.filename << ':' << last.line << '.' << endColumn;
  } else if (first.line < last.line) {
    out << '-' << last.line << '.' << endColumn;
  } else if (first.column < endColumn) {
    out << '-' << endColumn;
  }
  return out;
}

}  // namespace language
