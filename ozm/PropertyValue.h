// The metamodel's property values: a tagged value holding a text, an integer, a boolean
// or one of the language's value enumerations, with their text conversions.
#pragma once

#include <string>

#include "objectmodel/Property.h"
#include "objectmodel/PropertyDefinition.h"

namespace ozm {

enum EventDirection : int { edirUnknown = 0, edirIn = 1, edirOut = 2 };
enum PortDirection : int { idirUnknown = 0, idirProvided = 1, idirRequired = 2 };
enum ParameterDirection : int { pdirUnknown = 0, pdirIn = 1, pdirOut = 2, pdirInOut = 3 };
/// Three-valued; distinct from the property type btBool (boolFalse is 1, not 0).
enum BooleanValue : int { boolUnknown = 0, boolFalse = 1, boolTrue = 2 };
enum PropertyType : int {
  btUnknown = 0,
  btString = 1,
  btInt = 2,
  btBool = 3,
  btEventDirection = 4,
  btPortDirection = 5,
  btParameterDirection = 6,
  btBooleanValue = 7
};

constexpr int PROPERTY_TYPE_COUNT = 8;

std::string EventDirection2String(EventDirection value);
EventDirection String2EventDirection(const std::string& text);
std::string PortDirection2String(PortDirection value);
PortDirection String2PortDirection(const std::string& text);
std::string ParameterDirection2String(ParameterDirection value);
ParameterDirection String2ParameterDirection(const std::string& text);
std::string BooleanValue2String(BooleanValue value);
BooleanValue String2BooleanValue(const std::string& text);
std::string PropertyTypeToString(PropertyType type);
PropertyType StringToPropertyType(const std::string& text);

class PropertyValue final : public om::PropertyValueImpl {
 public:
  PropertyValue();
  PropertyValue(const PropertyType& type);
  PropertyValue(int value);
  PropertyValue(bool value);
  PropertyValue(EventDirection value);
  PropertyValue(PortDirection value);
  PropertyValue(ParameterDirection value);
  PropertyValue(BooleanValue value);
  PropertyValue(const std::string& value);
  /// A string literal makes a text value, never a boolean; null throws.
  PropertyValue(const char* value);
  PropertyValue(const PropertyValue& other);
  ~PropertyValue() override;

  PropertyValue& operator=(const PropertyValue& other);
  PropertyValue& operator=(int value);
  PropertyValue& operator=(bool value);
  PropertyValue& operator=(EventDirection value);
  PropertyValue& operator=(PortDirection value);
  PropertyValue& operator=(ParameterDirection value);
  PropertyValue& operator=(BooleanValue value);
  PropertyValue& operator=(const std::string& value);
  PropertyValue& operator=(const char* value);

  const PropertyType& getType() const { return m_Type; }

  /// Checked getters: a value of another type throws "Incorrect property type".
  const std::string& getString() const;
  int getInt() const;
  bool getBool() const;
  EventDirection getEventDirection() const;
  PortDirection getPortDirection() const;
  ParameterDirection getParameterDirection() const;
  BooleanValue getBooleanValue() const;

  /// For callers that know the type from the definition; a mismatch is an internal fault.
  const std::string& getUncheckedString() const;
  int getUncheckedInt() const;
  bool getUncheckedBool() const;
  EventDirection getUncheckedEventDirection() const;
  PortDirection getUncheckedPortDirection() const;
  ParameterDirection getUncheckedParameterDirection() const;
  BooleanValue getUncheckedBooleanValue() const;

  void setUnchecked(int value);
  void setUnchecked(bool value);
  void setUnchecked(EventDirection value);
  void setUnchecked(PortDirection value);
  void setUnchecked(ParameterDirection value);
  void setUnchecked(BooleanValue value);
  void setUnchecked(const std::string& value);
  void setUnchecked(const char* value);

  bool operator==(const PropertyValue& other) const;
  bool operator!=(const PropertyValue& other) const { return !(*this == other); }
  bool operator<(const PropertyValue& other) const;

  om::PropertyValueImpl* clone() const override;
  void assign(const om::PropertyValueImpl& other) override;
  bool equals(const om::PropertyValueImpl& other) const override;
  bool less(const om::PropertyValueImpl& other) const override;
  bool validate(const om::PropertyDefinition& def, std::string& errorMessage) const override;

 private:
  union ValueType {
    std::string* m_String;
    int m_Int;
    bool m_Bool;
    EventDirection m_EventDirection;
    PortDirection m_PortDirection;
    ParameterDirection m_ParameterDirection;
    BooleanValue m_BooleanValue;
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
