// Runs every model of the cases folder through the parser and compares the printed error list
// and the tree of the global namespace with the case's expected text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/BuiltinContent.h"
#include "ozm/Factory.g.h"
#include "parser/Parser.h"
#include "tests/e2e/CaseFolders.h"
#include "tests/e2e/TreeDump.h"

namespace {

namespace fs = std::filesystem;

const fs::path CasesFolder = fs::path(OZM_E2E_DIR) / "parse";

/// The errors as printed, a separator line, and the global namespace's tree.
std::string parseCase(const fs::path& folder) {
  ozm::Factory factory;
  om::ObjectModel model(factory);
  model.createRecursive(ozm::Root::ClassName);
  language::Parser parser(model);
  std::ifstream in(folder / "model.ozm", std::ios::binary);
  parser.parseStream(in, "model.ozm", {}, false, true, true);
  std::ostringstream result;
  parser.printErrors(result);
  result << "--\n";
  if (const ozm::Namespace* global = ozm::GetDefaultNamespace(std::as_const(model))) {
    result << ozmtest::dumpTree(*global);
  }
  return result.str();
}

class ParseCase : public ::testing::TestWithParam<std::string> {};

TEST_P(ParseCase, ErrorsAndTreeAreAsExpected) {
  const fs::path folder = CasesFolder / GetParam();
  const std::string actual = parseCase(folder);
  e2e::expectCaseFile(folder, "expected.txt", actual);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseCase, ::testing::ValuesIn(e2e::caseNames(CasesFolder)),
                         [](const auto& info) { return e2e::testName(info.param); });

}  // namespace
