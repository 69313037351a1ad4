// Maps each C++ value type of a property to its property type code and to the typed readers
// and writers of ozm::PropertyValue, so that one template serves all seven types.
#pragma once

#include <string>
#include <utility>

#include "objectmodel/Property.h"
#include "ozm/PropertyValue.h"

namespace ozm {

template <class T>
struct PropertyTraits;

#define OZM_PROPERTY_TRAITS(Type, Suffix, Result)                                                \
  template <>                                                                                    \
  struct PropertyTraits<Type> {                                                                  \
    static constexpr PropertyType code = bt##Suffix;                                             \
    static Result checked(const PropertyValue& value) { return value.get##Suffix(); }            \
    static Result unchecked(const PropertyValue& value) { return value.getUnchecked##Suffix(); } \
  };

OZM_PROPERTY_TRAITS(std::string, String, const std::string&)
OZM_PROPERTY_TRAITS(int, Int, int)
OZM_PROPERTY_TRAITS(bool, Bool, bool)
OZM_PROPERTY_TRAITS(EventDirection, EventDirection, EventDirection)
OZM_PROPERTY_TRAITS(PortDirection, PortDirection, PortDirection)
OZM_PROPERTY_TRAITS(ParameterDirection, ParameterDirection, ParameterDirection)
OZM_PROPERTY_TRAITS(BooleanValue, BooleanValue, BooleanValue)

#undef OZM_PROPERTY_TRAITS

/// Text is handed out by reference into the value, every other type by value.
template <class T>
using PropertyResult = decltype(PropertyTraits<T>::unchecked(std::declval<const PropertyValue&>()));

/// A property member always holds a PropertyValue of its declared type, so no tag is compared.
template <class T>
PropertyResult<T> readProperty(const om::PropertyValueBase& member) {
  return PropertyTraits<T>::unchecked(static_cast<const PropertyValue&>(member.getImpl()));
}

template <class T>
void writeProperty(om::PropertyValueBase& member, const T& value) {
  static_cast<PropertyValue&>(member.getImpl()).setUnchecked(value);
}

}  // namespace ozm
