// JSON strings: the RFC 8259 escapes, and U+FFFD for each maximal invalid UTF-8 sequence.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "interpreter/JsonEscape.h"

namespace {

using namespace std::string_literals;

// Runs one table of texts through appendJsonString and writeJsonString and expects the same quoted
// result from both. The table goes from plain text and escapes through the lowest and highest
// valid sequence of each length to broken sequences, whose expected text is put together from this
// constant, U+FFFD in UTF-8.
const std::string FFFD = "\xEF\xBF\xBD";

// The label also ends the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct EscapeCase {
  const char* label;
  std::string text;
  std::string expected;  // without the enclosing quotes
};

// gtest finds this by argument type, so a failure names the case by its label.
void PrintTo(const EscapeCase& c, std::ostream* os) {
  *os << c.label;
}

class JsonEscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(JsonEscapeTest, AppendedAndWrittenAlike) {
  const EscapeCase& c = GetParam();
  // The prefix shows that appending keeps what the string already holds.
  std::string appended = "prefix:";
  appendJsonString(appended, c.text);
  EXPECT_EQ(appended, "prefix:\"" + c.expected + "\"");
  std::ostringstream written;
  writeJsonString(written, c.text);
  EXPECT_EQ(written.str(), "\"" + c.expected + "\"");
}

// A sequence that starts well but is cut off gives one mark: E2 82 before A yields one and leaves
// the A. Where the second byte is out of range for its lead, each byte gets its own: ED allows at
// most 9F next, so ED A0 80 yields three. The split literal keeps the A out of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonEscapeTest,
    ::testing::Values(
        EscapeCase{"Empty", "", ""},
        EscapeCase{"PlainAscii", "M.a return, 42 ~", "M.a return, 42 ~"},
        EscapeCase{"Quote", "say \"hi\"", "say \\\"hi\\\""},
        EscapeCase{"Backslash", "a\\b\\", "a\\\\b\\\\"},
        EscapeCase{"NamedControls", "\b\f\n\r\t", "\\b\\f\\n\\r\\t"},
        EscapeCase{"OtherControls", "\0\x01\x1f\x0b"s, "\\u0000\\u0001\\u001f\\u000b"},
        EscapeCase{"SolidusAndDelStay", "/\x7f", "/\x7f"},
        EscapeCase{"RunsAroundEscapes", "ab\"cd\nef", "ab\\\"cd\\nef"},
        EscapeCase{"TwoByteBounds", "\xC2\x80 \xC3\xA9 \xDF\xBF", "\xC2\x80 \xC3\xA9 \xDF\xBF"},
        EscapeCase{"ThreeByteBounds",
                   "\xE0\xA0\x80 \xE2\x82\xAC \xED\x9F\xBF \xEE\x80\x80 \xEF\xBF\xBF",
                   "\xE0\xA0\x80 \xE2\x82\xAC \xED\x9F\xBF \xEE\x80\x80 \xEF\xBF\xBF"},
        EscapeCase{"FourByteBounds", "\xF0\x90\x80\x80 \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF",
                   "\xF0\x90\x80\x80 \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF"},
        EscapeCase{"LoneContinuations", "a\x80\xBF", "a" + FFFD + FFFD},
        EscapeCase{"BytesThatNeverLead", "\xC0\xC1\xF5\xFF", FFFD + FFFD + FFFD + FFFD},
        EscapeCase{"OverlongTwoByte", "\xC0\xAF", FFFD + FFFD},
        EscapeCase{"OverlongThreeByte", "\xE0\x80\xAF", FFFD + FFFD + FFFD},
        EscapeCase{"OverlongFourByte", "\xF0\x8F\xBF\xBF", FFFD + FFFD + FFFD + FFFD},
        EscapeCase{"Surrogate", "\xED\xA0\x80", FFFD + FFFD + FFFD},
        EscapeCase{"AboveTheLastCodePoint", "\xF4\x90\x80\x80", FFFD + FFFD + FFFD + FFFD},
        EscapeCase{"TruncatedBeforeAnotherByte",
                   "\xE2\x82"
                   "A",
                   FFFD + "A"},
        EscapeCase{"TruncatedBeforeAQuote", "\xF0\x9F\x98\"", FFFD + "\\\""},
        EscapeCase{"TruncatedAtTheEnd", "x\xF0\x9F\x98", "x" + FFFD},
        EscapeCase{"TruncatedBeforeALead", "\xC3\xC3\xA9", FFFD + "\xC3\xA9"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
