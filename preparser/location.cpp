// Position arithmetic and the text form of pre-parser source ranges.
#include "preparser/location.h"

#include <algorithm>

#include "objectmodel/TextStream.h"

namespace pre {

namespace {
// A counter never goes below 1; it is too wide for any input to run it over.
position::counter_type advanced(position::counter_type value, position::counter_type count) {
  return std::max<position::counter_type>(1, value + count);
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
