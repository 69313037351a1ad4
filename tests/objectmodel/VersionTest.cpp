// Version numbers: parsing, text form and ordering.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "objectmodel/Version.h"
#include "tests/CaseNames.h"
#include "tests/objectmodel/OmExpect.h"

namespace {

// The number of digits in a run is free: "0003" is read as 3, and the text form is built from the
// numbers.
TEST(Version, ParsesThreeDigitRunsAndDropsLeadingZeros) {
  om::Version v("01.002.0003");
  EXPECT_EQ(v.getMajor(), 1);
  EXPECT_EQ(v.getMinor(), 2);
  EXPECT_EQ(v.getPatch(), 3);
  EXPECT_EQ(v.asString(), "1.2.3");
  // This is the largest int; one more is among the refused texts below.
  EXPECT_EQ(om::Version("1.2.2147483647").getPatch(), std::numeric_limits<int>::max());
}

class VersionRefusal : public testing::TestWithParam<std::string> {};

TEST_P(VersionRefusal, QuotesTheGivenText) {
  EXPECT_OM_THROW(om::Version{GetParam()},
                  "Cannot extract version number from string \"" + GetParam() + "\"");
}

// Refused are too few or too many parts, surrounding characters, a sign, empty parts and a number
// beyond int.
INSTANTIATE_TEST_SUITE_P(Texts, VersionRefusal,
                         testing::Values("1.2", "1.2.3.4", " 1.2.3", "1.2.3 ", "a1.2.3", "-1.2.3",
                                         "1..3", "..", "", "1.2.2147483648"),
                         testnames::PrintedCase());

// Negative parts can only be given as numbers, since the parser refuses a sign.
TEST(Version, PrintsNegativeNumbersAndDefaults) {
  EXPECT_EQ(om::Version(1, -2, 3).asString(), "1.-2.3");
  std::ostringstream out;
  out << om::Version();
  EXPECT_EQ(out.str(), "0.0.0");
  EXPECT_EQ(ozm::CurrentOmVersion, om::Version());
  EXPECT_EQ(om::AttrBackwardBasicTypesVersion, "BackwardBasicTypesVersion");
}

TEST(Version, OrdersLexicographically) {
  const om::Version v123(1, 2, 3);
  // Parts compare as numbers: 2 is less than 10, although as text "10" would come first.
  EXPECT_TRUE(v123 < om::Version(1, 10, 0));
  EXPECT_TRUE(v123 < om::Version(2, 0, 0));
  EXPECT_FALSE(v123 < v123);
  EXPECT_TRUE(v123 <= v123);
  // The first differing part decides, so 99 counts for nothing after 1 against 2.
  EXPECT_TRUE(om::Version(2, 0, 0) > om::Version(1, 99, 99));
  EXPECT_TRUE(v123 == om::Version("1.2.3"));
  EXPECT_TRUE(v123 != om::Version(1, 2, 4));
}

}  // namespace
