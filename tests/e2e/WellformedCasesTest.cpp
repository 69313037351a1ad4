// Runs every model of the wellformed/ cases folder through the whole front end and compares the
// printed error list with the case's expected text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Factory.g.h"
#include "parser/Parser.h"
#include "tests/e2e/CaseFolders.h"

namespace {

namespace fs = std::filesystem;

const fs::path CasesFolder = fs::path(OZM_E2E_DIR) / "wellformed";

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

class WellformedCase : public ::testing::TestWithParam<std::string> {};

TEST_P(WellformedCase, ErrorListIsAsExpected) {
  const fs::path folder = CasesFolder / GetParam();
  const std::string actual = printedErrors(folder);
  e2e::expectCaseFile(folder, "expected.txt", actual);
}

INSTANTIATE_TEST_SUITE_P(Cases, WellformedCase, ::testing::ValuesIn(e2e::caseNames(CasesFolder)),
                         [](const auto& info) { return e2e::testName(info.param); });

}  // namespace
