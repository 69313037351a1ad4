// Member definitions with the flags that every member of the metamodel carries.
#include "ozm/DefinitionSupport.h"

namespace ozm {

// The type and the default are passed on separately, so a caller must supply a default that fits
// the type.
om::PropertyDefinition propertyDefinition(PropertyType type, const PropertyValue& deflt) {
  return om::PropertyDefinition(type, om::PropertyValueBase(deflt),
                                om::PropertyDefinition::sfSerialized,
                                om::PropertyDefinition::ufAlwaysUndoable);
}

om::AssociationDefinition associationDefinition(std::string_view targetClassName,
                                                om::ClassRange targetIds) {
  om::AssociationDefinition definition(targetClassName, om::AssociationDefinition::atZeroOne, 1,
                                       om::AssociationDefinition::sfSerialized);
  // The constructor receives only the class name, so the id range of the permitted targets must be
  // set before the definition is handed out.
  definition.setClassIds(targetIds);
  return definition;
}

om::CompositionDefinition compositionDefinition(std::string_view targetClassName,
                                                om::ClassRange targetIds, std::size_t minimum,
                                                std::size_t maximum) {
  om::CompositionDefinition definition(targetClassName, minimum, maximum,
                                       om::CompositionDefinition::sfSerialized);
  // As for associations, the id range is set apart from the name; both must describe the same
  // target class.
  definition.setClassIds(targetIds);
  return definition;
}

}  // namespace ozm
