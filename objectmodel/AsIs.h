// Class tests and verified down-casts of model objects, by class number or run-time type.
#pragma once

#include <type_traits>
#include <typeinfo>

#include "objectmodel/ClassId.h"
#include "objectmodel/OMException.h"
#include "objectmodel/Object.h"

namespace om {

/// `object` seen as T, or null when it is none. A numbered class is matched by its range of
/// class numbers and a final one by its exact type, each a comparison or two instead of a walk
/// of the class hierarchy; the passes make millions of these tests.
template <class T, class Base>
const T* TryCast(const Base* object) {
  if constexpr (std::is_base_of_v<T, Base>) {
    return object;
  } else if constexpr (NumberedClass<T>) {
    return object != nullptr && T::ClassIds.contains(object->getClassId())
               ? static_cast<const T*>(object)
               : nullptr;
  } else if constexpr (std::is_final_v<T>) {
    return object != nullptr && typeid(*object) == typeid(T) ? static_cast<const T*>(object)
                                                             : nullptr;
  } else {
    return dynamic_cast<const T*>(object);
  }
}

template <class T, class Base>
T* TryCast(Base* object) {
  return const_cast<T*>(TryCast<T>(static_cast<const Base*>(object)));
}

/// True when the object's dynamic class is T or derives from it.
template <class T>
bool IsType(const Object& object) {
  return TryCast<T>(&object) != nullptr;
}

/// The same object seen as T; any other class throws.
template <class T>
const T& AsType(const Object& object) {
  const T* result = TryCast<T>(&object);
  if (result == nullptr) throw OMException("AsType(): Object is not of the requested type.");
  return *result;
}

}  // namespace om
