// Runs lanechart on every case folder under lanechart/: the folder holds the model files, the
// command line ("command", one argument per line, after the program), an optional "stdin", and
// the expected standard output (the diagram), standard error and exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path CasesFolder = fs::path(OZM_E2E_DIR) / "lanechart";

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct Outcome {
  std::string out, err, status;
};

/// Runs the case in its folder; the program sees the bare name "lanechart" as argv[0].
Outcome run(const fs::path& folder) {
  std::ifstream commandFile(folder / "command");
  std::string line = "cd " + shellQuoted(folder.string()) + " && exec -a lanechart " + shellQuoted(OZM_LANECHART);
  for (std::string arg; std::getline(commandFile, arg);) line += " " + shellQuoted(arg);
  const fs::path scratch = fs::temp_directory_path() / ("ozm_lanechart_" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  const fs::path input = folder / "stdin";
  line += " < " + shellQuoted(fs::exists(input) ? input.string() : "/dev/null");
  line += " > " + shellQuoted((scratch / "out").string()) + " 2> " + shellQuoted((scratch / "err").string());
  const int raw = std::system(("bash -c " + shellQuoted(line)).c_str());
  Outcome outcome{readText(scratch / "out"), readText(scratch / "err"),
                  std::to_string(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1) + "\n"};
  fs::remove_all(scratch);
  return outcome;
}

std::vector<std::string> caseNames() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(CasesFolder)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void check(const fs::path& folder, const char* name, const std::string& actual) {
  // OZM_UPDATE_CASES=1 rewrites the expectations after a deliberate change of output.
  if (std::getenv("OZM_UPDATE_CASES") != nullptr) {
    if (actual.empty()) {
      fs::remove(folder / name);
    } else {
      std::ofstream(folder / name, std::ios::binary) << actual;
    }
  }
  const std::string expected = fs::exists(folder / name) ? readText(folder / name) : std::string();
  EXPECT_EQ(actual, expected) << name;
}

class LanechartCase : public ::testing::TestWithParam<std::string> {};

TEST_P(LanechartCase, WritesTheExpectedDiagram) {
  const fs::path folder = CasesFolder / GetParam();
  const Outcome outcome = run(folder);
  check(folder, "expected_stdout", outcome.out);
  check(folder, "expected_stderr", outcome.err);
  check(folder, "expected_status", outcome.status);
}

INSTANTIATE_TEST_SUITE_P(Cases, LanechartCase, ::testing::ValuesIn(caseNames()),
                         [](const auto& info) { return info.param; });

} // namespace
