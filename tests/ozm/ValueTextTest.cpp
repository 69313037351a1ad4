// Text forms of basic values: both directions of each pair, the escaped list form and its
// round trip, and independence from the global locale.
#include <gtest/gtest.h>

#include <climits>
#include <locale>
#include <ostream>

#include "ozm/ValueText.h"
#include "tests/CaseNames.h"

namespace {

using ozm::StringVector;

// A text and the number it must be read as, including texts that are no number at all.
struct IntCase {
  const char* text;
  int value;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it the
// struct would be shown as raw bytes, including the pointer.
void PrintTo(const IntCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class String2IntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(String2IntTest, ReadsLeadingDecimalOrZero) {
  // No case expects 99, so a conversion that leaves the result untouched on bad input is caught.
  int result = 99;
  ozm::String2Int(GetParam().text, result);
  EXPECT_EQ(result, GetParam().value);
}

// Leading blanks and a plus sign are accepted, and reading stops at the first character that does
// not fit: 0x1A gives 0 because the x ends it. Values beyond int stop at the nearest limit, and
// text without digits gives 0.
INSTANTIATE_TEST_SUITE_P(Texts, String2IntTest,
                         ::testing::Values(IntCase{"0", 0}, IntCase{"-42", -42},
                                           IntCase{"  +17", 17}, IntCase{"12abc", 12},
                                           IntCase{"0x1A", 0}, IntCase{"1 2", 1}, IntCase{"abc", 0},
                                           IntCase{"", 0}, IntCase{"-", 0},
                                           IntCase{"99999999999", INT_MAX},
                                           IntCase{"-99999999999", INT_MIN},
                                           IntCase{"-2147483648", INT_MIN}),
                         testnames::PrintedCase());

TEST(Int2StringTest, WritesPlainDecimal) {
  EXPECT_EQ(ozm::Int2String(0), "0");
  EXPECT_EQ(ozm::Int2String(-42), "-42");
  EXPECT_EQ(ozm::Int2String(1000000), "1000000");
  // The smallest int has no positive counterpart, so a writer that negates first would overflow
  // here.
  EXPECT_EQ(ozm::Int2String(INT_MIN), "-2147483648");
  EXPECT_EQ(ozm::Int2String(INT_MAX), "2147483647");
}

// A locale that groups thousands would turn 1000000 into "1,000,000" on an unpinned stream.
struct GroupingPunct : std::numpunct<char> {
  char do_thousands_sep() const override { return ','; }
  // The character with the value 3, not the digit, asks for groups of three.
  std::string do_grouping() const override { return "\3"; }
};

TEST(Int2StringTest, IgnoresGlobalLocale) {
  // Setting the global locale returns the one before it, which is kept to be put back. The new
  // locale owns the facet and deletes it.
  const std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new GroupingPunct));
  const std::string written = ozm::Int2String(1000000);
  int read = 0;
  // A stream using the grouping locale could take the comma as a separator and read 1000; the
  // expected 1 shows that reading stops at the comma.
  ozm::String2Int("1,000", read);
  // The locale is put back before the checks, so that neither they nor later tests run with
  // grouping.
  std::locale::global(previous);
  EXPECT_EQ(written, "1000000");
  EXPECT_EQ(read, 1);
}

struct BoolCase {
  const char* text;
  bool value;
};

void PrintTo(const BoolCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class String2BoolTest : public ::testing::TestWithParam<BoolCase> {};

TEST_P(String2BoolTest, TrueOnlyForOneOrAnyCasedTrue) {
  // Starting from the opposite of the expected value makes the test fail if nothing is assigned.
  bool result = !GetParam().value;
  ozm::String2Bool(GetParam().text, result);
  EXPECT_EQ(result, GetParam().value);
}

// Blanks are not skipped, unlike in the integer form, so both padded spellings of true are false.
// Unknown texts and the number 2 are false too.
INSTANTIATE_TEST_SUITE_P(Texts, String2BoolTest,
                         ::testing::Values(BoolCase{"1", true}, BoolCase{"true", true},
                                           BoolCase{"TRUE", true}, BoolCase{"True", true},
                                           BoolCase{"0", false}, BoolCase{"2", false},
                                           BoolCase{"false", false}, BoolCase{"yes", false},
                                           BoolCase{"", false}, BoolCase{" true", false},
                                           BoolCase{"true ", false}),
                         testnames::PrintedCase());

// The written forms are digits, and String2Bool reads both back to the same value.
TEST(Bool2StringTest, WritesOneAndZero) {
  EXPECT_EQ(ozm::Bool2String(true), "1");
  EXPECT_EQ(ozm::Bool2String(false), "0");
}

TEST(String2StringTest, CopiesAndAssigns) {
  EXPECT_EQ(ozm::String2String("a,b"), "a,b");
  std::string result = "old";
  // An empty text must still overwrite the old content.
  ozm::String2String("", result);
  EXPECT_EQ(result, "");
}

TEST(EscapeSeparatorTest, DoublesBackslashesBeforeEscapingCommas) {
  EXPECT_EQ(ozm::EscapeSeparator("plain"), "plain");
  EXPECT_EQ(ozm::EscapeSeparator("a,b"), "a\\,b");
  EXPECT_EQ(ozm::EscapeSeparator("c\\d"), "c\\\\d");
  // The backslash is doubled first and the comma escaped after it, giving three backslashes and a
  // comma. The other way round, the backslash added for the comma would be doubled too, leaving
  // the comma unescaped.
  EXPECT_EQ(ozm::EscapeSeparator("\\,"), "\\\\\\,");
}

TEST(AddBlockTest, CommaOnlyAfterNonEmptyText) {
  std::string result;
  ozm::AddBlock(result, "");
  // An empty block added to empty text leaves no trace, whereas the list form below writes a comma
  // after a leading empty element.
  EXPECT_EQ(result, "");
  ozm::AddBlock(result, "a,b");
  EXPECT_EQ(result, "a\\,b");
  ozm::AddBlock(result, "c");
  EXPECT_EQ(result, "a\\,b,c");
}

// One table serves both directions: the elements must give the text, and the text must give the
// elements.
struct ListCase {
  StringVector elements;
  std::string text;
};

void PrintTo(const ListCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class StringListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(StringListTest, WritesText) {
  EXPECT_EQ(ozm::StringVector2String(GetParam().elements), GetParam().text);
}

TEST_P(StringListTest, ReadsBackTheSameElements) {
  // The old element must be gone afterwards, which shows that reading replaces the list and does
  // not append to it.
  StringVector result{"stale"};
  ozm::String2StringVector(GetParam().text, result);
  EXPECT_EQ(result, GetParam().elements);
}

// Empty elements survive at the start, in the middle and at the end: a trailing comma means one
// more empty element. Empty text, however, is read as a list without elements.
INSTANTIATE_TEST_SUITE_P(
    Lists, StringListTest,
    ::testing::Values(ListCase{{}, ""}, ListCase{{"a"}, "a"}, ListCase{{"a", "b"}, "a,b"},
                      ListCase{{"a,b", "c\\d"}, "a\\,b,c\\\\d"}, ListCase{{"a", "", "b"}, "a,,b"},
                      ListCase{{"", "a"}, ",a"}, ListCase{{"a", ""}, "a,"}, ListCase{{"", ""}, ","},
                      ListCase{{",", "\\"}, "\\,,\\\\"}),
    testnames::PrintedCase());

TEST(String2StringVectorTest, DropsDanglingEscapeAndKeepsEscapedCharacters) {
  StringVector result;
  // The text ends in a single backslash with nothing to escape, so it is dropped and the element
  // is a.
  ozm::String2StringVector("a\\", result);
  EXPECT_EQ(result, StringVector{"a"});
  // A backslash keeps whatever follows it, even a character that needs no escape, so the result is
  // x and a comma in one element.
  ozm::String2StringVector("\\x\\,", result);
  EXPECT_EQ(result, StringVector{"x,"});
}

TEST(GetUnescapedBlockTest, StopsAfterEachUnescapedComma) {
  // In memory the text has seven characters: a, backslash, comma, b, comma, comma, c. The first
  // unescaped comma is at index 4, so the first call leaves the index at 5, the next at 6 for the
  // empty block, and the last at 7, the end.
  const std::string input = "a\\,b,,c";
  std::size_t index = 0;
  std::string block;
  EXPECT_TRUE(ozm::GetUnescapedBlock(input, index, block));
  EXPECT_EQ(block, "a,b");
  EXPECT_EQ(index, 5u);
  EXPECT_TRUE(ozm::GetUnescapedBlock(input, index, block));
  EXPECT_EQ(block, "");
  EXPECT_EQ(index, 6u);
  EXPECT_TRUE(ozm::GetUnescapedBlock(input, index, block));
  EXPECT_EQ(block, "c");
  EXPECT_EQ(index, input.size());
  // At the end of the input the call reports false and empties the block, so the loop condition
  // can be the call itself.
  EXPECT_FALSE(ozm::GetUnescapedBlock(input, index, block));
  EXPECT_EQ(block, "");
}

}  // namespace
