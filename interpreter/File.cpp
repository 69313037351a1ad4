// Loading a model file through the front end, and looking its models up by dotted name.
#include "interpreter/File.h"

#include <iostream>
#include <stdexcept>
#include <string_view>

#include "objectmodel/AsIs.h"
#include "objectmodel/TextStream.h"
#include "ozm/BuiltinContent.h"
#include "ozm/NamespaceWalk.h"
#include "parser/Parser.h"

namespace {

/// A dotted name is matched part by part: every part before the last names a namespace
/// exactly. Matching the namespace name as a mere prefix of the rest would take AB.M into a
/// sibling namespace A, and answer with a different model or none at all.
const ozm::ModelDeclaration* searchNamespace(const ozm::Namespace& top, const std::string& name) {
  const ozm::ModelDeclaration* found = nullptr;
  // Each namespace's context is the rest of the name below it; the top one takes none of it.
  // Namespaces of the same name are tried in stored order.
  auto enter = [&](const ozm::Namespace& space, std::string_view& rest) {
    if (&space != &top) {
      const std::size_t dot = rest.find('.');
      if (dot == std::string_view::npos || rest.substr(0, dot) != space.getName()) {
        return ozm::Walk::Skip;
      }
      rest.remove_prefix(dot + 1);
    }
    for (const ozm::ModelDeclaration* model : space.getModels()) {
      if (model->getName() == rest) {
        found = model;
        return ozm::Walk::Stop;
      }
    }
    return ozm::Walk::Into;
  };
  ozm::walkNamespacesWith(top, std::string_view(name), enter);
  return found;
}

/// Where a walk over the model names stands: the prefix of the names below a namespace.
struct NamePrefix {
  std::string text;
  /// A root namespace's own name is no part of the names below it.
  bool atRoot = true;
};

/// The dotted names of the models, in pre-order; the built-in namespace holds none of the text's.
void listModelNames(const ozm::ConstNamespaceVec& spaces, std::vector<std::string>& names) {
  auto enter = [&names](const ozm::Namespace& space, NamePrefix& prefix) {
    const std::string& own = space.getName();
    if (own == "ozm") return ozm::Walk::Skip;
    if (!prefix.atRoot && !own.empty()) prefix.text += own + ".";
    prefix.atRoot = false;
    for (const ozm::ModelDeclaration* model : space.getModels()) {
      if (!model->getName().empty()) names.push_back(prefix.text + model->getName());
    }
    return ozm::Walk::Into;
  };
  ozm::walkNamespacesWith(spaces, NamePrefix{}, enter);
}

}  // namespace

File::File(const std::string& modelFilePath, const std::vector<std::string>& includes)
    : objectModel(omFactory) {
  loadFile(modelFilePath, includes);
}

File::~File() {
  objectModel.clear();
}

void File::initObjectModelWithNewRoot() {
  const auto& created = om::AsType<ozm::Root>(objectModel.createRecursive(ozm::Root::ClassName));
  ozm::Root root(created);
  objectModel.update(root);
}

void File::loadFile(const std::string& modelFilePath, const std::vector<std::string>& includes) {
  initObjectModelWithNewRoot();
  language::Parser parser(objectModel);
  const bool parsed = modelFilePath == "-"
                          ? parser.parseStream(std::cin, "stdin", includes, true, true, true)
                          : parser.parseFile(modelFilePath, includes, false, true);
  if (!parsed) {
    om::TextStream message;
    message << "Parsing failed: " << '\n';
    parser.printErrors(message);
    throw std::runtime_error(message.text());
  }
}

const ozm::ModelDeclaration* File::TryGetModel(const std::string& name) const {
  const ozm::Root& root = ozm::GetRoot(objectModel);
  const ozm::ConstNamespaceVec spaces = root.getNamespaces();
  if (spaces.empty()) return nullptr;
  return searchNamespace(*spaces.front(), name);
}

std::vector<std::string> File::ModelNames() const {
  std::vector<std::string> names;
  listModelNames(ozm::GetRoot(objectModel).getNamespaces(), names);
  return names;
}

void print_ns(const ozm::Namespace& ns) {
  ozm::walkNamespaces(ns,
                      [](const ozm::Namespace& each) { std::cout << each.getName() << std::endl; });
}
