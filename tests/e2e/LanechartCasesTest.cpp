// Runs lanechart on every case folder under lanechart/: the folder holds the model files, the
// command line ("command", one argument per line, after the program), an optional "stdin", and
// the expected standard output (the diagram), standard error and exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/CaseFolders.h"

namespace {

namespace fs = std::filesystem;

const fs::path CasesFolder = fs::path(OZM_E2E_DIR) / "lanechart";

class LanechartCase : public ::testing::TestWithParam<std::string> {};

TEST_P(LanechartCase, WritesTheExpectedDiagram) {
  const fs::path folder = CasesFolder / GetParam();
  // The program sees the bare name "lanechart" as argv[0].
  const e2e::ProgramOutcome outcome =
      e2e::runInFolder(folder, OZM_LANECHART, "lanechart", e2e::readLines(folder / "command"));
  e2e::expectOutcome(folder, outcome);
}

INSTANTIATE_TEST_SUITE_P(Cases, LanechartCase, ::testing::ValuesIn(e2e::caseNames(CasesFolder)),
                         [](const auto& info) { return info.param; });

}  // namespace
