// Runs lanechart on every case folder under lanechart/: the folder holds the model files, the
// command line ("command", one argument per line, after the program), an optional "stdin", and
// the expected standard output (the diagram), standard error and exit status. Every diagram in
// the output must also parse as strict JSON.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/CaseFolders.h"

namespace {

namespace fs = std::filesystem;

const fs::path CasesFolder = fs::path(OZM_E2E_DIR) / "lanechart";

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

class LanechartCase : public ::testing::TestWithParam<std::string> {};

TEST_P(LanechartCase, WritesTheExpectedDiagram) {
  const fs::path folder = CasesFolder / GetParam();
  // The program sees the bare name "lanechart" as argv[0].
  const e2e::PreparedCase prepared(folder);
  if (!prepared.skipped().empty()) GTEST_SKIP() << prepared.skipped();
  const e2e::ProgramOutcome outcome =
      prepared.run(OZM_LANECHART, "lanechart", e2e::readLines(prepared.where() / "command"));
  e2e::expectOutcome(folder, outcome);
  const std::vector<std::string> diagrams = diagramsIn(outcome.out);
  if (!diagrams.empty()) {
    EXPECT_TRUE(areStrictJson(diagrams)) << outcome.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LanechartCase, ::testing::ValuesIn(e2e::caseNames(CasesFolder)),
                         [](const auto& info) { return info.param; });

}  // namespace
