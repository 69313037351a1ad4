// Runs every model of the wellformed/ cases folder through the whole front end and compares the
// printed error list with the case's expected text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Factory.g.h"
#include "parser/Parser.h"

namespace {

namespace fs = std::filesystem;

const fs::path CasesFolder = fs::path(OZM_E2E_DIR) / "wellformed";

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string printedErrors(const fs::path& folder) {
  ozm::Factory factory;
  om::ObjectModel model(factory);
  model.createRecursive(ozm::Root::ClassName);
  language::Parser parser(model);
  std::ifstream in(folder / "model.ozm", std::ios::binary);
  parser.parseStream(in, "model.ozm", {}, true, true, true);
  std::ostringstream result;
  parser.printErrors(result);
  return result.str();
}

std::vector<std::string> caseNames() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(CasesFolder)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class WellformedCase : public ::testing::TestWithParam<std::string> {};

TEST_P(WellformedCase, ErrorListIsAsExpected) {
  const fs::path folder = CasesFolder / GetParam();
  const std::string actual = printedErrors(folder);
  // OZM_UPDATE_CASES=1 rewrites the expectations after a deliberate change of output.
  if (std::getenv("OZM_UPDATE_CASES")) {
    std::ofstream(folder / "expected.txt", std::ios::binary) << actual;
  }
  EXPECT_EQ(actual, readText(folder / "expected.txt"));
}

INSTANTIATE_TEST_SUITE_P(Cases, WellformedCase, ::testing::ValuesIn(caseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
