// Property values of the metamodel and the text forms of its value enumerations.
#include "ozm/PropertyValue.h"

#include <cassert>
#include <type_traits>
#include <typeinfo>

#include "objectmodel/AsIs.h"
#include "objectmodel/OMException.h"

namespace ozm {

namespace {

// Holds one property value in a union beside a type code that says which member is live, and
// converts enumerations to and from text by using the enumerator as an index into a text table.
// Construction starts from btUnknown; assignment goes through makeType, which releases the old
// value and creates a zero one whenever the type changes, before the new content is written. Only
// a text owns memory, so releasing and copying treat btString apart. The virtual assign, equals
// and less first test the other value's class, then use the plain operators.
template <class Enum, size_t N>
std::string enumToString(Enum value, const char* const (&names)[N], const char* failure) {
  const int index = static_cast<int>(value);
  // N is the length of the table: with three texts, 0 to 2 pass, while -1 and 3 throw instead of
  // reading outside the array.
  if (index < 0 || index >= static_cast<int>(N)) throw om::OMException(failure);
  return names[index];
}

// Texts are tested in enumerator order, the text of value 0 first.
template <class Enum, size_t N>
Enum stringToEnum(const std::string& text, const char* const (&names)[N], const char* failure) {
  for (size_t i = 0; i < N; ++i) {
    // The match is exact and its index becomes the enumerator, so a text found at names[2] gives
    // value 2. Both directions need enumerators numbered from 0 without gaps, in table order.
    if (text == names[i]) return static_cast<Enum>(i);
  }
  throw om::OMException(failure);
}

// The type code conversions index this table up to PROPERTY_TYPE_COUNT, so a type added without
// its text must stop the build.
static_assert(sizeof PropertyTypeTexts / sizeof *PropertyTypeTexts == PROPERTY_TYPE_COUNT);

// A text lives behind the union's pointer; every other type is held in the union itself.
template <class Slot>
auto& held(Slot& slot) {
  if constexpr (std::is_pointer_v<Slot>) {
    return *slot;
  } else {
    return slot;
  }
}

// A text starts as an empty string on the heap, owned through the union's pointer; the other types
// are value-initialized, so an enumeration starts at its value 0.
template <class T>
PropertySlot<T> zeroValue() {
  if constexpr (std::is_pointer_v<PropertySlot<T>>) {
    return new std::string();
  } else {
    return T{};
  }
}

// For two booleans the non-template overload below wins over this one; integers and enumerations
// match this template more closely and stay here.
template <class T>
bool lessValue(const T& left, const T& right) {
  return left < right;
}

// The stored order puts true before false.
bool lessValue(bool left, bool right) {
  // Only the pair true, false answers true; equal booleans are not less than each other, as a
  // strict order requires.
  return left && !right;
}

// Called before the type or text is touched, so a null pointer throws and leaves the value as it
// was.
const char* requireText(const char* value) {
  if (value == nullptr) throw om::OMException("Incorrect property type");
  return value;
}

}  // namespace

// The failure text names the enumeration's to-text function in both directions.
#define OZM_DEFINE_ENUM_TEXTS(Enum)                                                    \
  std::string Enum##2String(Enum value) {                                              \
    return enumToString(value, Enum##Texts, #Enum "2String: Unknown enum value");      \
  }                                                                                    \
  Enum String2##Enum(const std::string& text) {                                        \
    return stringToEnum<Enum>(text, Enum##Texts, #Enum "2String: Unknown enum value"); \
  }
OZM_VALUE_ENUMS(OZM_DEFINE_ENUM_TEXTS)
#undef OZM_DEFINE_ENUM_TEXTS

std::string PropertyTypeToString(PropertyType type) {
  // A code out of range gets the text of btUnknown rather than an exception, so validate can still
  // word its message.
  const int index = static_cast<int>(type);
  if (index < 0 || index >= PROPERTY_TYPE_COUNT) return PropertyTypeTexts[btUnknown];
  return PropertyTypeTexts[index];
}

PropertyType StringToPropertyType(const std::string& text) {
  // Entry 0 is not searched; a text that matches only that entry ends in btUnknown like one that
  // matches nothing.
  for (int i = 1; i < PROPERTY_TYPE_COUNT; ++i) {
    if (text == PropertyTypeTexts[i]) return static_cast<PropertyType>(i);
  }
  return btUnknown;
}

// --- building blocks ---

void PropertyValue::deleteValue() {
  // Only a text has memory to free. Clearing the pointer and the type code keeps a later call,
  // such as the destructor's, from freeing it again.
  if (m_Type == btString) {
    delete m_Value.m_String;
    m_Value.m_String = nullptr;
  }
  m_Type = btUnknown;
}

// Runs only after deleteValue, since it overwrites the union without freeing what it held.
void PropertyValue::createValue(PropertyType type) {
  switch (type) {
#define OZM_CREATE_VALUE(Suffix, Type)      \
  case bt##Suffix:                          \
    m_Value.m_##Suffix = zeroValue<Type>(); \
    break;
    OZM_PROPERTY_TYPES(OZM_CREATE_VALUE)  // a failed text allocation leaves btUnknown
#undef OZM_CREATE_VALUE
    default:
      return;  // btUnknown and foreign codes hold nothing
  }
  // Set last, so that the code never names a member that was not created.
  m_Type = type;
}

void PropertyValue::makeType(PropertyType type) {
  // With the type unchanged the member stays alive, so a text assigned from a reference to itself
  // is still there to be read. Otherwise the old value is gone and the caller writes over a zero
  // one.
  if (type == m_Type) return;
  deleteValue();
  createValue(type);
}

void PropertyValue::makeTypeAndSet(PropertyType type, const ValueType& value) {
  makeType(type);
  // Copying the union whole would leave two values owning one string and both deleting it, so a
  // text is copied by content.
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
// The default constructor has to run first, because makeType reads m_Type to decide what to
// release. It also completes the object, so the destructor runs if the body throws.
PropertyValue::PropertyValue(const PropertyType& type) : PropertyValue() {
  makeType(type);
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
PropertyValue& PropertyValue::operator=(const char* value) {
  requireText(value);
  makeType(btString);
  *m_Value.m_String = value;
  return *this;
}

// --- typed members ---

// Reading another member of the union would reinterpret it (a text read from an integer
// dereferences that integer), so the type is asserted even unchecked.
#define OZM_DEFINE_TYPED_MEMBERS(Suffix, Type)                              \
  PropertyValue::PropertyValue(PropertyArg<Type> value) : PropertyValue() { \
    *this = value;                                                          \
  }                                                                         \
  PropertyValue& PropertyValue::operator=(PropertyArg<Type> value) {        \
    makeType(bt##Suffix);                                                   \
    held(m_Value.m_##Suffix) = value;                                       \
    return *this;                                                           \
  }                                                                         \
  PropertyArg<Type> PropertyValue::get##Suffix() const {                    \
    requireType(bt##Suffix);                                                \
    return held(m_Value.m_##Suffix);                                        \
  }                                                                         \
  PropertyArg<Type> PropertyValue::getUnchecked##Suffix() const {           \
    assert(m_Type == bt##Suffix);                                           \
    return held(m_Value.m_##Suffix);                                        \
  }                                                                         \
  void PropertyValue::setUnchecked(PropertyArg<Type> value) {               \
    assert(m_Type == bt##Suffix);                                           \
    held(m_Value.m_##Suffix) = value;                                       \
  }
// Assignment changes the type to fit its argument, while setUnchecked needs it to fit already.
// Under NDEBUG the asserts vanish, and the unchecked members then rest on the caller's knowledge
// alone.
OZM_PROPERTY_TYPES(OZM_DEFINE_TYPED_MEMBERS)
#undef OZM_DEFINE_TYPED_MEMBERS

void PropertyValue::setUnchecked(const char* value) {
  requireText(value);
  assert(m_Type == btString);
  *m_Value.m_String = value;
}

// --- comparison ---

bool PropertyValue::operator==(const PropertyValue& other) const {
  // Settled before a member is read, so the checked getters below cannot throw. Two btUnknown
  // values are equal.
  if (m_Type != other.m_Type) return false;
  switch (m_Type) {
#define OZM_EQUAL_VALUES(Suffix, Type) \
  case bt##Suffix:                     \
    return get##Suffix() == other.get##Suffix();
    OZM_PROPERTY_TYPES(OZM_EQUAL_VALUES)
#undef OZM_EQUAL_VALUES
    default:
      return true;
  }
}

// Texts compare byte-wise, unsigned, the shorter prefix first.
bool PropertyValue::operator<(const PropertyValue& other) const {
  // Values of different types are ordered by type code alone, whatever they hold; two btUnknown
  // values are not less than each other.
  if (m_Type != other.m_Type) return m_Type < other.m_Type;
  switch (m_Type) {
#define OZM_LESS_VALUES(Suffix, Type) \
  case bt##Suffix:                    \
    return lessValue(get##Suffix(), other.get##Suffix());
    OZM_PROPERTY_TYPES(OZM_LESS_VALUES)
#undef OZM_LESS_VALUES
    default:
      return false;
  }
}

// --- the value interface ---

om::PropertyValueImpl* PropertyValue::clone() const {
  // A text is duplicated, so the clone and this value can change independently.
  return new PropertyValue(*this);
}

void PropertyValue::assign(const om::PropertyValueImpl& other) {
  if (&other == this) return;
  const auto* value = om::TryCast<PropertyValue>(&other);
  // Thrown before the assignment, so a foreign class leaves this value unchanged.
  if (value == nullptr) throw om::OMException("PropertyValue::assign: assigning different class??");
  *this = *value;
}

// Another property type answers false; only another implementation class throws.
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
  // Only the type codes are compared, not the value's range; errorMessage is left alone on
  // success.
  if (def.getType() == static_cast<int>(m_Type)) return true;
  errorMessage = "Incorrect property type (" + PropertyTypeToString(m_Type) + " instead of " +
                 PropertyTypeToString(static_cast<PropertyType>(def.getType())) + ")";
  return false;
}

const PropertyValue* PropCast(const om::PropertyValueBase& value) {
  const auto* result = om::TryCast<PropertyValue>(&value.getImpl());
  // The result is never null, which lets storeProperty dereference it at once.
  if (result == nullptr) throw std::bad_cast();
  return result;
}

// Through the mutable handle, so that a value shared with copies is this handle's alone first.
PropertyValue* PropCastRef(om::PropertyValueBase& value) {
  auto* result = om::TryCast<PropertyValue>(&value.getImpl());
  if (result == nullptr) throw std::bad_cast();
  return result;
}

}  // namespace ozm
