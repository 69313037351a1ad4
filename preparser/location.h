// Source positions and ranges of the pre-parser, with the text form used in its error messages.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace pre {

/// A point in a stream: the file name is borrowed, never owned.
struct position {
  // Wide enough that no text that fits in memory can run a line or column past it.
  using counter_type = std::int64_t;

  explicit position(const std::string* f = nullptr, counter_type l = 1, counter_type c = 1)
      : filename(f), line(l), column(c) {}

  void initialize(const std::string* f = nullptr, counter_type l = 1, counter_type c = 1) {
    filename = f;
    line = l;
    column = c;
  }
  void lines(counter_type count = 1);
  void columns(counter_type count = 1);

  const std::string* filename;
  counter_type line;
  counter_type column;
};

/// A range [begin, end) in one stream; the scanner widens it token by token.
struct location {
  using counter_type = position::counter_type;

  location(const position& b, const position& e) : begin(b), end(e) {}
  explicit location(const position& p = position()) : begin(p), end(p) {}
  explicit location(const std::string* f, counter_type l = 1, counter_type c = 1)
      : begin(f, l, c), end(f, l, c) {}

  void initialize(const std::string* f = nullptr, counter_type l = 1, counter_type c = 1) {
    begin.initialize(f, l, c);
    end = begin;
  }
  void step() { begin = end; }
  void columns(counter_type count = 1) { end.columns(count); }
  void lines(counter_type count = 1) { end.lines(count); }

  position begin;
  position end;
};

std::ostream& operator<<(std::ostream& out, const position& pos);
std::ostream& operator<<(std::ostream& out, const location& loc);

/// The text form of a range, as error lines show it.
std::string toString(const location& loc);

}  // namespace pre
