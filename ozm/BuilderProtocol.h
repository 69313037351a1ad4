// The create-copy-commit steps shared by the model builders and the built-in lookups.
// Internal to ozm/: callers use the builders, never these helpers.
#pragma once

#include <string>

#include "objectmodel/AsIs.h"
#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"

namespace ozm {

/// A new object of class T with its mandatory placeholder children; it has no parent yet.
template <typename T>
const T& create(om::ObjectModel& OM) {
  return OM.createRecursiveAndCast<T>();
}

/// The stored object oid seen as T; a missing oid or another class throws.
template <typename T>
const T& deref(OID oid, const om::ObjectModel& OM) {
  return om::AsType<T>(OM.find(oid));
}

/// A committed new reference-like object (type, port, event ... reference) carrying only a name.
template <typename T>
OID createNamed(om::ObjectModel& OM, const std::string& name) {
  T copy(create<T>(OM));
  copy.setName(name);
  OM.update(copy);
  return copy.getOid();
}

}  // namespace ozm
