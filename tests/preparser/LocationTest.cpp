// Text form of pre-parser ranges and error records that outlive the names they point to.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "preparser/ErrorElement.h"
#include "preparser/location.h"

namespace {

// The positions below keep pointers to these two strings, so they live at namespace scope as long
// as the table does.
const std::string kFile = "lib/a.ozm";
const std::string kOther = "lib/b.ozm";

struct LocationCase {
  const char* label;
  pre::location loc;
  const char* text;
};

// The end position lies one past the last covered character, so columns 5 to 14 print as 5-13 and
// columns 5 to 6 as a single 5. An end column of 0 stays 0, and the end's file name is printed
// only if it differs from the begin's.
const LocationCase kLocations[] = {
    {"OneCharacter", {pre::position(&kFile, 3, 5), pre::position(&kFile, 3, 6)}, "lib/a.ozm:3.5"},
    {"Keyword", {pre::position(&kFile, 3, 5), pre::position(&kFile, 3, 14)}, "lib/a.ozm:3.5-13"},
    {"Empty", pre::location(&kFile, 2, 1), "lib/a.ozm:2.1"},
    {"SpansLines",
     {pre::position(&kFile, 1, 15), pre::position(&kFile, 3, 2)},
     "lib/a.ozm:1.15-3.1"},
    {"EndsInOtherFile",
     {pre::position(&kFile, 1, 1), pre::position(&kOther, 2, 4)},
     "lib/a.ozm:1.1-lib/b.ozm:2.3"},
    {"OnlyEndHasFile",
     {pre::position(nullptr, 1, 1), pre::position(&kFile, 1, 0)},
     "1.1-lib/a.ozm:1.0"},
    {"NoFileName", {pre::position(nullptr, 4, 2), pre::position(nullptr, 4, 9)}, "4.2-8"},
};

void PrintTo(const LocationCase& c, std::ostream* os) {
  *os << c.label;
}

class LocationText : public testing::TestWithParam<LocationCase> {};

TEST_P(LocationText, ShowsBeginAndLastCoveredColumn) {
  EXPECT_EQ(pre::toString(GetParam().loc), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Forms, LocationText, testing::ValuesIn(kLocations),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(LocationArithmetic, LinesResetColumnAndCountersStayPositive) {
  pre::location loc(&kFile);
  loc.columns(7);
  loc.lines(0);
  EXPECT_EQ(pre::toString(loc), "lib/a.ozm:1.1-7");
  loc.lines(2);
  loc.step();
  EXPECT_EQ(pre::toString(loc), "lib/a.ozm:3.1");
  loc.columns(-10);
  loc.lines(-10);
  EXPECT_EQ(loc.end.line, 1);
  EXPECT_EQ(loc.end.column, 1);
}

// The end column becomes 2147483647 + 2 and prints one less, so the counters must be wider than a
// 32-bit int.
TEST(LocationArithmetic, CountersRunOnPastTheIntRange) {
  pre::location loc(&kFile, INT_MAX, INT_MAX);
  loc.columns(2);
  EXPECT_EQ(pre::toString(loc), "lib/a.ozm:2147483647.2147483647-2147483648");
  loc.lines(3);
  loc.step();
  EXPECT_EQ(pre::toString(loc), "lib/a.ozm:2147483650.1");
}

// Destroying the name before the checks proves that the element, its copy and the assigned element
// each refer to text of their own.
TEST(ErrorElement, KeepsFileNamesAfterTheirSourceIsGone) {
  auto name = std::make_unique<std::string>("gone.ozm");
  pre::ErrorElement element({pre::position(name.get(), 2, 3), pre::position(name.get(), 2, 5)},
                            "msg");
  pre::ErrorElement copy = element;
  name.reset();
  // Starts without file names, so the assignment has to create them and not just overwrite
  // existing ones.
  pre::ErrorElement assigned(pre::location(), "other");
  assigned = copy;
  EXPECT_EQ(pre::toString(element.loc), "gone.ozm:2.3-4");
  EXPECT_EQ(pre::toString(copy.loc), "gone.ozm:2.3-4");
  EXPECT_EQ(pre::toString(assigned.loc), "gone.ozm:2.3-4");
  EXPECT_NE(copy.loc.begin.filename, element.loc.begin.filename);
  EXPECT_EQ(assigned.msg, "msg");
}

TEST(ErrorElement, KeepsMissingFileNamesMissing) {
  const pre::ErrorElement element(pre::location(), "m");
  EXPECT_EQ(element.loc.begin.filename, nullptr);
  EXPECT_EQ(element.loc.end.filename, nullptr);
}

}  // namespace
