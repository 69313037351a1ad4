// Pre-parsing by path: only a regular file that opens is read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "preparser/PreParser.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a directory of its own, removed with its content afterwards.
class ParseFile : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // The test name and process id keep tests that run in parallel out of each other's files.
    m_Dir = fs::temp_directory_path() /
            ("preparser_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    fs::create_directories(m_Dir);
  }
  void TearDown() override { fs::remove_all(m_Dir); }

  std::string write(const std::string& name, const std::string& text) {
    const fs::path path = m_Dir / name;
    // Binary mode keeps line breaks as written. The temporary stream closes at the end of this
    // statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  // Call only when an error is recorded, since front() on an empty list is undefined.
  std::string firstError() const {
    const auto& [loc, message] = parser.getErrors().front();
    return pre::toString(loc) + ": " + message;
  }

  fs::path m_Dir;
  pre::PreParser parser;
};

TEST_F(ParseFile, ClassifiesRegularFileUnderItsPath) {
  const std::string path = write("lib.ozm", "namespace N { interface I { } }");
  EXPECT_TRUE(parser.parseFile(path));
  EXPECT_TRUE(parser.hasUsable());
  const std::string bad = write("bad.ozm", "\n}");
  EXPECT_FALSE(parser.parseFile(bad));
  EXPECT_EQ(firstError(), bad + ":2.1: syntax error, unexpected }");
}

TEST_F(ParseFile, MissingFileFails) {
  const std::string path = (m_Dir / "absent.ozm").string();
  EXPECT_FALSE(parser.parseFile(path));
  // Must be an ASSERT: it ends the test before firstError() would touch an empty list.
  ASSERT_TRUE(parser.hasErrors());
  EXPECT_EQ(firstError(), path + ":1.1: cannot open '" + path + "'");
  EXPECT_FALSE(parser.hasUsable());
}

// A directory exists and may even open as a stream, so it needs its own case. The usable file
// parsed first makes the kept classification visible.
TEST_F(ParseFile, DirectoryFailsLikeMissingFile) {
  EXPECT_TRUE(parser.parseFile(write("usable.ozm", "extern t $x$;")));
  const std::string dir = m_Dir.string();
  EXPECT_FALSE(parser.parseFile(dir));
  EXPECT_EQ(firstError(), dir + ":1.1: cannot open '" + dir + "'");
  EXPECT_TRUE(parser.hasUsable()) << "a failed parse leaves the last classification";
}

}  // namespace
