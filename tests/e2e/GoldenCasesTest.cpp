// Runs every library golden folder under parse/, resolve/ and wellformed/: the folder's
// model.ozm goes through the front end with the passes of its format, and the printed problems,
// with the tree of the global namespace and the declaration of every reference where the format
// shows them, must equal the folder's expected.txt.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/BuiltinContent.h"
#include "ozm/Factory.g.h"
#include "parser/Parser.h"
#include "tests/e2e/CaseFolders.h"
#include "tests/e2e/TreeDump.h"

namespace {

namespace fs = std::filesystem;

/// What one folder of cases runs and shows.
struct GoldenFormat {
  const char* runner;  // the folder under tests/e2e/
  bool behaviour;      // the passes, as the parser takes them
  bool check;
  bool tree;          // the global namespace's tree after the problems
  bool declarations;  // what each reference names, after the tree
};

constexpr GoldenFormat Parse{"parse", false, true, true, false};
constexpr GoldenFormat Resolve{"resolve", true, false, true, true};
constexpr GoldenFormat Wellformed{"wellformed", true, true, false, false};

std::string describe(const om::Object& object) {
  std::string text = object.getClassName().substr(5);
  if (const auto* named = dynamic_cast<const ozm::Named*>(&object)) {
    text += " '" + named->getName() + "'";
  }
  if (const auto* located = dynamic_cast<const ozm::Location*>(&object)) {
    text += " @" + std::to_string(located->getLine()) + ":" + std::to_string(located->getColumn());
  }
  return text;
}

/// One line per reference of the global namespace, in tree order, with what it names.
std::string dumpDeclarations(const om::ObjectModel& model, const ozm::Namespace& global) {
  std::ostringstream out;
  for (const om::Object* object : model.getTreeVec(global)) {
    if (!object->hasAssociation("Declaration")) continue;
    const om::AssociationValue& value = object->getAssociation("Declaration");
    const OID target = value.size() == 0 ? NULL_OID : value.at(0);
    out << describe(*object) << " -> ";
    const om::Object* declaration = model.tryFind(target);
    out << (declaration == nullptr ? std::string("unresolved") : describe(*declaration)) << '\n';
  }
  return out.str();
}

/// The problems as printed and, as the format asks, a separator line, the global namespace's
/// tree, another separator and the declarations.
std::string goldenText(const GoldenFormat& format, const fs::path& folder) {
  ozm::Factory factory;
  om::ObjectModel model(factory);
  model.createRecursive(ozm::Root::ClassName);
  language::Parser parser(model);
  std::ifstream in(folder / "model.ozm", std::ios::binary);
  parser.parseStream(in, "model.ozm", {}, format.behaviour, format.check, true);
  std::ostringstream result;
  parser.printErrors(result);
  if (!format.tree) return result.str();
  result << "--\n";
  if (const ozm::Namespace* global = ozm::GetDefaultNamespace(std::as_const(model))) {
    result << ozmtest::dumpTree(*global);
    if (format.declarations) result << "--\n" << dumpDeclarations(model, *global);
  }
  return result.str();
}

struct GoldenCaseName {
  const GoldenFormat* format;
  std::string name;
};

void PrintTo(const GoldenCaseName& name, std::ostream* out) {
  *out << name.format->runner << '/' << name.name;
}

std::vector<GoldenCaseName> casesOf(const GoldenFormat& format) {
  std::vector<GoldenCaseName> cases;
  for (const std::string& name : e2e::caseNames(e2e::casesFolder(format.runner))) {
    cases.push_back({&format, name});
  }
  return cases;
}

class GoldenCase : public ::testing::TestWithParam<GoldenCaseName> {};

TEST_P(GoldenCase, PrintsTheExpectedText) {
  const GoldenFormat& format = *GetParam().format;
  const fs::path folder = e2e::casesFolder(format.runner) / GetParam().name;
  e2e::expectCaseFile(folder, "expected.txt", goldenText(format, folder));
}

std::string caseTestName(const ::testing::TestParamInfo<GoldenCaseName>& info) {
  return e2e::testName(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Parse, GoldenCase, ::testing::ValuesIn(casesOf(Parse)), caseTestName);
INSTANTIATE_TEST_SUITE_P(Resolve, GoldenCase, ::testing::ValuesIn(casesOf(Resolve)), caseTestName);
INSTANTIATE_TEST_SUITE_P(Wellformed, GoldenCase, ::testing::ValuesIn(casesOf(Wellformed)),
                         caseTestName);

}  // namespace
