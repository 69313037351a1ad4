// The error list: owned file names, merging in order, and the printed one-line-per-problem form.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "parser/ErrorList.h"

namespace {

using language::ErrorList;
using language::location;
using language::position;

std::string printed(const ErrorList& list) {
  std::ostringstream out;
  list.printErrors(out);
  return out.str();
}

TEST(ErrorList, PrintsFileLineAndColumnOfTheBeginOnly) {
  // A location only points to the file name, so this string must live while the location is in
  // use.
  const std::string file = "lib/a.ozm";
  ErrorList list;
  // The end at 14:2 is left out of the printed line.
  list.error(location(position(&file, 12, 7), position(&file, 14, 2)), "syntax error");
  // A default location has no file and prints as empty text, which leaves the leading ": ".
  list.error(location(), "cannot open 'x.ozm'");
  EXPECT_EQ(printed(list), "lib/a.ozm:12:7: syntax error\n: cannot open 'x.ozm'\n");
  EXPECT_EQ(ErrorList::asString(location()), "");
}

TEST(ErrorList, EmptyListPrintsNothing) {
  const ErrorList list;
  EXPECT_FALSE(list.hasErrors());
  EXPECT_EQ(printed(list), "");
}

TEST(ErrorList, ErrorOutlivesTheFileNameItWasRecordedWith) {
  ErrorList list;
  {
    // The name is freed at the end of this block. The printed line below can be right only if the
    // list copied the text and did not keep the pointer.
    auto file = std::make_unique<std::string>("gone.ozm");
    list.error(location(file.get(), 2, 3), "m");
  }
  ErrorList copy;
  copy.importErrors(list);
  // Clearing the source must leave the imported errors intact.
  list.clearErrors();
  EXPECT_EQ(printed(copy), "gone.ozm:2:3: m\n");
}

TEST(ErrorList, ImportAppendsTheOtherListInItsOrder) {
  ErrorList mine;
  ErrorList other;
  mine.error(location(), "1");
  mine.error(location(), "2");
  for (const char* msg : {"3", "4", "5"}) other.error(location(), msg);
  mine.importErrors(other);
  ASSERT_EQ(mine.getErrors().size(), 5u);
  EXPECT_EQ(printed(mine), ": 1\n: 2\n: 3\n: 4\n: 5\n");
  EXPECT_EQ(other.getErrors().size(), 3u);
  // Importing a list into itself doubles it from 5 to 10; the append must not run on over the
  // entries it is adding.
  mine.importErrors(mine);
  EXPECT_EQ(mine.getErrors().size(), 10u);
}

TEST(ErrorList, QuotesWithoutEscaping) {
  EXPECT_EQ(ErrorList::q("x.ozm"), "'x.ozm'");
  EXPECT_EQ(ErrorList::q("it's"), "'it's'");
  EXPECT_FALSE(ErrorList::FALSE());
}

}  // namespace
