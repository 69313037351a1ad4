// The nearest ancestor of a class, found by the class's numbers where it has them, so that the
// passes' questions about the enclosing model, function or handler compare no class names.
#pragma once

#include "objectmodel/AsIs.h"
#include "objectmodel/ObjectModel.h"

namespace om {

/// The nearest strict ancestor whose class is T or derives from it, seen as T, or null; the
/// object must belong to a model (as for Object::tryGetParentOfType, which it answers alike).
template <class T>
const T* tryGetParentOfClass(const Object& object) {
  if constexpr (NumberedClass<T>) {
    const ObjectModel& model = object.getOwner();
    const Object* current = &model.find(object.getOid());
    while ((current = model.tryGetParent(current->getOid())) != nullptr) {
      if (const T* found = TryCast<T>(current)) return found;
    }
    return nullptr;
  } else {
    return TryCast<T>(object.tryGetParentOfType(T::ClassName));
  }
}

}  // namespace om
