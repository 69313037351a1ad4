// Helpers behind the generated factory: a compile-time table from class name to constructor.
#pragma once

#include <span>
#include <string>

#include "objectmodel/Object.h"

namespace ozm {

struct CreatableClass {
  const std::string* className;
  om::Object* (*make)();
};

template <class T>
om::Object* makeObject() {
  return new T();
}

/// Exact comparison with the class-name constants: no trimming, no case folding.
const CreatableClass* findCreatable(std::span<const CreatableClass> classes,
                                    const std::string& className);

/// Throws om::OMException for a name that is not in the table.
om::Object* createByName(std::span<const CreatableClass> classes, const std::string& className);

}  // namespace ozm
