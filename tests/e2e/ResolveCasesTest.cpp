// Runs every model of the resolve cases folder through the parser and the name resolution
// alone, and compares the printed problems, the tree of the global namespace and the
// declaration of every reference with the case's expected text.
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

const fs::path CasesFolder = fs::path(OZM_E2E_DIR) / "resolve";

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

std::string resolveCase(const fs::path& folder) {
  ozm::Factory factory;
  om::ObjectModel model(factory);
  model.createRecursive(ozm::Root::ClassName);
  language::Parser parser(model);
  std::ifstream in(folder / "model.ozm", std::ios::binary);
  parser.parseStream(in, "model.ozm", {}, true, false, true);
  std::ostringstream result;
  parser.printErrors(result);
  result << "--\n";
  if (const ozm::Namespace* global = ozm::GetDefaultNamespace(std::as_const(model))) {
    result << ozmtest::dumpTree(*global) << "--\n" << dumpDeclarations(model, *global);
  }
  return result.str();
}

class ResolveCase : public ::testing::TestWithParam<std::string> {};

TEST_P(ResolveCase, ErrorsTreeAndDeclarationsAreAsExpected) {
  const fs::path folder = CasesFolder / GetParam();
  const std::string actual = resolveCase(folder);
  e2e::expectCaseFile(folder, "expected.txt", actual);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResolveCase, ::testing::ValuesIn(e2e::caseNames(CasesFolder)),
                         [](const auto& info) { return e2e::testName(info.param); });

}  // namespace
