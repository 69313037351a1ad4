// Helpers behind the generated property protocol of the metamodel classes: properties by name,
// and copying and comparing the property members that one class declares.
#pragma once

#include <initializer_list>
#include <string>
#include <typeinfo>

#include "objectmodel/AsIs.h"
#include "objectmodel/Object.h"
#include "objectmodel/Property.h"
#include "ozm/PropertyTraits.h"
#include "ozm/PropertyValue.h"

namespace ozm {

struct PropertyEntry {
  std::string_view name;
  const om::PropertyValueBase& member;
};

struct PropertyStore {
  std::string_view name;
  om::PropertyValueBase& member;
  void (*store)(om::PropertyValueBase& member, const om::PropertyValueBase& value);
};

/// The member whose constant equals `name` exactly, or null to let the base class answer.
const om::PropertyValueBase* matchProperty(std::string_view name,
                                           std::initializer_list<PropertyEntry> entries);

/// Stores `value` into the member named `name`; false when the class has no such member.
bool storeMatchingProperty(std::string_view name, const om::PropertyValueBase& value,
                           std::initializer_list<PropertyStore> entries);

/// Checks the value's type with the checked getter first, so that a failure leaves the member as
/// is; a value of the member's type is then shared, not copied.
template <class T>
void storeProperty(om::PropertyValueBase& member, const om::PropertyValueBase& value) {
  PropertyTraits<T>::checked(*PropCast(value));
  member = value;
}

/// `other` seen as an X, or null. Mostly `other` is a copy of `self`: of the same class as
/// `self`, it is an X, which one type comparison shows.
template <class X>
const X* sameLevel(const X& self, const om::Object& other) {
  if (typeid(other) == typeid(self)) return static_cast<const X*>(&other);
  return dynamic_cast<const X*>(&other);
}

/// Copies X's own members from `other` when it is an X; other classes leave them as they are.
template <class X, class... Members>
void assignOwnProperties(X& self, const om::Object& other, Members X::*... members) {
  const X* source = sameLevel(self, other);
  if (source == nullptr) return;
  ((self.*members = source->*members), ...);
}

template <class X, class... Members>
bool ownPropertiesEqual(const X& self, const om::Object& other, Members X::*... members) {
  const X* source = sameLevel(self, other);
  if (source == nullptr) return false;
  return (!(self.*members != source->*members) && ...);
}

/// Object assignment goes through om::Object, which copies every level's properties virtually.
template <class X>
X& assignObject(X& self, const X& other) {
  if (&self != &other) self.om::Object::operator=(other);
  return self;
}

}  // namespace ozm
