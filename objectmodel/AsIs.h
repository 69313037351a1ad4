// Class tests and verified down-casts of model objects, by run-time type.
#pragma once

#include "objectmodel/OMException.h"
#include "objectmodel/Object.h"

namespace om {

/// True when the object's dynamic class is T or derives from it.
template <class T>
bool IsType(const Object& object) {
  return dynamic_cast<const T*>(&object) != nullptr;
}

/// The same object seen as T; any other class throws.
template <class T>
const T& AsType(const Object& object) {
  const T* result = dynamic_cast<const T*>(&object);
  if (result == nullptr) throw OMException("AsType(): Object is not of the requested type.");
  return *result;
}

}  // namespace om
