// The file register and the copying of locations between parser ranges and model objects,
// with and without a location directive in force.
#include <gtest/gtest.h>

#include <climits>

#include "ParserFixture.h"
#include "objectmodel/OMException.h"
#include "ozm/Builders.h"
#include "ozm/BuiltinContent.h"

namespace {

using language::location;
using language::position;

// Checks how parser ranges become the line, column and file of model objects, and how those turn
// back into positions for names and error messages. Many tests place an enumeration value through
// locatedAt, which hands three ranges to updateLocation, and then read the stored numbers. A
// directive handled earlier in a test stays in the parser's state and shifts locations stored
// after it, so the order of directive and update decides the result.
class LocationServices : public parsertest::ParserFixture {
 protected:
  /// An enumeration value located with the three ranges of the services' own example.
  const ozm::Location& locatedAt(location::counter_type line) {
    const std::string* file = &parser.m_StreamName;
    const OID oid = ozm::constructEnumValueDeclaration(model, "v");
    parser.updateLocation(oid, location(position(file, line, 1)),
                          location(position(file, line + 2, 1), position(file, line + 2, 2)),
                          location(position(file, line, 11)));
    return get<ozm::Location>(oid);
  }
};

TEST_F(LocationServices, ThreeRangesFillTheSixNumbersAndTheFile) {
  const ozm::Location& located = locatedAt(4);
  EXPECT_EQ(located.getBeginLine(), 4);
  EXPECT_EQ(located.getBeginColumn(), 1);
  EXPECT_EQ(located.getLine(), 4);
  EXPECT_EQ(located.getColumn(), 11);
  EXPECT_EQ(located.getEndLine(), 6);
  EXPECT_EQ(located.getEndColumn(), 2);
  EXPECT_EQ(&located.getFile(), &parser.GetFile("a.ozm"));
}

TEST_F(LocationServices, LinesBeyondTheModelsIntKeepTheNearestItCanHold) {
  // The end lies two lines further, at INT_MAX + 1, which the parser's wider counter can hold but
  // the model's int cannot, so INT_MAX is stored.
  const ozm::Location& located = locatedAt(location::counter_type{INT_MAX} - 1);
  EXPECT_EQ(located.getBeginLine(), INT_MAX - 1);
  EXPECT_EQ(located.getLine(), INT_MAX - 1);
  EXPECT_EQ(located.getEndLine(), INT_MAX);
  // A directive that far down puts the first lines below the smallest int.
  parser.handleFileClause("gen/x.ozm", location(position(&parser.m_StreamName,
                                                         location::counter_type{INT_MAX} * 2, 1)));
  // The line works out as 1 - 2 * INT_MAX, which is below INT_MIN and is raised to it.
  EXPECT_EQ(locatedAt(1).getLine(), INT_MIN);
}

TEST_F(LocationServices, FileDirectiveCountsLinesFromItsLineAndNamesItsFile) {
  parser.handleFileClause("gen/x.ozm", at(10, 1, 17));
  // Stored lines are differences from the directive's line: 12 - 10 = 2 for the main position and
  // 14 - 10 = 4 for the end. Columns are not shifted.
  const ozm::Location& located = locatedAt(12);
  EXPECT_EQ(where(located), "gen/x.ozm:2:11");
  EXPECT_EQ(located.getBeginLine(), 2);
  EXPECT_EQ(located.getEndLine(), 4);
  EXPECT_FALSE(parser.m_LocationImported);
  // Text before the directive's line goes to zero and below, never wraps around.
  EXPECT_EQ(locatedAt(3).getLine(), -7);
}

TEST_F(LocationServices, DirectiveNamingTheParsedTextChangesNothing) {
  parser.handleImportedClause("a.ozm", at(10, 1, 17));
  EXPECT_TRUE(parser.m_LocationImported);
  EXPECT_EQ(where(locatedAt(12)), "a.ozm:12:11");
  EXPECT_EQ(&locatedAt(12).getFile(), &parser.GetFile("a.ozm"));
}

TEST_F(LocationServices, DirDirectiveOnlyRecordsItsText) {
  parser.handleDirClause("somewhere", at(2, 1, 5));
  EXPECT_EQ(parser.m_LocationDir, "somewhere");
  EXPECT_EQ(where(locatedAt(12)), "a.ozm:12:11");
  EXPECT_EQ(parser.getFiles()->size(), 1u);
}

TEST_F(LocationServices, ObjectToObjectCopyFollowsTheOverride) {
  const OID from = ozm::constructEnumValueDeclaration(model, "from");
  parser.updateLocation(from, at(12, 3, 4));
  parser.handleFileClause("orig.ozm", at(5, 1, 10));
  const OID to = ozm::constructEnumValueDeclaration(model, "to");
  parser.updateLocation(to, from);
  EXPECT_EQ(where(get<ozm::Location>(to)), "orig.ozm:7:3");
}

TEST_F(LocationServices, ModelLocationTurnsBackIntoTheMainPosition) {
  ozm::EnumValueDeclaration copy(
      get<ozm::EnumValueDeclaration>(ozm::constructEnumValueDeclaration(model, "v")));
  copy.setBeginLine(3);
  copy.setLine(5);
  copy.setColumn(9);
  copy.setEndLine(7);
  copy.setEndColumn(2);
  copy.setFile(parser.GetFile("a.ozm"));
  model.update(copy);
  parser.error(language::ParserBase::getLocation(get<ozm::Location>(copy.getOid())), "m");
  EXPECT_EQ(printedErrors(), "a.ozm:5:9: m\n");
}

TEST_F(LocationServices, CopiedNameRunsFromTheMainPositionAndNamesTheObjectsFile) {
  const auto& named = dynamic_cast<const ozm::Named&>(locatedAt(4));
  const language::Name name = language::ParserBase::copyName(named);
  EXPECT_EQ(name.id, "v");
  EXPECT_EQ(name.loc.begin, position(&parser.GetFile("a.ozm").getName(), 4, 11));
  EXPECT_EQ(name.loc.end, position(&parser.GetFile("a.ozm").getName(), 6, 2));
  // Compares addresses, not texts: the name's position points at the string inside the object's
  // File.
  EXPECT_EQ(name.loc.begin.filename, &named.getFile().getName());
  parser.errorNaming(name, "about ");
  EXPECT_EQ(printedErrors(), "a.ozm:4:11: about 'v'\n");
}

TEST_F(LocationServices, FilesOfOneNameAreAllRegisteredAndTheFirstIsFound) {
  parser.addFile("a.ozm");
  EXPECT_EQ(ozm::GetRoot(model).getFiles().size(), 2u);
  ASSERT_EQ(parser.getFiles()->size(), 2u);
  EXPECT_EQ(&parser.GetFile("a.ozm"), parser.getFiles()->front());
  try {
    parser.GetFile("b.ozm");
    FAIL() << "an unknown file was found";
  } catch (const om::OMException& e) {
    EXPECT_STREQ(e.what(), "ObjectModel does not seem to contain File object with name b.ozm");
  }
}

}  // namespace
