// A parsed model whose names are bound the way the interpreter expects: references point at
// their declarations and generic names are replaced by concrete expressions and actions.
// Model texts in these tests give every declaration a unique name, which the binding relies on.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "interpreter/ModelInstance.h"
#include "interpreter/ModelState.h"
#include "objectmodel/AsIs.h"
#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Factory.g.h"

namespace interptest {

using Trace = std::vector<std::string>;
using Kinds = std::vector<ProgramStepKind>;

/// Modifies a copy of a stored object and stores it back.
template <class T, class Change>
void edit(om::ObjectModel& model, const T& stored, Change change) {
  T copy(stored);
  change(copy);
  model.update(copy);
}

class InterpreterFixture : public ::testing::Test {
 protected:
  InterpreterFixture();

  /// Parses the text and binds its names; a parse error fails the test.
  void load(const std::string& text);
  /// Parses the text with the front end's own name resolution; an error fails the test.
  /// Without `check` only names are resolved, so that a test can step statements that the
  /// well-formedness rules would refuse in that place.
  void loadResolved(const std::string& text, bool check = true);

  /// Every object of class T (or derived) in the model, in tree order.
  template <class T>
  std::vector<const T*> all() const {
    std::vector<const T*> found;
    for (const om::Object* object : everything()) {
      if (const auto* t = dynamic_cast<const T*>(object)) found.push_back(t);
    }
    return found;
  }

  /// The first object of class T with that name.
  template <class T>
  const T& named(const std::string& name) const {
    for (const T* t : all<T>()) {
      if (t->getName() == name) return *t;
    }
    throw std::runtime_error("no " + std::string(T::ClassName) + " named " + name);
  }

  /// The n-th object of class T (or derived) in tree order.
  template <class T>
  const T& nth(std::size_t n = 0) const {
    std::vector<const T*> found = all<T>();
    if (n >= found.size()) throw std::runtime_error("too few " + std::string(T::ClassName));
    return *found[n];
  }

  const ozm::PortDeclaration& port(const std::string& name) const {
    return named<ozm::PortDeclaration>(name);
  }
  const ozm::EventDeclaration& event(const std::string& name) const {
    return named<ozm::EventDeclaration>(name);
  }

  std::shared_ptr<const ModelInstance> instanceOf(const std::string& modelName) const;
  std::shared_ptr<const ModelInstance> portInstance(const std::string& port) const;
  /// The root state of the model of that name, to run on `trace`.
  std::unique_ptr<ModelState> rootOf(const std::string& modelName, const Trace& trace = {}) const {
    return std::make_unique<ModelState>(instanceOf(modelName), trace);
  }

  /// The kinds of the steps the state recorded.
  static Kinds kinds(const ModelState& state);
  /// The variables as the diagram shows them, "name=value" joined by blanks.
  static std::string shown(const StateVector& variables);
  static std::vector<std::string> messages(const std::vector<std::unique_ptr<ModelState>>& states);

  ozm::Factory factory;
  om::ObjectModel model{factory};

 private:
  /// Parses the text into the model and returns whether it parsed; `errors` gets the list.
  bool parse(const std::string& text, bool check, bool resolve, std::string& errors);
  std::vector<const om::Object*> everything() const;
  void rewriteNames();
  void bindReferences();
};

}  // namespace interptest
