// Comparison, arithmetic, text forms and type matching of the three value kinds.
#include "interpreter/StateVariableValue.h"

#include <stdexcept>
#include <typeinfo>

#include "objectmodel/AsIs.h"
#include "ozm/Classification.h"
#include "ozm/ValueText.h"
#include "ozm/Visit.g.h"

namespace {

// Comparison through the base passes here: each kind's operator== on the base calls equalAsKind,
// which tests for the same object, converts the other side and then uses the kind's own
// comparison. Values of different kinds therefore raise an exception instead of comparing unequal,
// so callers must compare only values of one kind.
template <class Kind>
const Kind& downcast(const StateVariableValue& value) {
  return dynamic_cast<const Kind&>(value);  // throws std::bad_cast for another kind
}

/// Equality across the base: the same object, or another value of the same kind.
template <class Kind>
bool equalAsKind(const Kind& value, const StateVariableValue& other) {
  // Both operands have the static type Kind, so overload resolution picks the kind's own
  // operator==. With a base reference on the right the virtual overload would be called again and
  // recurse without end.
  return &other == &value || value == downcast<Kind>(other);
}

// Searches upwards from the value for its enum type. The result refers to the model's own object,
// which lets isTypeMatch compare types by address.
const ozm::EnumTypeDeclaration& enumTypeOf(const ozm::EnumValueDeclaration& value) {
  const om::Object* type = value.tryGetParentOfType(ozm::EnumTypeDeclaration::ClassName);
  if (type == nullptr) throw std::runtime_error("Enumeration value outside an enum type");
  return om::AsType<ozm::EnumTypeDeclaration>(*type);
}

}  // namespace

StateVariableValue::~StateVariableValue() = default;

// Negates the virtual operator==, so it throws in the same cases.
bool StateVariableValue::operator!=(const StateVariableValue& other) const {
  return !(*this == other);
}

// Integer values.

IntStateVariableValue::IntStateVariableValue(const StateVariableValue& other)
    : iv(downcast<IntStateVariableValue>(other).iv) {}

bool IntStateVariableValue::operator==(const StateVariableValue& other) const {
  return equalAsKind(*this, other);
}

std::unique_ptr<StateVariableValue> IntStateVariableValue::clone() const {
  return std::make_unique<IntStateVariableValue>(*this);
}

std::string IntStateVariableValue::str() const {
  return ozm::Int2String(iv);
}

std::string IntStateVariableValue::netName() const {
  return str();
}

// Going through the unsigned 32-bit type keeps the upper half zero: -1 becomes 4294967295 and not
// a word of 64 set bits.
std::uint64_t IntStateVariableValue::word() const {
  return static_cast<std::uint32_t>(iv);
}

// Both bounds are inclusive: in a subrange 0 to 3 the value 3 matches and 4 does not. A
// std::exception raised while the bounds are read counts as no match, so the caller gets one kind
// of answer.
bool IntStateVariableValue::isTypeMatch(const ozm::TypeDeclaration* type) const {
  if (type == nullptr) return false;
  const auto* intType = om::TryCast<ozm::IntTypeDeclaration>(type);
  if (intType == nullptr) return false;
  try {
    return intType->getMinValue() <= iv && iv <= intType->getMaxValue();
  } catch (const std::exception&) {
    return false;
  }
}

bool IntStateVariableValue::operator==(const IntStateVariableValue& other) const {
  return &other == this || iv == other.iv;
}
bool IntStateVariableValue::operator!=(const IntStateVariableValue& other) const {
  return !(*this == other);
}
bool IntStateVariableValue::operator<(const IntStateVariableValue& other) const {
  return iv < other.iv;
}
bool IntStateVariableValue::operator>(const IntStateVariableValue& other) const {
  return iv > other.iv;
}
bool IntStateVariableValue::operator<=(const IntStateVariableValue& other) const {
  return !(*this > other);
}
bool IntStateVariableValue::operator>=(const IntStateVariableValue& other) const {
  return !(*this < other);
}

// Unsigned arithmetic gives the wrap-around without signed-overflow undefined behaviour.
IntStateVariableValue IntStateVariableValue::operator+(const IntStateVariableValue& other) const {
  // The conversion back to signed is modulo 2^32: 2147483647 + 1 is 2147483648 unsigned and
  // returns as -2147483648.
  return IntStateVariableValue(static_cast<std::int32_t>(static_cast<std::uint32_t>(iv) +
                                                         static_cast<std::uint32_t>(other.iv)));
}
IntStateVariableValue IntStateVariableValue::operator-(const IntStateVariableValue& other) const {
  // 0 - 1 is 4294967295 unsigned and returns as -1.
  return IntStateVariableValue(static_cast<std::int32_t>(static_cast<std::uint32_t>(iv) -
                                                         static_cast<std::uint32_t>(other.iv)));
}

// Boolean values.

