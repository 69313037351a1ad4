// What every case format shares.
#include "tests/e2e/CaseFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace e2e {

namespace fs = std::filesystem;

// Finds the case folders of a runner and holds produced text against the files in them. The sorted
// folder names become test parameters, and their cleaned form becomes the test names. The
// comparison reads text in binary mode, so it is byte for byte.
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

fs::path casesFolder(const std::string& runner) {
  return fs::path(OZM_E2E_DIR) / runner;
}

std::vector<std::string> caseNames(const fs::path& cases) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(cases)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  // directory_iterator yields entries in no specified order; sorting keeps the order of the tests
  // the same everywhere.
  std::sort(names.begin(), names.end());
  return names;
}

std::string testName(const std::string& caseName) {
  std::string name = caseName;
  for (char& c : name) {
    // isalnum is undefined for a negative char, hence the cast.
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
  // After a rewrite the file is read back, so the comparison still runs.
  const std::string expected = optional && !fs::exists(file) ? std::string() : readText(file);
  EXPECT_EQ(actual, expected) << file;
}

}  // namespace e2e
