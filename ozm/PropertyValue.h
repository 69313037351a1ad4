// The metamodel's property values: a tagged value holding a text, an integer, a boolean
// or one of the language's value enumerations, with their text conversions.
#pragma once

#include <string>
#include <type_traits>

#include "objectmodel/Property.h"
#include "objectmodel/PropertyDefinition.h"
#include "ozm/PropertyTypes.g.h"

namespace ozm {

/// How a value of property type T is passed in and handed out: a text by reference.
template <class T>
using PropertyArg = std::conditional_t<std::is_same_v<T, std::string>, const std::string&, T>;

/// How the value holds it: a text through a pointer to the text it owns.
template <class T>
using PropertySlot = std::conditional_t<std::is_same_v<T, std::string>, std::string*, T>;

#define OZM_DECLARE_ENUM_TEXTS(Enum)     \
  std::string Enum##2String(Enum value); \
  Enum String2##Enum(const std::string& text);
OZM_VALUE_ENUMS(OZM_DECLARE_ENUM_TEXTS)
#undef OZM_DECLARE_ENUM_TEXTS
std::string PropertyTypeToString(PropertyType type);
PropertyType StringToPropertyType(const std::string& text);

class PropertyValue final : public om::PropertyValueImpl {
 public:
  PropertyValue();
  PropertyValue(const PropertyType& type);
  /// A string literal makes a text value, never a boolean; null throws.
  PropertyValue(const char* value);
  PropertyValue(const PropertyValue& other);
  ~PropertyValue() override;

  PropertyValue& operator=(const PropertyValue& other);
  PropertyValue& operator=(const char* value);
  void setUnchecked(const char* value);

  const PropertyType& getType() const { return m_Type; }

  bool operator==(const PropertyValue& other) const;
  bool operator!=(const PropertyValue& other) const { return !(*this == other); }
  bool operator<(const PropertyValue& other) const;

  om::PropertyValueImpl* clone() const override;
  void assign(const om::PropertyValueImpl& other) override;
  bool equals(const om::PropertyValueImpl& other) const override;
  bool less(const om::PropertyValueImpl& other) const override;
  bool validate(const om::PropertyDefinition& def, std::string& errorMessage) const override;
  /// A text hands out references into itself; the other values are plain.
  bool shareable() const override { return m_Type != btString; }

  /// For each type: construction and assignment; the checked getter, which throws "Incorrect
  /// property type" on a value of another type; and the unchecked getter and setter, for
  /// callers that know the type from the definition (a mismatch is an internal fault).
#define OZM_DECLARE_TYPED_MEMBERS(Suffix, Type)      \
  PropertyValue(PropertyArg<Type> value);            \
  PropertyValue& operator=(PropertyArg<Type> value); \
  PropertyArg<Type> get##Suffix() const;             \
  PropertyArg<Type> getUnchecked##Suffix() const;    \
  void setUnchecked(PropertyArg<Type> value);
  OZM_PROPERTY_TYPES(OZM_DECLARE_TYPED_MEMBERS)
#undef OZM_DECLARE_TYPED_MEMBERS

 private:
  union ValueType {
#define OZM_UNION_MEMBER(Suffix, Type) PropertySlot<Type> m_##Suffix;
    OZM_PROPERTY_TYPES(OZM_UNION_MEMBER)
#undef OZM_UNION_MEMBER
  };

  void deleteValue();
  void createValue(PropertyType type);
  void makeType(PropertyType type);
  void makeTypeAndSet(PropertyType type, const ValueType& value);
  void requireType(PropertyType type) const;

  PropertyType m_Type;
  ValueType m_Value;
};

/// The handle's value as a PropertyValue; a foreign implementation throws std::bad_cast.
const PropertyValue* PropCast(const om::PropertyValueBase& value);
PropertyValue* PropCastRef(om::PropertyValueBase& value);

}  // namespace ozm
