// Identities of what can be observed of a model: an event on a port and a reply value on a
// port. Their str() texts are the entries of named event traces.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ozm/AllClasses.g.h"

namespace ozm {

struct PortReturn;

/// An event on a port. Holds non-owning pointers into the loaded object model; a null port is
/// an interface's own event, a null event the silent step.
struct PortEvent {
  const PortDeclaration* port = nullptr;
  const EventDeclaration* event = nullptr;

  PortEvent() = default;
  explicit PortEvent(const PortDeclaration* port) : port(port) {}
  PortEvent(const PortDeclaration* port, const EventDeclaration* event)
      : port(port), event(event) {}
  /// Needs resolved event and port references.
  explicit PortEvent(const EventInstance& instance);
  explicit PortEvent(const ActionExpression& action);

  static PortEvent MakeTau() { return PortEvent(); }

  bool HasPort() const { return port != nullptr; }
  const PortDeclaration* TryGetPort() const { return port; }
  const EventDeclaration* TryGetEvent() const { return event; }
  const PortDeclaration& GetPort() const;
  const EventDeclaration& GetEvent() const;

  std::string event_str() const;
  std::string str() const;

  bool IsProvided() const { return port == nullptr || port->getDirection() == idirProvided; }
  bool IsRequired() const { return !IsProvided(); }
  bool IsInput() const;
  bool IsOutput() const;
  bool IsVoid() const { return IsTau() || !event->hasReturnType(); }
  bool IsValued() const { return !IsVoid(); }
  const TypeDeclaration* getReturnType() const;
  bool IsTau() const;
  bool IsCall() const { return !IsTau() && event->getDirection() == edirIn; }
  bool IsDecoupled() const { return !IsTau() && !IsCall(); }
  bool IsInternal() const { return port != nullptr && port->asInternalDeclaration() != nullptr; }
  /// The interface in which the event is declared.
  const InterfaceDeclaration& getInterface() const;
  /// Every reply value the event can have: enumeration values in order, true before false,
  /// integers ascending, or the one void reply.
  std::vector<PortReturn> PortReturns() const;
  /// The reply whose str() is `text`; an integer is read from the text and range-checked, so
  /// that a wide subrange is never listed.
  std::optional<PortReturn> FindReturn(const std::string& text) const;
  /// The reply that carries `value`, when the event returns an integer subrange holding it.
  std::optional<PortReturn> IntReturn(std::int64_t value) const;
  /// The reply that carries `value`, when the event returns the enumeration it belongs to.
  std::optional<PortReturn> EnumReturn(const EnumValueDeclaration& value) const;
  /// The integer subrange the event returns; null for any other return type.
  const IntTypeDeclaration* getIntReturnType() const;
  bool IsValidReturn(const std::string& text) const;

  bool operator==(const PortEvent& other) const {
    return port == other.port && event == other.event;
  }
  bool operator!=(const PortEvent& other) const { return !(*this == other); }
  /// Orders by declaration identity, so that sets of port events iterate in a stable order.
  bool operator<(const PortEvent& other) const;
};

/// A reply value on a port, or of an interface seen by itself when `port` is null.
struct PortReturn {
  const PortDeclaration* port = nullptr;
  /// Consulted only when `port` is null.
  const InterfaceDeclaration* interface = nullptr;
  /// Null for a void reply.
  const TypeDeclaration* type = nullptr;
  const EnumValueDeclaration* eval = nullptr;
  bool bval = false;
  std::int32_t ival = 0;

  PortReturn() = default;
  explicit PortReturn(const PortDeclaration& port);
  explicit PortReturn(const InterfaceDeclaration& i) : interface(&i) {}
  PortReturn(const PortDeclaration& port, const EnumTypeDeclaration* type,
             const EnumValueDeclaration* value);
  PortReturn(const InterfaceDeclaration& i, const EnumTypeDeclaration* type,
             const EnumValueDeclaration* value);
  PortReturn(const PortDeclaration& port, const TypeDeclaration* type, const bool& value);
  PortReturn(const InterfaceDeclaration& i, const TypeDeclaration* type, const bool& value);
  PortReturn(const PortDeclaration& port, const IntTypeDeclaration* type, const int& value);
  PortReturn(const InterfaceDeclaration& i, const IntTypeDeclaration* type, const int& value);

  std::string value_str() const;
  std::string str() const;
  const InterfaceDeclaration& getInterface() const;

  bool isVoid() const { return type == nullptr; }
  bool isValued() const { return !isVoid(); }
  /// A reply on a provided port, or of an interface, is given by the model: an output.
  bool IsOutput() const { return port == nullptr || port->getDirection() == idirProvided; }
  bool IsInput() const { return !IsOutput(); }

  /// `interface` takes no part: it only helps to print replies without a port.
  bool operator==(const PortReturn& other) const {
    return port == other.port && type == other.type && eval == other.eval && bval == other.bval &&
           ival == other.ival;
  }
  bool operator!=(const PortReturn& other) const { return !(*this == other); }
};

}  // namespace ozm
