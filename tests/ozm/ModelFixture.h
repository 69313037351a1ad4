// A model on the metamodel's factory, with creation and the copy-edit-commit round trip that
// the tests use to build small trees.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "objectmodel/AsIs.h"
#include "objectmodel/OMException.h"
#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Factory.g.h"

namespace ozmtest {

class ModelFixture : public ::testing::Test {
 protected:
  template <class T>
  const T& create() {
    return om::AsType<T>(model.createRecursive(T::ClassName));
  }

  /// Copies the stored object, lets `change` edit the copy and commits it.
  template <class T, class Change>
  const T& edit(const T& stored, Change change) {
    T copy(stored);
    change(copy);
    model.update(copy);
    return stored;
  }

  ozm::Factory factory;
  om::ObjectModel model{factory};
};

inline void expectMessage(const std::function<void()>& call, const std::string& message) {
  try {
    call();
    ADD_FAILURE() << "no exception, expected " << message;
  } catch (const om::OMException& error) {
    EXPECT_EQ(std::string(error.what()), message);
  }
}

/// The element pointers of a view, seen as objects, for comparisons across view classes.
template <class View>
std::vector<const om::Object*> objectsOf(const View& view) {
  return std::vector<const om::Object*>(view.begin(), view.end());
}

}  // namespace ozmtest