bool BoolStateVariableValue::operator==(const StateVariableValue& other) const {
  return equalAsKind(*this, other);
}

std::unique_ptr<StateVariableValue> BoolStateVariableValue::clone() const {
  return std::make_unique<BoolStateVariableValue>(*this);
}

// Unlike the comparison, this accepts boolUnknown, so such a value can still be shown.
std::string BoolStateVariableValue::str() const {
  if (bv == ozm::boolTrue) return "true";
  if (bv == ozm::boolFalse) return "false";
  return "unknown";
}

std::string BoolStateVariableValue::netName() const {
  return str();
}

// Does not throw for boolUnknown, so a key can be built from a value that could not be compared.
std::uint64_t BoolStateVariableValue::word() const {
  return static_cast<std::uint64_t>(bv);
}

// Only the type is looked at, so boolUnknown matches a boolean type as well.
bool BoolStateVariableValue::isTypeMatch(const ozm::TypeDeclaration* type) const {
  return type != nullptr && ozm::IsBool(*type);
}

// The identity test has to come first: an unknown value equals itself, but comparing it with its
// own clone throws.
bool BoolStateVariableValue::operator==(const BoolStateVariableValue& other) const {
  if (&other == this) return true;
  if (bv == ozm::boolUnknown || other.bv == ozm::boolUnknown) {
    throw std::runtime_error("Invalid use of BooleanValue boolUnknown");
  }
  return bv == other.bv;
}
bool BoolStateVariableValue::operator!=(const BoolStateVariableValue& other) const {
  return !(*this == other);
}

// Enumeration values.

bool EnumStateVariableValue::operator==(const StateVariableValue& other) const {
  return equalAsKind(*this, other);
}

std::unique_ptr<StateVariableValue> EnumStateVariableValue::clone() const {
  return std::make_unique<EnumStateVariableValue>(*this);
}

// For a value Red of an enum type Color this gives "Color.Red", while netName gives "Color_Red".
// Both throw when the value lies outside an enum type.
std::string EnumStateVariableValue::str() const {
  return enumTypeOf(ev).getName() + "." + ev.getName();
}

std::string EnumStateVariableValue::netName() const {
  return enumTypeOf(ev).getName() + "_" + ev.getName();
}

// The values of one enumeration have distinct names, so the declaration itself is the text.
std::uint64_t EnumStateVariableValue::word() const {
  // An address tells declarations apart only within this process and while the model lives, so the
  // word must not be stored for another run.
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&ev));
}

// The type must be the very object that encloses the value; another enum with the same value names
// does not match.
bool EnumStateVariableValue::isTypeMatch(const ozm::TypeDeclaration* type) const {
  return type != nullptr && type == &enumTypeOf(ev);
}

// typeMatch is called for its exception; its result is true whenever it returns.
bool EnumStateVariableValue::operator==(const EnumStateVariableValue& other) const {
  typeMatch(other);
  return ev == other.ev;
}
bool EnumStateVariableValue::operator!=(const EnumStateVariableValue& other) const {
  typeMatch(other);
  return ev != other.ev;
}

// The same object is accepted before its parent is read. Otherwise the direct parents are
// compared, while enumTypeOf searches upwards by type.
bool EnumStateVariableValue::typeMatch(const EnumStateVariableValue& other) const {
  if (&other == this) return true;
  const auto& mine = om::AsType<ozm::EnumTypeDeclaration>(ev.getParent());
  const auto& theirs = om::AsType<ozm::EnumTypeDeclaration>(other.ev.getParent());
  if (mine == theirs) return true;
  throw std::runtime_error("Incompatible enum types in assignment");
}

// A null result means that there is no value to hold, so callers must test for it before use.
std::unique_ptr<StateVariableValue> CreateStateVariableValue(const ozm::PortReturn& reply) {
  if (reply.type == nullptr) return nullptr;
  using Value = std::unique_ptr<StateVariableValue>;
  return ozm::visit(*reply.type,
                    ozm::Overloaded{
                        [&reply](const ozm::EnumTypeDeclaration&) -> Value {
                          // An enum reply may come without a value declaration; it then counts as
                          // a reply without value.
                          if (reply.eval == nullptr) return nullptr;
                          return std::make_unique<EnumStateVariableValue>(*reply.eval);
                        },
                        [&reply](const ozm::IntTypeDeclaration&) -> Value {
                          // The number is not compared with the bounds of the type here;
                          // isTypeMatch does that.
                          return std::make_unique<IntStateVariableValue>(reply.ival);
                        },
                        [&reply](const ozm::TypeDeclaration& plain) -> Value {
                          // This overload takes the types that no more specific one covers, and of
                          // these only the boolean type has a value kind.
                          if (!ozm::IsBool(plain)) return nullptr;
                          return std::make_unique<BoolStateVariableValue>(reply.bval);
                        },
                        [](const ozm::DataTypeDeclaration&) -> Value { return nullptr; },
                    });
}
