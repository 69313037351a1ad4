// Run-time values of the modelling language while a behaviour is interpreted: integers of a
// subrange, booleans and enumeration values. Values are immutable; holders keep clones.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ozm/AllClasses.g.h"
#include "ozm/PropertyValue.h"
#include "ozm/Utilities.h"

class StateVariableValue {
 public:
  virtual ~StateVariableValue();
  /// The same object is always equal; otherwise both must be of one kind (std::bad_cast).
  virtual bool operator==(const StateVariableValue& other) const = 0;
  virtual bool operator!=(const StateVariableValue& other) const;
  virtual std::unique_ptr<StateVariableValue> clone() const = 0;
  /// The text shown for a variable in a diagram.
  virtual std::string str() const = 0;
  /// The text that stands for the value in a named event trace.
  virtual std::string netName() const = 0;
  /// Tells two values of one kind apart exactly when their texts differ, without writing them.
  virtual std::uint64_t word() const = 0;
  virtual bool isTypeMatch(const ozm::TypeDeclaration* type) const = 0;

 protected:
  StateVariableValue() = default;
  StateVariableValue(const StateVariableValue&) = default;
  StateVariableValue& operator=(const StateVariableValue&) = delete;
};

using UniqueValue = std::unique_ptr<StateVariableValue>;

class IntStateVariableValue : public StateVariableValue {
 public:
  explicit IntStateVariableValue(int value) : iv(value) {}
  /// Throws std::bad_cast for a value of another kind.
  explicit IntStateVariableValue(const StateVariableValue& other);
  IntStateVariableValue(const IntStateVariableValue& other) = default;

  using StateVariableValue::operator==;
  using StateVariableValue::operator!=;
  bool operator==(const StateVariableValue& other) const override;
  std::unique_ptr<StateVariableValue> clone() const override;
  std::string str() const override;
  std::string netName() const override;
  std::uint64_t word() const override;
  bool isTypeMatch(const ozm::TypeDeclaration* type) const override;

  virtual bool operator==(const IntStateVariableValue& other) const;
  virtual bool operator!=(const IntStateVariableValue& other) const;
  virtual bool operator<(const IntStateVariableValue& other) const;
  virtual bool operator>(const IntStateVariableValue& other) const;
  virtual bool operator<=(const IntStateVariableValue& other) const;
  virtual bool operator>=(const IntStateVariableValue& other) const;
  /// 32-bit two's complement: results wrap around; only assignments check ranges.
  virtual IntStateVariableValue operator+(const IntStateVariableValue& other) const;
  virtual IntStateVariableValue operator-(const IntStateVariableValue& other) const;

  std::int32_t getValue() const { return iv; }

  const std::int32_t iv;
};

class BoolStateVariableValue : public StateVariableValue {
 public:
  BoolStateVariableValue() : bv(ozm::boolFalse) {}
  explicit BoolStateVariableValue(bool value) : bv(value ? ozm::boolTrue : ozm::boolFalse) {}
  explicit BoolStateVariableValue(const ozm::BooleanValue& value) : bv(value) {}
  BoolStateVariableValue(const BoolStateVariableValue& other) = default;

  using StateVariableValue::operator==;
  using StateVariableValue::operator!=;
  bool operator==(const StateVariableValue& other) const override;
  std::unique_ptr<StateVariableValue> clone() const override;
  std::string str() const override;
  std::string netName() const override;
  std::uint64_t word() const override;
  bool isTypeMatch(const ozm::TypeDeclaration* type) const override;

  /// Comparing with boolUnknown on either side (other than with itself) throws.
  virtual bool operator==(const BoolStateVariableValue& other) const;
  virtual bool operator!=(const BoolStateVariableValue& other) const;

  /// boolUnknown reads as false.
  bool getValue() const { return bv == ozm::boolTrue; }

  const ozm::BooleanValue bv;
};

class EnumStateVariableValue : public StateVariableValue {
 public:
  explicit EnumStateVariableValue(const ozm::EnumValueDeclaration& value) : ev(value) {}
  EnumStateVariableValue(const EnumStateVariableValue& other) = default;

  using StateVariableValue::operator==;
  using StateVariableValue::operator!=;
  bool operator==(const StateVariableValue& other) const override;
  std::unique_ptr<StateVariableValue> clone() const override;
  std::string str() const override;
  std::string netName() const override;
  std::uint64_t word() const override;
  bool isTypeMatch(const ozm::TypeDeclaration* type) const override;

  /// Both throw "Incompatible enum types in assignment" across enum types.
  virtual bool operator==(const EnumStateVariableValue& other) const;
  virtual bool operator!=(const EnumStateVariableValue& other) const;

  /// True when both values belong to one enum type; never false, throws otherwise.
  bool typeMatch(const EnumStateVariableValue& other) const;
  const ozm::EnumValueDeclaration& getValue() const { return ev; }

  const ozm::EnumValueDeclaration& ev;
};

/// The value a reply carries; null for a reply without value or of a type without value kind.
std::unique_ptr<StateVariableValue> CreateStateVariableValue(const ozm::PortReturn& reply);
