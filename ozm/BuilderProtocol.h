// The create and store steps shared by the model builders and the built-in lookups.
// Internal to ozm/: callers use the builders, never these helpers.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "objectmodel/AsIs.h"
#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/LocationCopy.h"
#include "ozm/RequiredChildren.g.h"

namespace ozm {

/// A new object of class T with its mandatory placeholder children; it has no parent yet.
template <typename T>
const T& create(om::ObjectModel& OM) {
  return OM.createRecursiveAndCast<T>();
}

/// A new object of class T, not stored yet, whose members the caller sets before `store`; the
/// caller builds each child its class requires right after it, in the order creating it would.
template <typename T>
std::unique_ptr<T> buildAlone(om::ObjectModel& OM) {
  auto built = std::make_unique<T>();
  built->setOwner(&OM);
  return built;
}

/// As `buildAlone`, for a caller that gives the required children from elsewhere: it takes the
/// identities that `create` would, its placeholders' too, so that every identity after it stays
/// the same.
template <typename T>
std::unique_ptr<T> build(om::ObjectModel& OM) {
  auto built = buildAlone<T>(OM);
  for (std::size_t i = 0; i < RequiredDescendants<T>::value; ++i) {
    om::OidGenerator::instance().getNewOid();
  }
  return built;
}

/// Stores what `build` made, in one step; returns the stored object, which is the one built.
template <typename T>
const T& store(om::ObjectModel& OM, std::unique_ptr<T> built) {
  return static_cast<const T&>(OM.insert(std::move(built)));
}

/// As `store`, placed at `at` first.
template <typename T>
const T& storeAt(om::ObjectModel& OM, std::unique_ptr<T> built, const Placement& at) {
  Place(*built, at);
  return store(OM, std::move(built));
}

/// The stored object oid seen as T; a missing oid or another class throws.
template <typename T>
const T& deref(OID oid, const om::ObjectModel& OM) {
  return om::AsType<T>(OM.find(oid));
}

/// A stored new object of a class that requires no children, with its members at their defaults.
template <typename T>
const T& createEmpty(om::ObjectModel& OM, const Placement& at = {}) {
  static_assert(RequiredDescendants<T>::value == 0, "its required children are the caller's");
  return storeAt(OM, build<T>(OM), at);
}

/// A committed new reference-like object (type, port, event ... reference) carrying only a name.
template <typename T>
const T& createNamed(om::ObjectModel& OM, const std::string& name, const Placement& at = {}) {
  auto built = build<T>(OM);
  built->setName(name);
  return storeAt(OM, std::move(built), at);
}

}  // namespace ozm
