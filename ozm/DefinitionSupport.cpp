// Member definitions with the flags that every member of the metamodel carries.
#include "ozm/DefinitionSupport.h"

namespace ozm {

om::PropertyDefinition propertyDefinition(PropertyType type, const PropertyValue& deflt) {
  return om::PropertyDefinition(type, om::PropertyValueBase(deflt),
                                om::PropertyDefinition::sfSerialized,
                                om::PropertyDefinition::ufAlwaysUndoable);
}

om::AssociationDefinition associationDefinition(std::string_view targetClassName) {
  return om::AssociationDefinition(targetClassName, om::AssociationDefinition::atZeroOne, 1,
                                   om::AssociationDefinition::sfSerialized);
}

om::CompositionDefinition compositionDefinition(std::string_view targetClassName,
                                                std::size_t minimum, std::size_t maximum) {
  return om::CompositionDefinition(targetClassName, minimum, maximum,
                                   om::CompositionDefinition::sfSerialized);
}

}  // namespace ozm
