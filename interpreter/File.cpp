// Loading a model file through the front end, and looking its models up by dotted name.
#include "interpreter/File.h"

#include <iostream>
#include <stdexcept>

#include "objectmodel/AsIs.h"
#include "objectmodel/TextStream.h"
#include "ozm/BuiltinContent.h"
#include "parser/Parser.h"

namespace {

/// A dotted name is matched part by part: every part before the last names a namespace
/// exactly. Matching the namespace name as a mere prefix of the rest would take AB.M into a
/// sibling namespace A, and answer with a different model or none at all.
const ozm::ModelDeclaration* searchNamespace(const ozm::Namespace& space, const std::string& name) {
  struct Pending {
    const ozm::Namespace* space;
    std::string rest;
  };
  // An explicit stack in place of recursion: the depth of namespaces comes from the model file.
  std::vector<Pending> stack{{&space, name}};
  while (!stack.empty()) {
    const Pending top = stack.back();
    stack.pop_back();
    for (const ozm::ModelDeclaration* model : top.space->getModels()) {
      if (model->getName() == top.rest) return model;
    }
    const std::size_t dot = top.rest.find('.');
    if (dot == std::string::npos) continue;
    const std::string head = top.rest.substr(0, dot);
    const ozm::ConstNamespaceVec subs = top.space->getNamespaces();
    // Pushed in reverse so that namespaces of the same name are tried in stored order.
    for (auto sub = subs.rbegin(); sub != subs.rend(); ++sub) {
      if ((*sub)->getName() == head) stack.push_back({*sub, top.rest.substr(dot + 1)});
    }
  }
  return nullptr;
}

void listModelNames(const ozm::Namespace& space, const std::string& prefix,
                    std::vector<std::string>& names) {
  struct Pending {
    const ozm::Namespace* space;
    std::string prefix;
  };
  // An explicit stack in place of recursion, visiting in the same pre-order.
  std::vector<Pending> stack{{&space, prefix}};
  while (!stack.empty()) {
    Pending top = stack.back();
    stack.pop_back();
    if (top.space->getName() == "ozm") continue;
    for (const ozm::ModelDeclaration* model : top.space->getModels()) {
      if (!model->getName().empty()) names.push_back(top.prefix + model->getName());
    }
    const ozm::ConstNamespaceVec subs = top.space->getNamespaces();
    for (auto sub = subs.rbegin(); sub != subs.rend(); ++sub) {
      const std::string& subName = (*sub)->getName();
      stack.push_back({*sub, subName.empty() ? top.prefix : top.prefix + subName + "."});
    }
  }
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
  for (const ozm::Namespace* space : ozm::GetRoot(objectModel).getNamespaces()) {
    listModelNames(*space, "", names);
  }
  return names;
}

void print_ns(const ozm::Namespace& ns) {
  // An explicit stack in place of recursion, visiting in the same pre-order.
  std::vector<const ozm::Namespace*> stack{&ns};
  while (!stack.empty()) {
    const ozm::Namespace* top = stack.back();
    stack.pop_back();
    std::cout << top->getName() << std::endl;
    const ozm::ConstNamespaceVec subs = top->getNamespaces();
    stack.insert(stack.end(), subs.rbegin(), subs.rend());
  }
}
