// Helpers behind the generated factory: compile-time tables from class number and from class
// name to constructor.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "objectmodel/Object.h"

namespace ozm {

using MakeObject = om::Object* (*)();

struct CreatableClass {
  std::string_view className;
  MakeObject make;
};

template <class T>
om::Object* makeObject() {
  return new T();
}

/// Binary search in a table sorted by class name; exact comparison with the class-name
/// constants: no trimming, no case folding.
const CreatableClass* findCreatable(std::span<const CreatableClass> classes,
                                    std::string_view className);

/// Throws om::OMException for a name that is not in the table.
om::Object* createByName(std::span<const CreatableClass> classes, std::string_view className);

/// `makers` holds the classes numbered 1 to its size, in order; another number throws
/// om::OMException.
om::Object* createById(std::span<const MakeObject> makers, om::ClassId id);

}  // namespace ozm
