// Property values of the metamodel and the text forms of its value enumerations.
#include "ozm/PropertyValue.h"

#include <cassert>
#include <typeinfo>

#include "objectmodel/AsIs.h"
#include "objectmodel/OMException.h"

namespace ozm {

namespace {

template <class Enum, size_t N>
std::string enumToString(Enum value, const char* const (&names)[N], const char* failure) {
  const int index = static_cast<int>(value);
  if (index < 0 || index >= static_cast<int>(N)) throw om::OMException(failure);
  return names[index];
}

// Texts are tested in enumerator order, the text of value 0 first.
template <class Enum, size_t N>
Enum stringToEnum(const std::string& text, const char* const (&names)[N], const char* failure) {
  for (size_t i = 0; i < N; ++i) {
    if (text == names[i]) return static_cast<Enum>(i);
  }
  throw om::OMException(failure);
}

const char* const kEventDirectionNames[] = {"edirUnknown", "edirIn", "edirOut"};
const char* const kPortDirectionNames[] = {"idirUnknown", "idirProvided", "idirRequired"};
const char* const kParameterDirectionNames[] = {"pdirUnknown", "pdirIn", "pdirOut", "pdirInOut"};
const char* const kBooleanValueNames[] = {"boolUnknown", "boolFalse", "boolTrue"};
const char* const kPropertyTypeNames[] = {
    "unknown",     "string", "int", "bool", "EventDirection", "PortDirection", "ParameterDirection",
    "BooleanValue"};
static_assert(sizeof kPropertyTypeNames / sizeof *kPropertyTypeNames == PROPERTY_TYPE_COUNT);

constexpr const char* kEventDirectionFailure = "EventDirection2String: Unknown enum value";
constexpr const char* kPortDirectionFailure = "PortDirection2String: Unknown enum value";
constexpr const char* kParameterDirectionFailure = "ParameterDirection2String: Unknown enum value";
constexpr const char* kBooleanValueFailure = "BooleanValue2String: Unknown enum value";

const char* requireText(const char* value) {
  if (value == nullptr) throw om::OMException("Incorrect property type");
  return value;
}

}  // namespace

std::string EventDirection2String(EventDirection value) {
  return enumToString(value, kEventDirectionNames, kEventDirectionFailure);
}
EventDirection String2EventDirection(const std::string& text) {
  return stringToEnum<EventDirection>(text, kEventDirectionNames, kEventDirectionFailure);
}
std::string PortDirection2String(PortDirection value) {
  return enumToString(value, kPortDirectionNames, kPortDirectionFailure);
}
PortDirection String2PortDirection(const std::string& text) {
  return stringToEnum<PortDirection>(text, kPortDirectionNames, kPortDirectionFailure);
}
std::string ParameterDirection2String(ParameterDirection value) {
  return enumToString(value, kParameterDirectionNames, kParameterDirectionFailure);
}
ParameterDirection String2ParameterDirection(const std::string& text) {
  return stringToEnum<ParameterDirection>(text, kParameterDirectionNames,
                                          kParameterDirectionFailure);
}
std::string BooleanValue2String(BooleanValue value) {
  return enumToString(value, kBooleanValueNames, kBooleanValueFailure);
}
BooleanValue String2BooleanValue(const std::string& text) {
  return stringToEnum<BooleanValue>(text, kBooleanValueNames, kBooleanValueFailure);
}

std::string PropertyTypeToString(PropertyType type) {
  const int index = static_cast<int>(type);
  if (index < 0 || index >= PROPERTY_TYPE_COUNT) return kPropertyTypeNames[btUnknown];
  return kPropertyTypeNames[index];
}

PropertyType StringToPropertyType(const std::string& text) {
  for (int i = 1; i < PROPERTY_TYPE_COUNT; ++i) {
    if (text == kPropertyTypeNames[i]) return static_cast<PropertyType>(i);
  }
  return btUnknown;
}

// --- building blocks ---

void PropertyValue::deleteValue() {
  if (m_Type == btString) {
    delete m_Value.m_String;
    m_Value.m_String = nullptr;
  }
  m_Type = btUnknown;
}

void PropertyValue::createValue(PropertyType type) {
  switch (type) {
    case btString:
      m_Value.m_String = new std::string();  // a failed allocation leaves btUnknown
      break;
    case btInt:
      m_Value.m_Int = 0;
      break;
    case btBool:
      m_Value.m_Bool = false;
      break;
    case btEventDirection:
      m_Value.m_EventDirection = edirUnknown;
      break;
    case btPortDirection:
      m_Value.m_PortDirection = idirUnknown;
      break;
    case btParameterDirection:
      m_Value.m_ParameterDirection = pdirUnknown;
      break;
    case btBooleanValue:
      m_Value.m_BooleanValue = boolUnknown;
      break;
    default:
      return;  // btUnknown and foreign codes hold nothing
  }
  m_Type = type;
}

void PropertyValue::makeType(PropertyType type) {
  if (type == m_Type) return;
  deleteValue();
  createValue(type);
}

void PropertyValue::makeTypeAndSet(PropertyType type, const ValueType& value) {
  makeType(type);
  if (m_Type == btString) {
    *m_Value.m_String = *value.m_String;
  } else if (m_Type != btUnknown) {
    m_Value = value;
  }
}

void PropertyValue::requireType(PropertyType type) const {
  if (m_Type != type) throw om::OMException("Incorrect property type");
}

// --- construction and assignment ---

PropertyValue::PropertyValue() : m_Type(btUnknown) {
  m_Value.m_Int = 0;
}
PropertyValue::PropertyValue(const PropertyType& type) : PropertyValue() {
  makeType(type);
}
PropertyValue::PropertyValue(int value) : PropertyValue() {
  *this = value;
}
PropertyValue::PropertyValue(bool value) : PropertyValue() {
  *this = value;
}
PropertyValue::PropertyValue(EventDirection value) : PropertyValue() {
  *this = value;
}
PropertyValue::PropertyValue(PortDirection value) : PropertyValue() {
  *this = value;
}
PropertyValue::PropertyValue(ParameterDirection value) : PropertyValue() {
  *this = value;
}
PropertyValue::PropertyValue(BooleanValue value) : PropertyValue() {
  *this = value;
}
PropertyValue::PropertyValue(const std::string& value) : PropertyValue() {
  *this = value;
}
PropertyValue::PropertyValue(const char* value) : PropertyValue() {
  *this = value;
}
PropertyValue::PropertyValue(const PropertyValue& other) : PropertyValue() {
  makeTypeAndSet(other.m_Type, other.m_Value);
}
PropertyValue::~PropertyValue() {
  deleteValue();
}

PropertyValue& PropertyValue::operator=(const PropertyValue& other) {
  if (this != &other) makeTypeAndSet(other.m_Type, other.m_Value);
  return *this;
}
PropertyValue& PropertyValue::operator=(int value) {
  makeType(btInt);
  m_Value.m_Int = value;
  return *this;
}
PropertyValue& PropertyValue::operator=(bool value) {
  makeType(btBool);
  m_Value.m_Bool = value;
  return *this;
}
PropertyValue& PropertyValue::operator=(EventDirection value) {
  makeType(btEventDirection);
  m_Value.m_EventDirection = value;
  return *this;
}
PropertyValue& PropertyValue::operator=(PortDirection value) {
  makeType(btPortDirection);
  m_Value.m_PortDirection = value;
  return *this;
}
PropertyValue& PropertyValue::operator=(ParameterDirection value) {
  makeType(btParameterDirection);
  m_Value.m_ParameterDirection = value;
  return *this;
}
PropertyValue& PropertyValue::operator=(BooleanValue value) {
  makeType(btBooleanValue);
  m_Value.m_BooleanValue = value;
  return *this;
}
PropertyValue& PropertyValue::operator=(const std::string& value) {
  makeType(btString);
  *m_Value.m_String = value;
  return *this;
}
PropertyValue& PropertyValue::operator=(const char* value) {
  requireText(value);
  makeType(btString);
  *m_Value.m_String = value;
  return *this;
}

// --- access ---

const std::string& PropertyValue::getString() const {
  requireType(btString);
  return *m_Value.m_String;
}
int PropertyValue::getInt() const {
  requireType(btInt);
  return m_Value.m_Int;
}
bool PropertyValue::getBool() const {
  requireType(btBool);
  return m_Value.m_Bool;
}
EventDirection PropertyValue::getEventDirection() const {
  requireType(btEventDirection);
  return m_Value.m_EventDirection;
}
PortDirection PropertyValue::getPortDirection() const {
  requireType(btPortDirection);
  return m_Value.m_PortDirection;
}
ParameterDirection PropertyValue::getParameterDirection() const {
  requireType(btParameterDirection);
  return m_Value.m_ParameterDirection;
}
BooleanValue PropertyValue::getBooleanValue() const {
  requireType(btBooleanValue);
  return m_Value.m_BooleanValue;
}

// Reading another member of the union would reinterpret it (a text read from an integer
// dereferences that integer), so the type is asserted even here.
const std::string& PropertyValue::getUncheckedString() const {
  assert(m_Type == btString);
  return *m_Value.m_String;
}
int PropertyValue::getUncheckedInt() const {
  assert(m_Type == btInt);
  return m_Value.m_Int;
}
bool PropertyValue::getUncheckedBool() const {
  assert(m_Type == btBool);
  return m_Value.m_Bool;
}
EventDirection PropertyValue::getUncheckedEventDirection() const {
  assert(m_Type == btEventDirection);
  return m_Value.m_EventDirection;
}
PortDirection PropertyValue::getUncheckedPortDirection() const {
  assert(m_Type == btPortDirection);
  return m_Value.m_PortDirection;
}
ParameterDirection PropertyValue::getUncheckedParameterDirection() const {
  assert(m_Type == btParameterDirection);
  return m_Value.m_ParameterDirection;
}
BooleanValue PropertyValue::getUncheckedBooleanValue() const {
  assert(m_Type == btBooleanValue);
  return m_Value.m_BooleanValue;
}

void PropertyValue::setUnchecked(int value) {
  assert(m_Type == btInt);
  m_Value.m_Int = value;
}
void PropertyValue::setUnchecked(bool value) {
  assert(m_Type == btBool);
  m_Value.m_Bool = value;
}
void PropertyValue::setUnchecked(EventDirection value) {
  assert(m_Type == btEventDirection);
  m_Value.m_EventDirection = value;
}
void PropertyValue::setUnchecked(PortDirection value) {
  assert(m_Type == btPortDirection);
  m_Value.m_PortDirection = value;
}
void PropertyValue::setUnchecked(ParameterDirection value) {
  assert(m_Type == btParameterDirection);
  m_Value.m_ParameterDirection = value;
}
void PropertyValue::setUnchecked(BooleanValue value) {
  assert(m_Type == btBooleanValue);
  m_Value.m_BooleanValue = value;
}
void PropertyValue::setUnchecked(const std::string& value) {
  assert(m_Type == btString);
  *m_Value.m_String = value;
}
void PropertyValue::setUnchecked(const char* value) {
  requireText(value);
  assert(m_Type == btString);
  *m_Value.m_String = value;
}

// --- comparison ---

bool PropertyValue::operator==(const PropertyValue& other) const {
  if (m_Type != other.m_Type) return false;
  switch (m_Type) {
    case btString:
      return getString() == other.getString();
    case btInt:
      return getInt() == other.getInt();
    case btBool:
      return getBool() == other.getBool();
    case btEventDirection:
      return getEventDirection() == other.getEventDirection();
    case btPortDirection:
      return getPortDirection() == other.getPortDirection();
    case btParameterDirection:
      return getParameterDirection() == other.getParameterDirection();
    case btBooleanValue:
      return getBooleanValue() == other.getBooleanValue();
    default:
      return true;
  }
}

bool PropertyValue::operator<(const PropertyValue& other) const {
  if (m_Type != other.m_Type) return m_Type < other.m_Type;
  switch (m_Type) {
    case btString:
      return getString() < other.getString();  // byte-wise, unsigned, shorter prefix first
    case btInt:
      return getInt() < other.getInt();
    case btBool:
      // The stored order puts true before false.
      return getBool() && !other.getBool();
    case btEventDirection:
      return getEventDirection() < other.getEventDirection();
    case btPortDirection:
      return getPortDirection() < other.getPortDirection();
    case btParameterDirection:
      return getParameterDirection() < other.getParameterDirection();
    case btBooleanValue:
      return getBooleanValue() < other.getBooleanValue();
    default:
      return false;
  }
}

// --- the value interface ---

om::PropertyValueImpl* PropertyValue::clone() const {
  return new PropertyValue(*this);
}

void PropertyValue::assign(const om::PropertyValueImpl& other) {
  if (&other == this) return;
  const auto* value = om::TryCast<PropertyValue>(&other);
  if (value == nullptr) throw om::OMException("PropertyValue::assign: assigning different class??");
  *this = *value;
}

bool PropertyValue::equals(const om::PropertyValueImpl& other) const {
  const auto* value = om::TryCast<PropertyValue>(&other);
  if (value == nullptr) throw om::OMException("PropertyValue::equals: different class??");
  return *this == *value;
}

bool PropertyValue::less(const om::PropertyValueImpl& other) const {
  const auto* value = om::TryCast<PropertyValue>(&other);
  if (value == nullptr) throw om::OMException("PropertyValue::less: different class??");
  return *this < *value;
}

bool PropertyValue::validate(const om::PropertyDefinition& def, std::string& errorMessage) const {
  if (def.getType() == static_cast<int>(m_Type)) return true;
  errorMessage = "Incorrect property type (" + PropertyTypeToString(m_Type) + " instead of " +
                 PropertyTypeToString(static_cast<PropertyType>(def.getType())) + ")";
  return false;
}

const PropertyValue* PropCast(const om::PropertyValueBase& value) {
  const auto* result = om::TryCast<PropertyValue>(&value.getImpl());
  if (result == nullptr) throw std::bad_cast();
  return result;
}

// The value is not const, so neither is its implementation.
PropertyValue* PropCastRef(om::PropertyValueBase& value) {
  return const_cast<PropertyValue*>(PropCast(value));
}

}  // namespace ozm
