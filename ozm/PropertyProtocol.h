// Helpers behind the generated property protocol of the metamodel classes: storing a property by
// name, and copying and comparing the property members that one class declares.
#pragma once

#include "objectmodel/AsIs.h"
#include "objectmodel/Object.h"
#include "objectmodel/Property.h"
#include "ozm/PropertyTraits.h"
#include "ozm/PropertyValue.h"

namespace ozm {

/// Reads the value with the checked getter of the member's type before the member is touched,
/// so that an empty handle, a foreign value or one of another type leaves the member as it is.
template <class T>
void storeProperty(T& member, const om::PropertyValueBase& value) {
  member = PropertyTraits<T>::checked(*PropCast(value));
}

/// Copies X's own members from `other` when it is an X (X is numbered: a range test); other
/// classes leave them as they are.
template <class X, class... Members>
void assignOwnProperties(X& self, const om::Object& other, Members X::*... members) {
  const X* source = om::TryCast<X>(&other);
  if (source == nullptr) return;
  ((self.*members = source->*members), ...);
}

template <class X, class... Members>
bool ownPropertiesEqual(const X& self, const om::Object& other, Members X::*... members) {
  const X* source = om::TryCast<X>(&other);
  if (source == nullptr) return false;
  return ((self.*members == source->*members) && ...);
}

/// Object assignment goes through om::Object, which copies every level's properties virtually.
template <class X>
X& assignObject(X& self, const X& other) {
  if (&self != &other) self.om::Object::operator=(other);
  return self;
}

}  // namespace ozm
