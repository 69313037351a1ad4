// Dotted names: joining and splitting parts with their source ranges, and the directive override.
#include <gtest/gtest.h>

#include <string>

#include "parser/LocationOverride.h"
#include "parser/ParserBase.h"
#include "parser/Types.h"

namespace {

using language::location;
using language::Name;
using language::NameVec;
using language::ParserBase;
using language::position;

class DottedName : public ::testing::Test {
 protected:
  Name part(const char* id, int begin, int end) {
    return Name(id, location(position(&m_File, 1, begin), position(&m_File, 1, end)));
  }
  static void expectRange(const Name& name, int begin, int end) {
    EXPECT_EQ(name.loc.begin.column, begin) << name.id;
    EXPECT_EQ(name.loc.end.column, end) << name.id;
  }

  // Positions keep a pointer to this string, so it has to outlive the names that part makes.
  const std::string m_File = "a.ozm";
};

TEST_F(DottedName, ThreePartsJoinAndSplitWithTheirRanges) {
  const NameVec abc = {part("a", 1, 2), part("b", 3, 4), part("c", 5, 6)};
  const Name all = ParserBase::concatNames(abc);
  EXPECT_EQ(all.id, "a.b.c");
  expectRange(all, 1, 6);
  EXPECT_EQ(all.loc.begin.filename, &m_File);
  // Drops the last part. The range runs from the begin of "a" at 1 to the end of "b" at 4;
  // tailName likewise drops the first part and covers 3 to 6.
  const Name pre = ParserBase::prepartName(abc);
  EXPECT_EQ(pre.id, "a.b");
  expectRange(pre, 1, 4);
  const Name tailName = ParserBase::tailName(abc);
  EXPECT_EQ(tailName.id, "b.c");
  expectRange(tailName, 3, 6);
  expectRange(ParserBase::lastName(abc), 5, 6);
  expectRange(ParserBase::firstName(abc), 1, 2);
  const NameVec rest = ParserBase::tail(abc);
  ASSERT_EQ(rest.size(), 2u);
  EXPECT_EQ(rest[0].id, "b");
  EXPECT_EQ(ParserBase::concatNameIds(abc), "a.b.c");
  // A list counts as a variable when it has exactly one part: three parts here and no parts
  // further down both give false.
  EXPECT_FALSE(ParserBase::isVariable(abc));
}

TEST_F(DottedName, OnePartHasNoPrepartAndNoTail) {
  const NameVec x = {part("x", 4, 5)};
  EXPECT_EQ(ParserBase::concatNames(x).id, "x");
  expectRange(ParserBase::concatNames(x), 4, 5);
  EXPECT_EQ(ParserBase::firstName(x).id, "x");
  EXPECT_EQ(ParserBase::lastName(x).id, "x");
  // With nothing left to join, the result is a default Name with an empty id and no file, not a
  // copy of the one part.
  for (const Name& none : {ParserBase::prepartName(x), ParserBase::tailName(x)}) {
    EXPECT_EQ(none.id, "");
    EXPECT_EQ(none.loc.begin.filename, nullptr);
  }
  EXPECT_TRUE(ParserBase::tail(x).empty());
  EXPECT_TRUE(ParserBase::isVariable(x));
}

TEST_F(DottedName, EmptyListGivesDefaults) {
  const NameVec none;
  // No function here may read a first or last element of an empty list; each answers with a
  // default Name.
  for (const Name& name :
       {ParserBase::concatNames(none), ParserBase::firstName(none), ParserBase::lastName(none)}) {
    EXPECT_EQ(name.id, "");
    EXPECT_EQ(name.loc, location());
  }
  EXPECT_EQ(ParserBase::concatNameIds(none), "");
  EXPECT_FALSE(ParserBase::isVariable(none));
}

TEST_F(DottedName, PairJoinsAndIdsAreNotInspected) {
  // The second id already contains a dot and is appended as it stands, so two parts can give three
  // dotted segments.
  const Name xy = ParserBase::concatNames(part("x", 1, 2), part("y.z", 3, 6));
  EXPECT_EQ(xy.id, "x.y.z");
  expectRange(xy, 1, 6);
  // A leading "." is an empty first part.
  EXPECT_EQ(ParserBase::concatNameIds({part("", 1, 2), part("a", 2, 3)}), ".a");
}

TEST(Compound, ParenthesesAreKeptEvenForAnEmptyArgumentList) {
  // hasargs depends on whether an argument list was passed, not on its length, which keeps "f()"
  // apart from "f".
  EXPECT_TRUE(language::Compound(NameVec{}, OidVec{}).hasargs);
  EXPECT_FALSE(language::Compound(NameVec{}).hasargs);
  const language::Direction port;
  EXPECT_EQ(port.direction, ozm::idirProvided);
  EXPECT_FALSE(port.injected || port.external);
}

TEST(LocationOverride, LinesCountFromTheDirectiveAndMayGoBelowOne) {
  language::LocationOverride state;
  EXPECT_FALSE(state.overrideInForce("all.ozm"));
  state.setLocationOverride("gen/x.ozm", 10, false);
  // A directive is in force when its file name differs from the name of the parsed file passed in.
  EXPECT_TRUE(state.overrideInForce("all.ozm"));
  EXPECT_EQ(state.lineUnderOverride(12), 2);
  // Text before the directive's line: a signed difference, not a wrapped-around huge line.
  EXPECT_EQ(state.lineUnderOverride(10), 0);
  EXPECT_EQ(state.lineUnderOverride(3), -7);
  // A directive naming the parsed file itself changes nothing.
  state.setLocationOverride("all.ozm", 10, true);
  // The newer directive replaces the one for gen/x.ozm. The imported flag is recorded even though
  // lines are not shifted.
  EXPECT_FALSE(state.overrideInForce("all.ozm"));
  EXPECT_TRUE(state.m_LocationImported);
}

}  // namespace
