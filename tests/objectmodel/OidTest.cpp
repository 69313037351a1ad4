// Identity counter and the text form of identities.
#include <gtest/gtest.h>

#include <locale>
#include <sstream>

#include "objectmodel/OID.h"
#include "tests/CaseNames.h"

namespace {

TEST(OidGenerator, IssuesConsecutiveIdentities) {
  OID first = om::OidGenerator::instance().getNewOid();
  // Issued identities are positive, so they cannot clash with NULL_OID, which prints as 0.
  EXPECT_GT(first, 0);
  EXPECT_EQ(om::OidGenerator::instance().getNewOid(), first + 1);
  EXPECT_EQ(&om::OidGenerator::instance(), &om::OidGenerator::instance());
}

// A global locale that groups digits must not leak into the text of an identity.
struct GroupingPunct : std::numpunct<char> {
  char do_thousands_sep() const override { return '.'; }
  // The character holds the number three and not the digit: groups of three, so a stream using
  // this locale would print 1234567 as 1.234.567.
  std::string do_grouping() const override { return "\3"; }
};

TEST(Oid2String, IsPlainDecimalWhateverTheGlobalLocale) {
  // The locale takes over the facet and deletes it. The old global locale is kept because the
  // change affects the whole process and must be undone at the end.
  std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new GroupingPunct));
  EXPECT_EQ(Oid2String(NULL_OID), "0");
  EXPECT_EQ(Oid2String(-15), "-15");
  EXPECT_EQ(Oid2String(1234567), "1234567");
  EXPECT_EQ(String2Oid("1234567"), 1234567);
  std::locale::global(previous);
}

struct TextCase {
  const char* text;
  OID expected;
};

// GoogleTest finds this by argument type and prints the quoted text for a case.
void PrintTo(const TextCase& c, std::ostream* out) {
  *out << '"' << c.text << '"';
}

class String2OidTest : public testing::TestWithParam<TextCase> {};

// Leading white space and one sign are accepted, and reading stops at the first non-digit. Text
// without a number gives NULL_OID, and values out of range stop at the limits of OID.
TEST_P(String2OidTest, ReadsTheLeadingNumber) {
  EXPECT_EQ(String2Oid(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, String2OidTest,
    testing::Values(TextCase{"  42", 42}, TextCase{"42 7", 42}, TextCase{"-3", -3},
                    TextCase{"+8", 8}, TextCase{"12abc", 12}, TextCase{"\t\n 5", 5},
                    TextCase{"", NULL_OID}, TextCase{"   ", NULL_OID}, TextCase{"x1", NULL_OID},
                    TextCase{"-", NULL_OID}, TextCase{"- 1", NULL_OID},
                    TextCase{"99999999999999999999999", std::numeric_limits<OID>::max()},
                    TextCase{"-99999999999999999999999", std::numeric_limits<OID>::min()},
                    TextCase{"9223372036854775807", std::numeric_limits<OID>::max()},
                    TextCase{"-9223372036854775808", std::numeric_limits<OID>::min()}),
    testnames::PrintedCase());

}  // namespace
