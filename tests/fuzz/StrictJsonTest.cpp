// The fuzz targets' JSON checkers: a checker that lets a bad text pass would hide every fault of
// the diagram writer, so each rule the strict checker enforces has a case, and the library
// parser judges every case alike but duplicate names, so that the two read the RFC the same.
#include <gtest/gtest.h>

#include <string>

#include "LibraryJson.h"
#include "StrictJson.h"

namespace {

using fuzzcheck::libraryJsonProblem;
using fuzzcheck::strictJsonProblem;

// Runs two tables of named texts through strictJsonProblem and libraryJsonProblem, whose results
// test false for a good text and otherwise carry a message in what. Each row becomes a test of its
// own. An accepted text must pass both checkers; a rejected one must fail the strict checker,
// while libraryAccepts states the library's verdict. The last test pins the offset that both
// report.
struct Case {
  const char* name;
  std::string text;
  bool libraryAccepts = false;  ///< for a rejected text the library parser allows
};

class AcceptedJson : public ::testing::TestWithParam<Case> {};
class RejectedJson : public ::testing::TestWithParam<Case> {};

TEST_P(AcceptedJson, HasNoProblem) {
  const auto problem = strictJsonProblem(GetParam().text);
  // The streamed part is evaluated only when the check fails, so problem is dereferenced only when
  // it is set.
  EXPECT_FALSE(problem) << problem->what << " at " << problem->at;
  const auto libraryProblem = libraryJsonProblem(GetParam().text);
  EXPECT_FALSE(libraryProblem) << libraryProblem->what;
}

TEST_P(RejectedJson, HasAProblem) {
  EXPECT_TRUE(strictJsonProblem(GetParam().text));
  // The negation is true when the library finds no problem, so a row that leaves the flag false
  // demands that both checkers reject it.
  EXPECT_EQ(!libraryJsonProblem(GetParam().text), GetParam().libraryAccepts);
}

// The utf8 row has sequences of two, three and four bytes and ends at U+10FFFF, the highest code
// point. The deep nesting would strain a checker that recurses once per level.
const Case kAccepted[] = {
    {"empty_containers", "[{},[]]"},
    {"diagram_layout", "[{\"kind\":\"TraceType\",\n\"type\":\"interface\"}]\n"},
    {"scalars", " [0, -1, 1.5, -0.25e+3, 2E-2, true, false, null] "},
    {"escapes", R"(["\" \\ \/ \b \f \n \r \t \u00e9 \ud83d\ude00"])"},
    {"utf8", "[\"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF\"]"},
    {"same_name_in_two_objects", R"([{"a":1},{"a":2}])"},
    {"deep_nesting", std::string(100000, '[') + std::string(100000, ']')},
};

// F4 90 80 80 would decode to U+110000, one past the limit, and ED A0 80 to the surrogate U+D800.
const Case kRejected[] = {
    {"empty", ""},
    {"trailing_comma_array", "[1,]"},
    {"trailing_comma_object", R"({"a":1,})"},
    {"leading_comma", "[,1]"},
    {"missing_colon", R"({"a" 1})"},
    {"name_not_a_string", "{a:1}"},
    {"duplicate_name", R"({"a":1,"a":2})", true},
    {"unclosed", "[[]"},
    {"closed_twice", "[]]"},
    {"mismatched_close", "[}"},
    {"two_values", "[] []"},
    {"unterminated_string", "[\"a]"},
    {"raw_control_character", "[\"a\tb\"]"},
    {"unknown_escape", R"(["\x"])"},
    {"short_unicode_escape", R"(["\u12"])"},
    {"lone_high_surrogate", R"(["\ud800"])"},
    {"lone_low_surrogate", R"(["\udc00"])"},
    {"high_surrogate_before_non_low", R"(["\ud800\u0041"])"},
    {"leading_zero", "[01]"},
    {"bare_minus", "[-]"},
    {"no_fraction_digits", "[1.]"},
    {"no_exponent_digits", "[1e]"},
    {"plus_sign", "[+1]"},
    {"misspelt_literal", "[nul]"},
    {"overlong_utf8", "[\"\xC0\x80\"]"},
    {"overlong_three_bytes", "[\"\xE0\x80\xAF\"]"},
    {"utf8_surrogate", "[\"\xED\xA0\x80\"]"},
    {"beyond_unicode", "[\"\xF4\x90\x80\x80\"]"},
    {"truncated_utf8", "[\"\xE2\x82\"]"},
    {"stray_continuation_byte", "[\"\x80\"]"},
    {"utf8_outside_a_string", "[\xC3\xA9]"},
};

// GoogleTest needs these names unique within a table and made of letters, digits and underscores.
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Rules, AcceptedJson, ::testing::ValuesIn(kAccepted), caseName);
INSTANTIATE_TEST_SUITE_P(Rules, RejectedJson, ::testing::ValuesIn(kRejected), caseName);

TEST(StrictJsonProblem, SaysWhereReadingStopped) {
  const auto problem = strictJsonProblem("[1,\n2,]");
  ASSERT_TRUE(problem);
  // Offsets count from zero and the newline counts as one: the comma is at 5, the bracket that may
  // not follow it at 6.
  EXPECT_EQ(problem->at, 6u);
  const auto libraryProblem = libraryJsonProblem("[1,\n2,]");
  ASSERT_TRUE(libraryProblem);
  EXPECT_EQ(libraryProblem->at, 6u);
}

}  // namespace
