// Import clauses end to end: model files written to a fresh temporary folder per test (the set of
// parsed files lives as long as the process, so no two tests share a path), parsed from the top.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "objectmodel/OMException.h"
#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/BuiltinContent.h"
#include "ozm/Factory.g.h"
#include "parser/Parser.h"

namespace language {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::StartsWith;

/// Captures what is written to the standard log stream while it lives.
class LogCapture {
 public:
  // Swaps the buffer of std::clog and keeps the old one. m_Text must be declared before m_Saved,
  // whose initialiser already uses it.
  LogCapture() : m_Saved(std::clog.rdbuf(m_Text.rdbuf())) {}
  // The old buffer goes back before m_Text is destroyed, so std::clog never points to a dead
  // buffer.
  ~LogCapture() { std::clog.rdbuf(m_Saved); }
  std::string text() const { return m_Text.str(); }

 private:
  std::ostringstream m_Text;
  std::streambuf* m_Saved;
};

class ImportTest : public ::testing::Test {
 public:
  ImportTest() {
    // Drawn once per process, so test programs running side by side do not share folders; the
    // counter separates the tests within one process.
    static const std::string process = std::to_string(std::random_device()());
    static int counter = 0;
    const std::string unique = process + "_" + std::to_string(++counter);
    m_Dir = fs::temp_directory_path() / ("ozm_import_test_" + unique);
    fs::create_directories(m_Dir);
    // The parser adds files and models below this root, so it must exist before the first parse.
    m_OM.createRecursive(ozm::Root::ClassName);
  }
  ~ImportTest() override { fs::remove_all(m_Dir); }

  /// Writes a model file under the test folder and returns its path as the parser names it.
  std::string write(const std::string& relative, const std::string& text) {
    const fs::path path = m_Dir / relative;
    // Lets a test name nested files such as "models/top.ozm" without creating the folders first.
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // parse reads it.
    std::ofstream(path) << text;
    return path.string();
  }
  // Joins the parts as write does, so both give the same text for the same file. An empty argument
  // gives the folder with a trailing separator.
  std::string path(const std::string& relative) const { return (m_Dir / relative).string(); }

  // The behaviour flag decides whether components-only files get their behaviours, and whether
  // they are loaded at all below an imported file.
  bool parse(const std::string& top, const std::vector<std::string>& includes = {},
             bool behaviour = false) {
    return m_Parser.parseFile(path(top), includes, behaviour, true);
  }

  // In order of registration: an importer comes before the files it imports. Results of earlier
  // parses in the same test stay in the list.
  std::vector<std::string> fileNames() const {
    std::vector<std::string> names;
    for (const ozm::File* file : *m_Parser.getFiles()) names.push_back(file->getName());
    return names;
  }

  std::string errors() const {
    std::ostringstream out;
    m_Parser.printErrors(out);
    return out.str();
  }

  /// The models built from that file, as "name" or "name+behaviour".
  std::vector<std::string> models(const std::string& relative) {
    // Looks models up by the full path, so the file must have been registered under exactly this
    // spelling.
    std::vector<std::string> found;
    for (const ozm::ModelDeclaration* model : ozm::FindModelsByFileName(m_OM, path(relative))) {
      found.push_back(model->getName() + (model->hasBehaviour() ? "+behaviour" : ""));
    }
    return found;
  }

