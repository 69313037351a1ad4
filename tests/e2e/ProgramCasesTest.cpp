// Runs every program case folder under lanechart/ and stepping/: the program its command names,
// on the folder's model files, must print the expected standard output and standard error and
// end with the expected status. Every diagram that lanechart prints must also parse as strict
// JSON.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/CaseFolders.h"
#include "tests/e2e/ProgramCase.h"

namespace {

namespace fs = std::filesystem;

/// The diagrams in a program's output. Inside a diagram every line but its last ends with the
/// separator's comma, and strings hold no raw newline, so a diagram is a run of lines from one
/// that starts with '[' up to the first that does not end with ','. The debug dumps' text lines
/// between the diagrams start with '='.
std::vector<std::string> diagramsIn(const std::string& output) {
  std::vector<std::string> diagrams;
  std::istringstream lines(output);
  bool inside = false;
  for (std::string line; std::getline(lines, line);) {
    if (!inside && line.starts_with('[')) {
      diagrams.emplace_back();
      inside = true;
    }
    if (!inside) continue;
    diagrams.back() += line + '\n';
    inside = line.ends_with(',');
  }
  return diagrams;
}

/// Asks python3's json module, which takes nothing but strict UTF-8 JSON here, about every
/// diagram at once (one interpreter start per case; a NUL byte, never raw in JSON, parts them).
/// Its complaint goes to the test's standard error.
bool areStrictJson(const std::vector<std::string>& diagrams) {
  const char* const check =
      "python3 -c 'import json,sys\n"
      "for text in sys.stdin.buffer.read().split(b\"\\0\"):\n"
      "  json.loads(text.decode(\"utf-8\"), "
      "parse_constant=lambda name: sys.exit(\"not JSON: \" + name))'";
  std::FILE* pipe = ::popen(check, "w");
  if (pipe == nullptr) return false;
  for (std::size_t i = 0; i < diagrams.size(); ++i) {
    if (i > 0) std::fputc('\0', pipe);
    std::fwrite(diagrams[i].data(), 1, diagrams[i].size(), pipe);
  }
  return ::pclose(pipe) == 0;
}

struct ProgramCaseName {
  std::string runner;  // the folder under tests/e2e/
  std::string name;
};

void PrintTo(const ProgramCaseName& name, std::ostream* out) {
  *out << name.runner << '/' << name.name;
}

std::vector<ProgramCaseName> casesOf(const std::string& runner) {
  std::vector<ProgramCaseName> cases;
  for (const std::string& name : e2e::caseNames(e2e::casesFolder(runner))) {
    cases.push_back({runner, name});
  }
  return cases;
}

class ProgramCase : public ::testing::TestWithParam<ProgramCaseName> {};

TEST_P(ProgramCase, PrintsTheExpectedOutcome) {
  const fs::path folder = e2e::casesFolder(GetParam().runner) / GetParam().name;
  const e2e::PreparedCase prepared(folder);
  if (!prepared.skipped().empty()) GTEST_SKIP() << prepared.skipped();
  const std::optional<e2e::Command> command = e2e::readCommand(prepared.where());
  if (!command) return;
  const e2e::ProgramOutcome outcome = prepared.run(*command);
  e2e::expectOutcome(folder, outcome);
  if (command->program != "lanechart") return;
  const std::vector<std::string> diagrams = diagramsIn(outcome.out);
  if (!diagrams.empty()) {
    EXPECT_TRUE(areStrictJson(diagrams)) << outcome.out;
  }
}

std::string caseTestName(const ::testing::TestParamInfo<ProgramCaseName>& info) {
  return e2e::testName(info.param.name);
}

// A command file of the old form, which starts with an argument, or one that misspells the
// program must fail its case rather than run some program.
TEST(CommandFile, WithoutAProgramOnItsFirstLineFailsTheCase) {
  const fs::path folder =
      fs::temp_directory_path() / ("ozm_command_file_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  for (const char* text : {"", "-m\nM\nmodel.ozm\n", "Lanechart\n-m\nM\n", "stepahead \n",
                           "stepundo\r\n-m\r\n", "src/stepahead\n"}) {
    std::ofstream(folder / "command", std::ios::binary) << text;
    std::optional<e2e::Command> command;
    EXPECT_NONFATAL_FAILURE(command = e2e::readCommand(folder),
                            "does not start with the name of a program");
    EXPECT_FALSE(command) << text;
  }
  fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Lanechart, ProgramCase, ::testing::ValuesIn(casesOf("lanechart")),
                         caseTestName);
INSTANTIATE_TEST_SUITE_P(Stepping, ProgramCase, ::testing::ValuesIn(casesOf("stepping")),
                         caseTestName);

}  // namespace
