// The front-end driver: results of a parse, the files it registers, the "cannot open" road
// and deep input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ParserFixture.h"
#include "ozm/BuiltinContent.h"

namespace {

namespace fs = std::filesystem;
using language::Parser;

// Every text goes in under the name "stdin" or a real path, and the tests then read back the
// messages and the registered files.
class Driver : public ::testing::Test {
 protected:
  // Runs after the members are built, so the model exists. fileCount reads the root object, so it
  // has to be there before a test starts.
  Driver() { model.createRecursive(ozm::Root::ClassName); }

  bool parseText(const std::string& text, bool resolve = true) {
    std::istringstream in(text);
    return parser.parseStream(in, "stdin", {"inc"}, true, true, resolve);
  }
  std::string printedErrors() const {
    std::ostringstream out;
    parser.printErrors(out);
    return out.str();
  }
  std::size_t fileCount() const { return ozm::GetRoot(model).getFiles().size(); }

  // Declaration order is construction order: model takes factory and parser takes model, so these
  // three must not be swapped.
  ozm::Factory factory;
  om::ObjectModel model{factory};
  Parser parser{model};
};

TEST_F(Driver, CleanTextRegistersItsNameAndSucceeds) {
  for (bool resolve : {false, true}) {
    // One model receives both texts: each declares its own interface.
    EXPECT_TRUE(parseText(resolve ? "interface J { in void e(); behaviour { } }"
                                  : "interface I { in void e(); behaviour { } }",
                          resolve));
    // On the second pass the list already holds the first "stdin" entry, so back() is the one this
    // parse added.
    EXPECT_EQ(parser.getFiles()->back()->getName(), "stdin");
  }
  // Each parse of the same object registers one more file; no name of a stream is recorded.
  EXPECT_EQ(fileCount(), 2u);
  // The set is a static member shared by all parsers of the process, unlike the file list in the
  // model.
  EXPECT_EQ(Parser::m_parsedFiles.count("stdin"), 0u);
  // A stream name has no directory part, so the directory becomes "."; a parsed file gives its
  // folder instead.
  EXPECT_EQ(parser.m_Directory, ".");
  EXPECT_EQ(parser.m_Includes, std::vector<std::string>{"inc"});
}

TEST_F(Driver, SyntaxErrorFailsWithItsLocationAndTheNextParseStartsClean) {
  for (bool resolve : {false, true}) {
    EXPECT_FALSE(parseText("interface I {\n  in void e()\n}", resolve));
    // The second pass expects one line as well, so the message of the first pass must be gone when
    // the next parse starts.
    EXPECT_EQ(printedErrors(), "stdin:3:1: syntax error, unexpected }, expecting ;\n");
  }
  EXPECT_TRUE(parseText(""));
  EXPECT_FALSE(parser.hasErrors());
}

TEST_F(Driver, DataTextOverSeveralLinesKeepsLaterLinesTrue) {
  EXPECT_FALSE(parseText("$a\nb\nc$\ninterface I { in void e() }"));
  EXPECT_EQ(printedErrors(), "stdin:4:27: syntax error, unexpected }, expecting ;\n");
}

TEST_F(Driver, ImportThatCannotBeFoundFailsAtTheClause) {
  EXPECT_FALSE(parseText("import nowhere.ozm;\n"));
  EXPECT_EQ(printedErrors(), "stdin:1:1: cannot open 'nowhere.ozm'\n");
}

class DriverFiles : public Driver {
 protected:
  DriverFiles()
      : m_Folder(fs::temp_directory_path() / ("ozm_driver_" + std::to_string(::getpid()))) {
    // Creates m_Folder too, as the parent. Despite its suffix "sub.ozm" is a directory, used as a
    // path that exists but cannot be read as a file.
    fs::create_directories(m_Folder / "sub.ozm");
  }
  ~DriverFiles() override { fs::remove_all(m_Folder); }

  fs::path m_Folder;
};

TEST_F(DriverFiles, PathThatIsNoReadableFileIsReportedWithoutLocation) {
  for (const fs::path& path : {m_Folder / "missing.ozm", m_Folder / "sub.ozm"}) {
    // Drops the message of the previous path, so the expected text holds for one path alone.
    parser.clearErrors();
    EXPECT_FALSE(parser.parseFile(path.string(), {}, false, true));
    EXPECT_EQ(printedErrors(), ": cannot open '" + path.string() + "'\n");
    EXPECT_EQ(fileCount(), 0u);
    // The path counts as parsed although opening failed and no file was registered.
    EXPECT_EQ(Parser::m_parsedFiles.count(path.string()), 1u);
  }
}

TEST_F(DriverFiles, FileIsParsedUnderItsPathWithItsDirectory) {
  const fs::path path = m_Folder / "m.ozm";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the parser opens it.
  std::ofstream(path) << "interface I {\n in void e()\n}\n";
  EXPECT_FALSE(parser.parseFile(path.string(), {"a"}, false, true));
  EXPECT_EQ(printedErrors(), path.string() + ":3:1: syntax error, unexpected }, expecting ;\n");
  EXPECT_EQ(parser.m_Directory, m_Folder.string());
  EXPECT_EQ(parser.m_Includes, std::vector<std::string>{"a"});
  EXPECT_EQ(Parser::m_parsedFiles.count(path.string()), 1u);
}

struct DeepCase {
  const char* name;
  std::string text;
};

// times must not be negative: it would turn into a huge size in reserve.
std::string repeated(const std::string& part, int times) {
  std::string text;
  text.reserve(part.size() * times);
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

class DeepInput : public Driver, public ::testing::WithParamInterface<DeepCase> {};

TEST_P(DeepInput, TenThousandLevelsParseWithoutExhaustingTheStack) {
  EXPECT_TRUE(parseText("interface I { in void e(); behaviour { " + GetParam().text + " } }"))
      << printedErrors();
}

const int Depth = 10000;

// The "if" case needs no closing text, since each "if" takes the next one as its body. The name of
// a case becomes the suffix of its test, so it must be a valid identifier part.
INSTANTIATE_TEST_SUITE_P(
    Nesting, DeepInput,
    ::testing::Values(DeepCase{"compound", "on e: " + repeated("{ ", Depth) + "illegal;" +
                                               repeated(" }", Depth)},
                      DeepCase{"if", "on e: " + repeated("if (true) ", Depth) + "illegal;"},
                      DeepCase{"parentheses", "bool b = " + repeated("(", Depth) + "true" +
                                                  repeated(")", Depth) + ";"}),
    [](const ::testing::TestParamInfo<DeepCase>& info) { return std::string(info.param.name); });

}  // namespace
