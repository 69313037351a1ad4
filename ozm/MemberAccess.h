// Helpers behind the generated member accessors and down-casts. Single-member writers look
// the identity up in the owner's model; list writers only keep the multiplicity bounds.
#pragma once

#include <string>

#include "objectmodel/AsIs.h"
#include "objectmodel/Object.h"
#include "objectmodel/ObjectModel.h"
#include "ozm/PropertyTraits.h"

namespace ozm {

/// The default in the definition of the object's most-derived class.
template <class T>
PropertyArg<T> propertyDefault(const om::Object& self, std::string_view propertyName) {
  return readProperty<T>(self.getDefinition().getPropertyDef(propertyName).getDefaultValue());
}

/// An empty member resolves NULL_OID, which the model reports as not found.
template <class T, class Value>
const T& resolveTarget(const om::Object& self, const Value& value) {
  const OID id = value.get();
  return om::AsType<T>(self.getOwner().find(id));
}

template <class T, class Value>
const T* tryResolveTarget(const om::Object& self, const Value& value) {
  return value.size() == 0 ? nullptr : &resolveTarget<T>(self, value);
}

/// `value` may be an uncommitted copy: only its identity must be stored in the model.
template <class Value>
void setTarget(const om::Object& self, Value& slot, const om::Object& value) {
  self.getOwner().find(value.getOid());
  slot.set(value.getOid());
}

template <class T>
void setTargetOid(const om::Object& self, om::AssociationValue& slot, OID oid) {
  om::AsType<T>(self.getOwner().find(oid));
  slot.set(oid);
}

/// The list writers build the new list aside and then assign it, so a refused identity leaves
/// the list as it was.
void setList(om::CompositionValue& list, const OidVec& ids);
void addToList(om::CompositionValue& list, OID id);
void addToList(om::CompositionValue& list, const OidSet& ids);
void addToList(om::CompositionValue& list, const OidVec& ids);
void removeFromList(om::CompositionValue& list, OID id);

template <class T>
const T* downCast(const om::Object& object) {
  return om::TryCast<T>(&object);
}

}  // namespace ozm