  // The factory, the model and the parser are built in this order, each from the one before. The
  // parser is mutable so that the const helper fileNames can ask it for its files.
  fs::path m_Dir;
  ozm::Factory m_Factory;
  om::ObjectModel m_OM{m_Factory};
  mutable Parser m_Parser{m_OM};
};

const char* const Interface = "interface I { in void a(); behaviour { } }\n";

// Three places are in play: inc1 exists but lacks the file, inc2 has it, and so does the
// importer's own folder. Different interface names show which copy was read.
TEST_F(ImportTest, FirstEntryOfTheSearchListThatHoldsTheFileWins) {
  write("models/top.ozm", "import x.ozm;\n");
  write("inc1/other.ozm", Interface);
  write("inc2/x.ozm", "interface FromInc2 { in void a(); behaviour { } }\n");
  write("models/x.ozm", "interface FromModels { in void a(); behaviour { } }\n");
  EXPECT_TRUE(parse("models/top.ozm", {path("inc1"), path("inc2")})) << errors();
  EXPECT_THAT(fileNames(), ElementsAre(path("models/top.ozm"), path("inc2/x.ozm")));
  EXPECT_THAT(models("inc2/x.ozm"), ElementsAre("FromInc2+behaviour"));
}

// The folder inc1 is never created; a search entry that does not exist is passed over without an
// error.
TEST_F(ImportTest, ImporterDirectoryIsSearchedLast) {
  write("models/top.ozm", "import x.ozm;\n");
  write("models/x.ozm", Interface);
  EXPECT_TRUE(parse("models/top.ozm", {path("inc1")})) << errors();
  EXPECT_THAT(fileNames(), ElementsAre(path("models/top.ozm"), path("models/x.ozm")));
}

TEST_F(ImportTest, DirectoryCandidateIsSkippedLikeAMissingFile) {
  write("models/top.ozm", "import x.ozm;\n");
  // A directory bearing the name of the wanted file. It exists, so a mere test for existence would
  // stop the search here.
  fs::create_directories(m_Dir / "inc" / "x.ozm");
  write("models/x.ozm", Interface);
  EXPECT_TRUE(parse("models/top.ozm", {path("inc")})) << errors();
  EXPECT_THAT(fileNames(), ElementsAre(path("models/top.ozm"), path("models/x.ozm")));
}

// "." resolves to a directory in each place searched, so no candidate is left and the clause gets
// the usual message.
TEST_F(ImportTest, ImportOfADirectoryIsAFileThatCannotBeOpened) {
  write("top.ozm", "import .;\n");
  LogCapture log;
  EXPECT_FALSE(parse("top.ozm", {path("")}));
  EXPECT_EQ(errors(), path("top.ozm") + ":1:1: cannot open '.'\n");
  // The listing ends each entry with ", ", also the last one. The importer's own folder was
  // searched but is not listed.
  EXPECT_EQ(log.text(), "include path: [" + path("") + ", ]\n");
}

TEST_F(ImportTest, MissingImportIsReportedAtItsClauseWithTheIncludePaths) {
  write("top.ozm", "\n  import x.ozm;\ninterface I { in void a(); behaviour { } }\n");
  LogCapture log;
  // Calls the parser directly, as the include paths are plain names that must appear in the
  // listing just as they were given.
  EXPECT_FALSE(m_Parser.parseFile(path("top.ozm"), {"a", "b"}, false, true));
  // The clause stands on the second line behind two spaces, hence 2:3.
  EXPECT_EQ(errors(), path("top.ozm") + ":2:3: cannot open 'x.ozm'\n");
  EXPECT_EQ(log.text(), "include path: [a, b, ]\n");
  // A failed import does not stop the importer: its own interface is still built.
  EXPECT_THAT(models("top.ozm"), ElementsAre("I+behaviour"));
}

TEST_F(ImportTest, WithoutIncludePathsTheListingIsEmpty) {
  write("top.ozm", "import x.ozm;\n");
  LogCapture log;
  EXPECT_FALSE(parse("top.ozm"));
  EXPECT_EQ(log.text(), "include path: []\n");
}

// A directory that several open files share is searched once, where it first comes; the listing
// of a missing file still names the directory of every open file but its own.
TEST_F(ImportTest, SharedDirectoriesKeepTheirPlaceInTheSearchAndTheListing) {
  write("top.ozm", "import a.ozm;\n");
  write("inc/a.ozm", "import b.ozm;\ninterface A { in void a(); behaviour { } }\n");
  write("inc/b.ozm", "import c.ozm;\nimport d.ozm;\ninterface B { in void a(); behaviour { } }\n");
  // Lies only in the top folder, which b.ozm reaches through the directory of the still open
  // top.ozm.
  write("c.ozm", "interface C { in void a(); behaviour { } }\n");
  write("inc/d.ozm", "import missing.ozm;\ninterface D { in void a(); behaviour { } }\n");
  const std::string top = m_Dir.string();
  const std::string inc = path("inc");
  LogCapture log;
  EXPECT_FALSE(parse("top.ozm", {inc}));
  EXPECT_EQ(errors(), inc + "/d.ozm:1:1: cannot open 'missing.ozm'\n");
  EXPECT_THAT(fileNames(), ElementsAre(path("top.ozm"), inc + "/a.ozm", inc + "/b.ozm",
                                       top + "/c.ozm", inc + "/d.ozm"));
  // When d.ozm fails, top, a, b and d are open. The entries are the include path, then the folders
  // of top, a and b; d itself is left out, and c.ozm is already closed.
  EXPECT_EQ(log.text(), "include path: [" + inc + ", " + top + ", " + inc + ", " + inc + ", ]\n");
}

// When b.ozm imports a.ozm, that file is still open and already known, so the clause adds nothing
// and reports nothing.
TEST_F(ImportTest, CycleParsesEachFileOnce) {
  write("models/a.ozm", "import b.ozm;\ninterface A { in void a(); behaviour { } }\n");
  write("models/b.ozm", "import a.ozm;\ninterface B { in void b(); behaviour { } }\n");
  EXPECT_TRUE(parse("models/a.ozm")) << errors();
  EXPECT_THAT(fileNames(), ElementsAre(path("models/a.ozm"), path("models/b.ozm")));
  EXPECT_THAT(models("models/a.ozm"), ElementsAre("A+behaviour"));
  EXPECT_THAT(models("models/b.ozm"), ElementsAre("B+behaviour"));
}

// base.ozm is registered while left.ozm is being parsed and thus precedes right.ozm, whose own
// import of it changes nothing.
TEST_F(ImportTest, DiamondParsesTheSharedFileOnceBeforeItsFirstImporter) {
  write("top.ozm", "import left.ozm;\nimport right.ozm;\n");
  write("left.ozm", "import base.ozm;\ninterface L { in void a(); behaviour { } }\n");
  write("right.ozm", "import base.ozm;\ninterface R { in void a(); behaviour { } }\n");
  write("base.ozm", "interface Base { in void a(); behaviour { } }\n");
  EXPECT_TRUE(parse("top.ozm")) << errors();
  EXPECT_THAT(fileNames(),
              ElementsAre(path("top.ozm"), path("left.ozm"), path("base.ozm"), path("right.ozm")));
  EXPECT_THAT(models("base.ozm"), ElementsAre("Base+behaviour"));
}

TEST_F(ImportTest, OneFileIsParsedOnceUnderEveryNameAndKeepsItsFirst) {
  write("lib/x.ozm", Interface);
  fs::create_directory_symlink(m_Dir / "lib", m_Dir / "link");
  fs::create_directory(m_Dir / "hard");
  fs::create_hard_link(m_Dir / "lib/x.ozm", m_Dir / "hard/x.ozm");
  // The same file by a plain path, with a dot, through "..", through a symbolic link and through a
  // hard link. Comparing path texts, even resolved ones, would miss the hard link, so the file's
  // identity has to decide.
  const std::vector<std::string> spellings{path("lib"), path("lib") + "/.", path("lib/../lib"),
                                           path("link"), path("hard")};
  std::vector<std::string> expectedFiles;
  for (std::size_t i = 0; i < spellings.size(); ++i) {
    const std::string top = "top" + std::to_string(i) + ".ozm";
    write(top, "import x.ozm;\n");
    EXPECT_TRUE(parse(top, {spellings[i]})) << spellings[i] << ": " << errors();
    expectedFiles.push_back(path(top));
    // Only the first spelling loads the library file, and that name stays. The later parses add
    // just their own top file.
    if (i == 0) expectedFiles.push_back(path("lib/x.ozm"));
  }
  EXPECT_THAT(fileNames(), ElementsAreArray(expectedFiles));
  // The top-level file too, when an import reaches it again under another name.
  write("self.ozm", "import self.ozm;\ninterface S { in void a(); behaviour { } }\n");
  // The added "/." makes the import find the open file under a different text. A second entry
  // would show up as the last file name.
  EXPECT_TRUE(parse("self.ozm", {m_Dir.string() + "/."})) << errors();
  EXPECT_EQ(fileNames().back(), path("self.ozm"));
}

// A deleted file's number goes to the next new file; that new file was never parsed.
TEST_F(ImportTest, ANewFileThatTakesADeletedFilesNumberIsParsed) {
  write("old/x.ozm", Interface);
  write("top1.ozm", "import x.ozm;\n");
  EXPECT_TRUE(parse("top1.ozm", {path("old")})) << errors();
  // Gives the file's inode number, or 0 if it cannot be read.
  const auto number = [](const fs::path& file) {
    struct stat status {};
    return ::stat(file.c_str(), &status) == 0 ? status.st_ino : 0;
  };
  const ino_t oldNumber = number(m_Dir / "old/x.ozm");
  // Made before the old file is removed; otherwise the directory itself could take the freed
  // number.
  fs::create_directory(m_Dir / "new");
  fs::remove(m_Dir / "old/x.ozm");
  write("new/x.ozm", "interface Fresh { in void a(); behaviour { } }\n");
  // Whether a number is reused is up to the file system. Without reuse the case does not arise, so
  // the test is skipped and not passed.
  if (number(m_Dir / "new/x.ozm") != oldNumber) GTEST_SKIP() << "the number was not given again";
  write("top2.ozm", "import x.ozm;\n");
  EXPECT_TRUE(parse("top2.ozm", {path("new")})) << errors();
  EXPECT_THAT(models("new/x.ozm"), ElementsAre("Fresh+behaviour"));
}

const char* const ComponentsOnly = "component C { provides I p; behaviour { on p.a: {} } }\n";

// Imported straight from the top file, the component is loaded, but as "C" without "+behaviour".
TEST_F(ImportTest, ComponentsOnlyFileBuildsComponentsWithoutBehaviours) {
  write("top.ozm", "import comp.ozm;\n");
  write("comp.ozm", ComponentsOnly);
  parse("top.ozm");
  EXPECT_THAT(fileNames(), ElementsAre(path("top.ozm"), path("comp.ozm")));
  EXPECT_THAT(models("comp.ozm"), ElementsAre("C"));
}

// One level further down the same file is not opened at all: it has no file entry and is not
// marked as parsed.
TEST_F(ImportTest, ComponentsOnlyFileOfAnImportedFileIsLeftOutUnlessBehavioursAreBuilt) {
  write("top.ozm", "import mid.ozm;\n");
  write("mid.ozm", std::string("import comp.ozm;\n") + Interface);
  write("comp.ozm", ComponentsOnly);
  parse("top.ozm");
  EXPECT_THAT(fileNames(), ElementsAre(path("top.ozm"), path("mid.ozm")));
  EXPECT_EQ(Parser::m_parsedFiles.count(path("comp.ozm")), 0u);
  EXPECT_THAT(models("comp.ozm"), ElementsAre());
}

TEST_F(ImportTest, BehavioursOfComponentsOnlyFilesAreBuiltOnRequest) {
  write("top.ozm", "import mid.ozm;\n");
  write("mid.ozm", std::string("import comp.ozm;\n") + Interface);
  write("comp.ozm", ComponentsOnly);
  // With the flag set, the same three files as in the test above give the component together with
  // its behaviour.
  parse("top.ozm", {}, true);
  EXPECT_THAT(fileNames(), ElementsAre(path("top.ozm"), path("mid.ozm"), path("comp.ozm")));
  EXPECT_THAT(models("comp.ozm"), ElementsAre("C+behaviour"));
}

TEST_F(ImportTest, ErrorsOfAnImportedFileCarryItsOwnName) {
  write("top.ozm", "import bad.ozm;\ninterface T { in void a(); behaviour { } }\n");
  write("bad.ozm", "interface I {\n  in void a(;\n}\n");
  EXPECT_FALSE(parse("top.ozm"));
  EXPECT_THAT(errors(), StartsWith(path("bad.ozm") + ":2:"));
  // The error in bad.ozm makes the whole parse fail, yet the importer's own interface is still
  // built.
  EXPECT_THAT(models("top.ozm"), ElementsAre("T+behaviour"));
}

// A location directive is no part of an outline: imported files cannot carry one.
TEST_F(ImportTest, OutlineErrorOfAnImportedFileEndsTheRun) {
  const std::vector<std::string> outlines = {"interface I {\n", "#file \"orig.ozm\"\n",
                                             "#imported \"orig.ozm\"\n", "#dir \"d\"\n"};
  // Each round has its own file names, as one set of parsed files serves all rounds and a known
  // file would not be read again.
  for (std::size_t k = 0; k < outlines.size(); ++k) {
    const std::string bad = "bad" + std::to_string(k) + ".ozm";
    write("top" + std::to_string(k) + ".ozm", "import " + bad + ";\n");
    write(bad, outlines[k] + Interface);
    try {
      parse("top" + std::to_string(k) + ".ozm");
      // Reached only when parse returns, that is, when the expected exception was not thrown.
      ADD_FAILURE() << "no exception for " << outlines[k];
    } catch (const om::OMException& error) {
      EXPECT_THAT(error.what(), StartsWith("unexpected pre-parser error: " + path(bad) + ":"));
      EXPECT_THAT(error.what(), HasSubstr(": syntax error"));
    }
  }
}

// Imports are parsed from a chain kept on the heap, not by nesting parses on the native stack.
TEST_F(ImportTest, LongChainOfImportsLoadsEveryFileOnce) {
  const int length = 10000;
  std::vector<std::string> expected;
  for (int k = 0; k < length; ++k) {
    // The last file imports nothing and ends the chain.
    const std::string next =
        k + 1 < length ? "import f" + std::to_string(k + 1) + ".ozm;\n" : std::string();
    expected.push_back(
        write("chain/f" + std::to_string(k) + ".ozm",
              next + "interface I" + std::to_string(k) + " { in void a(); behaviour { } }\n"));
  }
  // Each file has to wait for the next one, so all 10000 are open at once before the last is
  // finished.
  EXPECT_TRUE(parse("chain/f0.ozm")) << errors();
  EXPECT_THAT(fileNames(), ElementsAreArray(expected));
  EXPECT_THAT(models("chain/f9999.ozm"), ElementsAre("I9999+behaviour"));
}

// A parse that stops for an import resumes after the clause: later errors keep their places, and
// every file's errors come in the order of a nested parse.
TEST_F(ImportTest, ErrorsFollowTheOrderOfANestedParse) {
  // The error in this file lies behind both clauses, so it is reported after those of a.ozm and
  // b.ozm.
  write("top.ozm", "import a.ozm; import b.ozm;\n  interface T { in void a() }\n");
  write("a.ozm",
        "import c.ozm;\ninterface A { in void a(); behaviour { on a: x = 1; } }\n"
        "interface A2 { in void b(); behaviour { on b: { ; } } }\n");
  write("b.ozm", "interface B { in void a(); behaviour { on a: { 1 } } }\n");
  write(
      "c.ozm",
      "import a.ozm;\nimport missing.ozm;\ninterface C { in void a(); behaviour { on z: {} } }\n");
  LogCapture log;
  EXPECT_FALSE(parse("top.ozm"));
  // Syntax and open errors come first, innermost file first: c, then a, b and top. Undefined
  // references follow after the syntax errors of the last file, again with c before a, which
  // imported it.
  EXPECT_EQ(errors(), path("c.ozm") + ":2:1: cannot open 'missing.ozm'\n" + path("a.ozm") +
                          ":3:49: syntax error, unexpected ;\n" + path("b.ozm") +
                          ":1:48: syntax error, unexpected integer\n" + path("top.ozm") +
                          ":2:29: syntax error, unexpected }, expecting ;\n" + path("c.ozm") +
                          ":3:43: undefined Event reference: 'z'\n" + path("a.ozm") +
                          ":2:46: undefined Variable reference: 'x'\n");
  // The missing file has no entry, and the import of a.ozm from c.ozm, which closes a cycle, adds
  // none.
  EXPECT_THAT(fileNames(),
              ElementsAre(path("top.ozm"), path("a.ozm"), path("c.ozm"), path("b.ozm")));
}

// The importer's scan goes on from the byte after its clause, also when the clause lies beyond
// the first read of a long text, or across the edge of that read.
TEST_F(ImportTest, ParseResumesRightAfterTheClauseWhereverItLies) {
  // The clause starts at byte offset padding + 5, counted from 0, and has 13 characters. The three
  // middle values place its start at 16375, 16383 and 16387.
  for (const std::size_t padding : {0, 16370, 16378, 16382, 40000}) {
    SCOPED_TRACE(padding);
    // One model receives all rounds, so the tag keeps interface names and folders apart.
    const std::string tag = std::to_string(padding);
    const std::string before = "/*" + std::string(padding, '*') + "*/";
    // The interface follows the clause without a space, so a byte lost or read twice on resuming
    // would spoil the keyword or shift the column.
    const std::string after = " import b.ozm;interface A" + tag + " { in void a() }\n";
    write(tag + "/a.ozm", before + after);
    write(tag + "/b.ozm", "interface B" + tag + " { in void a(); behaviour { } }\n");
    EXPECT_FALSE(parse(tag + "/a.ozm"));
    // Offsets count from 0 and columns from 1, hence the + 1. With padding 0, before has 4
    // characters and the brace is at offset 41 of after, which gives column 46.
    EXPECT_EQ(errors(), path(tag + "/a.ozm") +
                            ":1:" + std::to_string(before.size() + after.find('}') + 1) +
                            ": syntax error, unexpected }, expecting ;\n");
    EXPECT_THAT(models(tag + "/b.ozm"), ElementsAre("B" + tag + "+behaviour"));
  }
}

}  // namespace
}  // namespace language
