// Source ranges: stepping as the scanner does it, and the text form that diagnostics print.
#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>

#include "parser/location.h"
#include "tests/CaseNames.h"

namespace {

using language::location;
using language::position;

// Exercises the range arithmetic and the printing of source locations. A location holds a begin
// and an end position; columns and lines move the end, and step pulls the begin up to it, so a
// scanner calls step before it measures the next token. The end column is exclusive, while the
// printed form shows the last column inside the range. The helper below renders a location through
// its stream operator, and the later tests compare that text.
std::string text(const location& loc) {
  std::ostringstream out;
  out << loc;
  return out.str();
}

TEST(Location, DefaultIsLineOneColumnOneWithoutFile) {
  const location loc;
  EXPECT_EQ(loc.begin.filename, nullptr);
  EXPECT_EQ(loc.begin.line, 1);
  EXPECT_EQ(loc.end.column, 1);
}

TEST(Location, StepColumnsAndLinesMoveTheEnds) {
  const std::string file = "a.ozm";
  location loc;
  loc.initialize(&file);
  loc.columns(9);
  EXPECT_EQ(loc.begin.column, 1);
  EXPECT_EQ(loc.end.column, 10);
  loc.step();
  EXPECT_EQ(loc.begin.column, 10);
  loc.columns(1);
  loc.lines(2);
  EXPECT_EQ(loc.end.line, 3);
  EXPECT_EQ(loc.end.column, 1);
  loc.lines(0);  // no line change keeps the column
  loc.columns(4);
  loc.lines(0);
  EXPECT_EQ(loc.end.column, 5);
}

TEST(Location, ColumnsAndLinesNeverGoBelowOne) {
  location loc;
  // Adding -10 to 1 would give -9; the result is held at 1, the smallest line and column.
  loc.columns(-10);
  loc.lines(-10);
  EXPECT_EQ(loc.end.column, 1);
  EXPECT_EQ(loc.end.line, 1);
}

TEST(Location, LinesAndColumnsCountOnPastTheIntRange) {
  const std::string file = "a.ozm";
  location loc(&file, INT_MAX, INT_MAX);
  loc.columns(2);
  // The end column is INT_MAX + 2 = 2147483649 and prints as one less, because the end is
  // exclusive.
  EXPECT_EQ(text(loc), "a.ozm:2147483647.2147483647-2147483648");
  loc.lines(3);
  loc.step();
  loc.columns(1);
  EXPECT_EQ(text(loc), "a.ozm:2147483650.1");
}

struct TextCase {
  int beginLine, beginColumn, endLine, endColumn;
  bool withFile;
  const char* expected;
};

// GoogleTest prints a parameter through this operator, so a case is shown by its expected text.
std::ostream& operator<<(std::ostream& out, const TextCase& c) {
  return out << c.expected;
}

class LocationText : public ::testing::TestWithParam<TextCase> {};

TEST_P(LocationText, ShowsTheLastColumnInsideTheRange) {
  static const std::string file = "a.ozm";
  const TextCase& c = GetParam();
  // A null file name leaves out the prefix, as the case "1.1-2" shows.
  const std::string* name = c.withFile ? &file : nullptr;
  const location loc(position(name, c.beginLine, c.beginColumn),
                     position(name, c.endLine, c.endColumn));
  EXPECT_EQ(text(loc), c.expected);
}

// Ending at column 14 prints 13. One character (5 to 6) and an empty range (5 to 5) both print as
// "3.5", and an end at column 1 of a later line prints column 0.
INSTANTIATE_TEST_SUITE_P(Forms, LocationText,
                         ::testing::Values(TextCase{3, 5, 3, 14, true, "a.ozm:3.5-13"},
                                           TextCase{3, 5, 3, 6, true, "a.ozm:3.5"},
                                           TextCase{3, 5, 3, 5, true, "a.ozm:3.5"},
                                           TextCase{2, 7, 4, 3, true, "a.ozm:2.7-4.2"},
                                           TextCase{2, 7, 4, 1, true, "a.ozm:2.7-4.0"},
                                           TextCase{1, 1, 1, 3, false, "1.1-2"}),
                         testnames::PrintedCase());

TEST(LocationText, NamesTheEndFileByItsTextWhenTheFilesDiffer) {
  const std::string a = "a.ozm";
  const std::string b = "b.ozm";
  const std::string alsoA = "a.ozm";
  EXPECT_EQ(text(location(position(&a, 1, 2), position(&b, 3, 4))), "a.ozm:1.2-b.ozm:3.3");
  // A begin without a file prints no prefix, yet the end's file is still named because the two
  // differ.
  EXPECT_EQ(text(location(position(nullptr, 1, 2), position(&b, 1, 4))), "1.2-b.ozm:1.3");
  // Equal texts behind different pointers are the same file.
  EXPECT_EQ(text(location(position(&a, 1, 2), position(&alsoA, 1, 4))), "a.ozm:1.2-3");
}

}  // namespace
