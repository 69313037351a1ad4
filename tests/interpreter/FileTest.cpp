// Loading model files (and standard input) into a File, the failed-load message, and finding
// models by dotted name; the listing of namespaces.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "interpreter/File.h"
#include "ozm/BuiltinContent.h"

namespace {

namespace fs = std::filesystem;

// Checks how model text becomes a File and what can be asked of it afterwards. The tests write
// their text to a temporary file, or feed it through standard input, and construct a File from it.
// A successful load is then queried by dotted name or listed by namespace. A failed load must
// throw a runtime_error from the constructor, and its message is compared as a whole or by the
// parts that matter.
class FileTest : public ::testing::Test {
 protected:
  /// Writes a model file of a unique name; files parsed once are remembered by the process.
  std::string write(const std::string& text) {
    // Static because each test gets its own fixture object: a plain member would start at 0 again
    // and reuse the name m0.ozm. The process id in the directory keeps test processes running at
    // the same time apart.
    static int counter = 0;
    const fs::path dir =
        fs::temp_directory_path() / ("ozm_file_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path path = dir / ("m" + std::to_string(counter++) + ".ozm");
    // The unnamed stream is destroyed at the end of this statement, so the text is flushed and
    // closed before the caller opens the path.
    std::ofstream(path) << text;
    return path.string();
  }
  static std::string nameOf(const ozm::ModelDeclaration* model) {
    return model ? model->getName() : "(none)";
  }
};

const char* const kNested =
    "interface I { in void a(); behaviour { on a: {} } }\n"
    "namespace N { interface K { in void b(); behaviour { on b: {} } } }\n";

TEST_F(FileTest, FindsModelsByDottedName) {
  const File file(write(kNested), {});
  EXPECT_EQ(nameOf(file.TryGetModel("I")), "I");
  EXPECT_EQ(nameOf(file.TryGetModel("N.K")), "K");
  EXPECT_EQ(file.TryGetModel("K"), nullptr);
  EXPECT_EQ(file.TryGetModel("N.D"), nullptr);
  EXPECT_EQ(file.ModelNames(), (std::vector<std::string>{"I", "N.K"}));
}

// The names are chosen to catch matching by prefix or by joined text: A begins AB, N begins NX,
// and P.QR is P.Q.R with a dot left out. Both interfaces called M differ in their event, so
// finding b proves that the one in AB was returned.
TEST_F(FileTest, EveryNamespacePartMustMatchExactly) {
  const File file(write("namespace A { interface M { in void a(); behaviour { on a: {} } } }\n"
                        "namespace AB { interface M { in void b(); behaviour { on b: {} } } }\n"
                        "namespace N { interface NX { in void a(); behaviour { on a: {} } } }\n"
                        "namespace P.Q { interface R { in void a(); behaviour { on a: {} } } }\n"),
                  {});
  const ozm::ModelDeclaration* inAB = file.TryGetModel("AB.M");
  ASSERT_NE(inAB, nullptr);
  EXPECT_NE(inAB, file.TryGetModel("A.M"));
  EXPECT_EQ(inAB->asInterfaceDeclaration()->getEvents().front()->getName(), "b");
  EXPECT_EQ(file.TryGetModel("NX"), nullptr);
  EXPECT_EQ(nameOf(file.TryGetModel("N.NX")), "NX");
  EXPECT_EQ(nameOf(file.TryGetModel("P.Q.R")), "R");
  EXPECT_EQ(file.TryGetModel("P.QR"), nullptr);
  EXPECT_EQ(file.TryGetModel("A."), nullptr);
}

TEST_F(FileTest, FailedParseListsEveryProblem) {
  const std::string path = write("interface I {\n  in void a()\n}\ncomponent {\n");
  try {
    File file(path, {});
    FAIL() << "the model must not load";
  } catch (const std::runtime_error& failure) {
    const std::string text = failure.what();
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test. The wording of the problems themselves is left open.
    EXPECT_EQ(text.rfind("Parsing failed: \n" + path + ":", 0), 0u) << text;
    EXPECT_EQ(text.back(), '\n');
  }
}

TEST_F(FileTest, FailedResolutionListsOneLinePerProblem) {
  const std::string path =
      write("interface I { in void a(); behaviour { on a: x = 1; on b: {} } }\n");
  try {
    File file(path, {});
    FAIL() << "the model must not load";
  } catch (const std::runtime_error& failure) {
    // Positions are line and column counted from 1 and point at the name itself: 45 characters
    // precede x, giving 1:46, and 55 precede the b of "on b", giving 1:56. Both unresolved names
    // must be reported, in text order.
    EXPECT_EQ(std::string(failure.what()), "Parsing failed: \n" + path +
                                               ":1:46: undefined Variable reference: 'x'\n" + path +
                                               ":1:56: undefined Event reference: 'b'\n");
  }
}

TEST_F(FileTest, MissingFileTakesTheFailedParseRoad) {
  const std::string path = "/nonexistent/ozm/missing.ozm";
  try {
    File file(path, {});
    FAIL() << "a missing file must not load";
  } catch (const std::runtime_error& failure) {
    EXPECT_NE(std::string(failure.what()).find("Parsing failed: \n"), std::string::npos);
    EXPECT_NE(std::string(failure.what()).find("cannot open"), std::string::npos);
  }
}

TEST_F(FileTest, StandardInputIsNamedStdin) {
  std::istringstream text(kNested);
  // Setting a buffer returns the old one and also clears the stream's error state. The old buffer
  // has to be back on both ways out, since text is local and std::cin would otherwise keep
  // pointing at a destroyed buffer.
  std::streambuf* saved = std::cin.rdbuf(text.rdbuf());
  std::unique_ptr<File> file;
  try {
    file = std::make_unique<File>("-", std::vector<std::string>{});
  } catch (...) {
    std::cin.rdbuf(saved);
    throw;
  }
  std::cin.rdbuf(saved);
  const ozm::ModelDeclaration* model = file->TryGetModel("N.K");
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->getFile().getName(), "stdin");
}

TEST_F(FileTest, PrintNsListsNamespacesInPreOrder) {
  const File file(
      write("namespace A { namespace B { interface M { in void a(); behaviour { on a: {} } } } }\n"
            "namespace C { interface K { in void b(); behaviour { on b: {} } } }\n"),
      {});
  // The root's first namespace is the global one, and A and C lie beneath it. Listing level by
  // level would print C before B.
  const ozm::Namespace& global = *ozm::GetRoot(file.ObjectModel()).getNamespaces().front();
  ::testing::internal::CaptureStdout();
  print_ns(global);
  // The global namespace has the empty name; B comes before A's sibling C.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\nA\nB\nC\n");
}

}  // namespace
