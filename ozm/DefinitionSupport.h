// Helpers behind the generated class definitions: member definitions with the metamodel's
// fixed flags, the lazily created, never destroyed definition of each class, and the shared
// initial property values.
#pragma once

#include <cstddef>
#include <string>

#include "objectmodel/ObjectDefinition.h"
#include "ozm/PropertyValue.h"

namespace ozm {

/// Serialized and always undoable; the definition checks the default against the type.
om::PropertyDefinition propertyDefinition(PropertyType type, const PropertyValue& deflt);

/// Every association of the metamodel refers to at most one object.
om::AssociationDefinition associationDefinition(std::string_view targetClassName);

/// A maximum of 0 means unbounded.
om::CompositionDefinition compositionDefinition(std::string_view targetClassName,
                                                std::size_t minimum, std::size_t maximum);

/// One value per call site (each lambda is a type of its own), shared by every object that
/// starts with it: a new object allocates nothing for its properties.
template <class Make>
const om::PropertyValueBase& initialValue(Make make) {
  static const om::PropertyValueBase value(new PropertyValue(make()));
  return value;
}

/// Built at the first call and kept for the whole process; a failed build leaves `slot` null.
template <class Definition>
const Definition& lazyDefinition(const Definition*& slot) {
  if (slot == nullptr) slot = new Definition();
  return *slot;
}

}  // namespace ozm
