// Runs the trace stepping programs on every case folder under stepping/: the folder holds the
// model files, the command line ("command", one argument per line, the program first), an
// optional "stdin", and the expected standard output, standard error and exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/CaseFolders.h"

namespace {

namespace fs = std::filesystem;

const fs::path CasesFolder = fs::path(OZM_E2E_DIR) / "stepping";
const std::map<std::string, std::string> Programs{{"stepahead", OZM_STEPAHEAD},
                                                  {"stepundo", OZM_STEPUNDO}};

/// Runs the case's command; the program sees its bare name as argv[0].
e2e::ProgramOutcome run(const e2e::PreparedCase& prepared) {
  const std::vector<std::string> command = e2e::readLines(prepared.where() / "command");
  EXPECT_FALSE(command.empty()) << "no command in " << prepared.where();
  if (command.empty()) return {};
  const auto program = Programs.find(command.front());
  EXPECT_NE(program, Programs.end()) << "unknown program " << command.front();
  if (program == Programs.end()) return {};
  return prepared.run(program->second, command.front(),
                      std::vector<std::string>(command.begin() + 1, command.end()));
}

class SteppingCase : public ::testing::TestWithParam<std::string> {};

TEST_P(SteppingCase, PrintsTheExpectedAnswer) {
  const fs::path folder = CasesFolder / GetParam();
  const e2e::PreparedCase prepared(folder);
  if (!prepared.skipped().empty()) GTEST_SKIP() << prepared.skipped();
  e2e::expectOutcome(folder, run(prepared));
}

INSTANTIATE_TEST_SUITE_P(Cases, SteppingCase, ::testing::ValuesIn(e2e::caseNames(CasesFolder)),
                         [](const auto& info) { return info.param; });

}  // namespace
