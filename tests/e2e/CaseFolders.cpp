// What the end-to-end runners share.
#include "tests/e2e/CaseFolders.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace e2e {

namespace fs = std::filesystem;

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

std::vector<std::string> caseNames(const fs::path& cases) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(cases)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string testName(const std::string& caseName) {
  std::string name = caseName;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

void expectCaseFile(const fs::path& folder, const std::string& name, const std::string& actual,
                    bool optional) {
  const fs::path file = folder / name;
  if (std::getenv("OZM_UPDATE_CASES") != nullptr) {
    if (optional && actual.empty()) {
      fs::remove(file);
    } else {
      std::ofstream(file, std::ios::binary) << actual;
    }
  }
  const std::string expected = optional && !fs::exists(file) ? std::string() : readText(file);
  EXPECT_EQ(actual, expected) << file;
}

void expectOutcome(const fs::path& folder, const ProgramOutcome& outcome) {
  expectCaseFile(folder, "expected_stdout", outcome.out, true);
  expectCaseFile(folder, "expected_stderr", outcome.err, true);
  expectCaseFile(folder, "expected_status", std::to_string(outcome.status) + "\n", true);
}

namespace {

std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

ProgramOutcome runInFolder(const fs::path& folder, const std::string& program,
                           const std::string& argv0, const std::vector<std::string>& args) {
  const fs::path scratch =
      fs::temp_directory_path() / ("ozm_e2e_" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  std::string line = "cd " + shellQuoted(folder.string()) + " && exec -a " +
                     shellQuoted(argv0) + " " + shellQuoted(program);
  for (const std::string& arg : args) line += " " + shellQuoted(arg);
  const fs::path input = folder / "stdin";
  line += " < " + shellQuoted(fs::exists(input) ? input.string() : "/dev/null");
  line += " > " + shellQuoted((scratch / "out").string());
  line += " 2> " + shellQuoted((scratch / "err").string());
  const int raw = std::system(("bash -c " + shellQuoted(line)).c_str());
  ProgramOutcome outcome;
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  outcome.out = readText(scratch / "out");
  outcome.err = readText(scratch / "err");
  fs::remove_all(scratch);
  return outcome;
}

}  // namespace e2e
