// Runs the trace stepping programs on every case folder under stepping/: the folder holds the
// model files, the command line ("command", one argument per line, the program first), an
// optional "stdin", and the expected standard output, standard error and exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path CasesFolder = fs::path(OZM_E2E_DIR) / "stepping";
const std::map<std::string, std::string> Programs{{"stepahead", OZM_STEPAHEAD},
                                                  {"stepundo", OZM_STEPUNDO}};

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> readLines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct Outcome {
  std::string out;
  std::string err;
  int status = -1;
};

/// Runs the case's command in its folder; the program sees its bare name as argv[0].
Outcome run(const fs::path& folder) {
  const std::vector<std::string> command = readLines(folder / "command");
  EXPECT_FALSE(command.empty()) << "no command in " << folder;
  if (command.empty()) return {};
  const auto program = Programs.find(command.front());
  EXPECT_NE(program, Programs.end()) << "unknown program " << command.front();
  if (program == Programs.end()) return {};
  const fs::path scratch =
      fs::temp_directory_path() / ("ozm_stepping_" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  std::string line = "cd " + shellQuoted(folder.string()) + " && exec -a " +
                     shellQuoted(command.front()) + " " + shellQuoted(program->second);
  for (std::size_t i = 1; i < command.size(); ++i) line += " " + shellQuoted(command[i]);
  const fs::path input = folder / "stdin";
  line += " < " + shellQuoted(fs::exists(input) ? input.string() : "/dev/null");
  line += " > " + shellQuoted((scratch / "out").string());
  line += " 2> " + shellQuoted((scratch / "err").string());
  const int raw = std::system(("bash -c " + shellQuoted(line)).c_str());
  Outcome outcome;
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  outcome.out = readText(scratch / "out");
  outcome.err = readText(scratch / "err");
  fs::remove_all(scratch);
  return outcome;
}

std::string expected(const fs::path& folder, const char* name) {
  return fs::exists(folder / name) ? readText(folder / name) : std::string();
}

std::vector<std::string> caseNames() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(CasesFolder)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class SteppingCase : public ::testing::TestWithParam<std::string> {};

TEST_P(SteppingCase, PrintsTheExpectedAnswer) {
  const fs::path folder = CasesFolder / GetParam();
  const Outcome outcome = run(folder);
  EXPECT_EQ(outcome.out, expected(folder, "expected_stdout"));
  EXPECT_EQ(outcome.err, expected(folder, "expected_stderr"));
  EXPECT_EQ(std::to_string(outcome.status) + "\n", expected(folder, "expected_status"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SteppingCase, ::testing::ValuesIn(caseNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
