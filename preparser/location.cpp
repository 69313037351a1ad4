// Position arithmetic and the text form of pre-parser source ranges.
#include "preparser/location.h"

#include <algorithm>
#include <limits>

#include "objectmodel/TextStream.h"

namespace pre {

namespace {
// Huge inputs saturate the counters instead of overflowing them.
position::counter_type advanced(position::counter_type value, position::counter_type count) {
  const std::int64_t sum = std::int64_t{value} + count;
  const std::int64_t top = std::numeric_limits<position::counter_type>::max();
  return static_cast<position::counter_type>(std::clamp<std::int64_t>(sum, 1, top));
}
}  // namespace

void position::lines(counter_type count) {
  if (count != 0) {
    line = advanced(line, count);
    column = 1;
  }
}

void position::columns(counter_type count) {
  column = advanced(column, count);
}

std::ostream& operator<<(std::ostream& out, const position& pos) {
  if (pos.filename) out << *pos.filename << ':';
  return out << pos.line << '.' << pos.column;
}

// The end column is exclusive, so the text shows the last column that the range covers.
std::ostream& operator<<(std::ostream& out, const location& loc) {
  out << loc.begin;
  const position::counter_type lastColumn = loc.end.column > 0 ? loc.end.column - 1 : 0;
  const bool otherFile =
      loc.end.filename && (!loc.begin.filename || *loc.begin.filename != *loc.end.filename);
  if (otherFile)
    out << '-' << *loc.end.filename << ':' << loc.end.line << '.' << lastColumn;
  else if (loc.begin.line < loc.end.line)
    out << '-' << loc.end.line << '.' << lastColumn;
  else if (loc.begin.column < lastColumn)
    out << '-' << lastColumn;
  return out;
}

std::string toString(const location& loc) {
  om::TextStream text;
  text << loc;
  return text.text();
}

}  // namespace pre
