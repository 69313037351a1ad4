// A parsed model whose names are bound the way the interpreter expects: references point at
// their declarations and generic names are replaced by concrete expressions and actions.
// Model texts in these tests give every declaration a unique name, which the binding relies on.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "interpreter/ModelInstance.h"
#include "objectmodel/AsIs.h"
#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Factory.g.h"

namespace interptest {

class InterpreterFixture : public ::testing::Test {
 protected:
  InterpreterFixture();

  /// Parses the text and binds its names; a parse error fails the test.
  void load(const std::string& text);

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
    throw std::runtime_error("no " + T::ClassName + " named " + name);
  }

  /// The n-th object of class T (or derived) in tree order.
  template <class T>
  const T& nth(std::size_t n = 0) const {
    std::vector<const T*> found = all<T>();
    if (n >= found.size()) throw std::runtime_error("too few " + T::ClassName);
    return *found[n];
  }

  std::shared_ptr<const ModelInstance> instanceOf(const std::string& modelName) const;

  ozm::Factory factory;
  om::ObjectModel model{factory};

 private:
  std::vector<const om::Object*> everything() const;
  void rewriteNames();
  void bindReferences();
};

}  // namespace interptest
