// Helpers behind the generated class definitions: member definitions with the metamodel's
// fixed flags and the lazily created, never destroyed definition of each class.
#pragma once

#include <cstddef>
#include <string>

#include "objectmodel/ObjectDefinition.h"
#include "ozm/PropertyValue.h"

namespace ozm {

/// Serialized and always undoable; the definition checks the default against the type.
om::PropertyDefinition propertyDefinition(PropertyType type, const PropertyValue& deflt);

/// Every association of the metamodel refers to at most one object.
om::AssociationDefinition associationDefinition(std::string_view targetClassName,
                                                om::ClassRange targetIds);

/// A maximum of 0 means unbounded.
om::CompositionDefinition compositionDefinition(std::string_view targetClassName,
                                                om::ClassRange targetIds, std::size_t minimum,
                                                std::size_t maximum);

/// Built at the first call and kept for the whole process; a failed build leaves `slot` null.
template <class Definition>
const Definition& lazyDefinition(const Definition*& slot) {
  if (slot == nullptr) slot = new Definition();
  return *slot;
}

}  // namespace ozm
