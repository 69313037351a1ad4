// Maps each C++ value type of a property to its property type code and to the typed readers
// and writers of ozm::PropertyValue, so that one template serves every type.
#pragma once

#include <string>

#include "objectmodel/Property.h"
#include "ozm/PropertyValue.h"

namespace ozm {

template <class T>
struct PropertyTraits;

#define OZM_PROPERTY_TRAITS(Suffix, Type)                                                        \
  template <>                                                                                    \
  struct PropertyTraits<Type> {                                                                  \
    static constexpr PropertyType code = bt##Suffix;                                             \
    static PropertyArg<Type> checked(const PropertyValue& value) { return value.get##Suffix(); } \
    static PropertyArg<Type> unchecked(const PropertyValue& value) {                             \
      return value.getUnchecked##Suffix();                                                       \
    }                                                                                            \
  };
OZM_PROPERTY_TYPES(OZM_PROPERTY_TRAITS)
#undef OZM_PROPERTY_TRAITS

/// A definition's default always holds a PropertyValue of the property's type, so no tag is
/// compared.
template <class T>
PropertyArg<T> readProperty(const om::PropertyValueBase& value) {
  return PropertyTraits<T>::unchecked(static_cast<const PropertyValue&>(value.getImpl()));
}

}  // namespace ozm
