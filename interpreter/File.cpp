// Loading a model file through the front end, and looking its models up by dotted name.
#include "interpreter/File.h"

#include <iostream>
#include <sstream>
#include <stdexcept>

#include "objectmodel/AsIs.h"
#include "ozm/BuiltinContent.h"
#include "parser/Parser.h"

namespace {

const ozm::ModelDeclaration* searchNamespace(const ozm::Namespace& space,
                                             const std::string& name) {
  const ozm::Namespace* current = &space;
  std::string rest = name;
  // Iterative: the name's depth comes from the command line.
  for (;;) {
    for (const ozm::ModelDeclaration* model : current->getModels()) {
      if (model->getName() == rest) return model;
    }
    const ozm::Namespace* next = nullptr;
    for (const ozm::Namespace* sub : current->getNamespaces()) {
      // Only the beginning is compared: the first namespace whose name starts the rest decides.
      if (rest.compare(0, sub->getName().size(), sub->getName()) == 0) {
        next = sub;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    const std::size_t dot = rest.find('.');
    if (dot != std::string::npos) rest = rest.substr(dot + 1);
    current = next;
  }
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

File::~File() { objectModel.clear(); }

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
    std::ostringstream message;
    message << "Parsing failed: " << '\n';
    parser.printErrors(message);
    throw std::runtime_error(message.str());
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
  std::vector<const ozm::Namespace*> stack{&ns};
  while (!stack.empty()) {
    const ozm::Namespace* top = stack.back();
    stack.pop_back();
    std::cout << top->getName() << std::endl;
    const ozm::ConstNamespaceVec subs = top->getNamespaces();
    for (auto sub = subs.rbegin(); sub != subs.rend(); ++sub) stack.push_back(*sub);
  }
}
