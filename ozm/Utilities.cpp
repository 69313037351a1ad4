// Port events and replies: their text forms, direction predicates and reply enumeration.
#include "ozm/Utilities.h"

#include <cassert>
#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <tuple>

#include "objectmodel/ParentOfClass.h"
#include "ozm/Classification.h"
#include "ozm/Visit.g.h"

namespace ozm {

namespace {

// Null when the instance names no port, which PortEvent reads as an interface's own event.
const PortDeclaration* declarationOfPort(const EventInstance& instance) {
  return instance.hasPort() ? &instance.getPort().getDeclaration() : nullptr;
}

// Lets operator< order events that lack a port or an event: a null pointer takes part as NULL_OID
// instead of being dereferenced.
OID oidOf(const om::Object* object) {
  return object ? object->getOid() : NULL_OID;
}

// Replies of one return type, built either on the event's port or on its interface.
class ReplyMaker {
 public:
  // The port wins when both are given. Callers pass the interface only when the port is null, so
  // it is not looked up where it would go unused; one of the two must be non-null, because the
  // make functions dereference it.
  ReplyMaker(const PortDeclaration* port, const InterfaceDeclaration* interface)
      : m_Port(port), m_Interface(interface) {}

  // The static types of both arguments select the PortReturn constructor: an enumeration value
  // pointer, a bool or an int. Passing an int with a plain TypeDeclaration would convert it to
  // bool, so the subrange class must be kept up to this call.
  template <typename Type, typename Value>
  PortReturn make(const Type* type, const Value& value) const {
    return m_Port ? PortReturn(*m_Port, type, value) : PortReturn(*m_Interface, type, value);
  }
  PortReturn makeVoid() const { return m_Port ? PortReturn(*m_Port) : PortReturn(*m_Interface); }

 private:
  const PortDeclaration* m_Port;
  const InterfaceDeclaration* m_Interface;
};

void addEnumReplies(const ReplyMaker& maker, const EnumTypeDeclaration& type,
                    std::vector<PortReturn>& replies) {
  // Grows by the number of values at once, keeping replies that are already in the list.
  replies.reserve(replies.size() + type.getValues().size());
  for (const EnumValueDeclaration* value : type.getValues()) {
    replies.push_back(maker.make(&type, value));
  }
}

// Counts in 64 bits so that a subrange ending at the largest int terminates.
void addIntReplies(const ReplyMaker& maker, const IntTypeDeclaration& type,
                   std::vector<PortReturn>& replies) {
  // Both bounds are included; a minimum above the maximum adds nothing.
  for (std::int64_t i = type.getMinValue(); i <= type.getMaxValue(); ++i) {
    replies.push_back(maker.make(&type, static_cast<int>(i)));
  }
}

// Types declared in another interface are named through it, so that equally named types of
// two interfaces stay apart in a trace.
std::string scopePrefix(const TypeDeclaration& type, const PortReturn& reply) {
  // A type declared outside any interface has no scope here and gets no prefix. For example, an
  // enumeration E of interface J, replied with value On on port p of interface I, reads "J.E_On"
  // from value_str and "p.J.E_On" from str.
  const auto* scope = om::tryGetParentOfClass<InterfaceDeclaration>(type);
  if (scope == nullptr || *scope == reply.getInterface()) return "";
  return scope->getName() + ".";
}

// The integer as std::to_string writes it, read back; none for any other text (a sign of plus,
// leading zeros, "-0", too many digits).
std::optional<std::int64_t> decimalValue(std::string_view text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use, so "12x" leaves stop before end. It
  // accepts "007" as 7, but writing 7 back gives "7", which differs from the text and is refused.
  // Empty text fails with an error code.
  if (error != std::errc() || stop != end || std::to_string(value) != text) return std::nullopt;
  return value;
}

}  // namespace

PortEvent::PortEvent(const EventInstance& instance)
    : port(declarationOfPort(instance)), event(&instance.getEvent().getDeclaration()) {}

PortEvent::PortEvent(const ActionExpression& action) : PortEvent(action.getEvent()) {}

const PortDeclaration& PortEvent::GetPort() const {
  if (port == nullptr) throw std::runtime_error("PortEvent has no port");
  return *port;
}

const EventDeclaration& PortEvent::GetEvent() const {
  if (event == nullptr) throw std::runtime_error("PortEvent has no event");
  return *event;
}

// Tests the pointer rather than IsTau, so a builtin event, which also counts as tau, still shows
// its declared name.
std::string PortEvent::event_str() const {
  return event ? event->getName() : "tau";
}

std::string PortEvent::str() const {
  return port ? port->getName() + "." + event_str() : event_str();
}

// Direction is seen from the model: an in event on a provided port and an out event on a required
// one both arrive from outside. An event without port counts as provided. The tau test comes first
// because it also guards the dereference of event.
bool PortEvent::IsInput() const {
  if (IsTau()) return false;
  const EventDirection direction = event->getDirection();
  return (direction == edirIn && IsProvided()) || (direction == edirOut && !IsProvided());
}

bool PortEvent::IsOutput() const {
  if (IsTau()) return false;
  const EventDirection direction = event->getDirection();
  return (direction == edirIn && !IsProvided()) || (direction == edirOut && IsProvided());
}

// IsVoid is true for tau as well, so event is non-null wherever its return type is read.
const TypeDeclaration* PortEvent::getReturnType() const {
  return IsVoid() ? nullptr : &event->getReturnType().getDeclaration();
}

bool PortEvent::IsTau() const {
  return event == nullptr || IsBuiltin(*event);
}

const InterfaceDeclaration& PortEvent::getInterface() const {
  return GetEvent().getParentOfTypeAndCast<InterfaceDeclaration>();
}

// A tau event gives an empty list, whereas a void event gives one reply without a type; callers
// can tell the two apart by the size.
std::vector<PortReturn> PortEvent::PortReturns() const {
  std::vector<PortReturn> replies;
  if (IsTau()) return replies;
  const ReplyMaker maker(port, port ? nullptr : &getInterface());
  if (!event->hasReturnType()) {
    replies.push_back(maker.makeVoid());
    return replies;
  }
  visit(event->getReturnType().getDeclaration(),
        Overloaded{
            [&](const EnumTypeDeclaration& enumType) { addEnumReplies(maker, enumType, replies); },
            [&](const IntTypeDeclaration& intType) { addIntReplies(maker, intType, replies); },
            [&](const TypeDeclaration& type) {
              // A plain type contributes replies only when it is the boolean; other plain types
              // leave the list empty.
              if (!IsBool(type)) return;
              replies.push_back(maker.make(&type, true));
              replies.push_back(maker.make(&type, false));
            },
            [](const DataTypeDeclaration&) {},
        });
  return replies;
}

// A subrange named "bool" also lists the two truth values, so it is left to the full listing.
const IntTypeDeclaration* PortEvent::getIntReturnType() const {
  const TypeDeclaration* type = getReturnType();
  if (type == nullptr || IsBool(*type)) return nullptr;
  return type->asIntTypeDeclaration();
}

std::optional<PortReturn> PortEvent::IntReturn(std::int64_t value) const {
  const IntTypeDeclaration* type = getIntReturnType();
  // The range test runs on the 64-bit value before the cast to int, so a number too wide for int
  // is refused rather than wrapped into the range.
  if (type == nullptr || value < type->getMinValue() || value > type->getMaxValue()) {
    return std::nullopt;
  }
  return ReplyMaker(port, port ? nullptr : &getInterface()).make(type, static_cast<int>(value));
}

std::optional<PortReturn> PortEvent::EnumReturn(const EnumValueDeclaration& value) const {
  const TypeDeclaration* type = getReturnType();
  const EnumTypeDeclaration* enumType = type ? type->asEnumTypeDeclaration() : nullptr;
  // Membership is decided by the identity of the parent, not by name, so a value of an equally
  // named enumeration elsewhere gives no reply.
  if (enumType == nullptr || value.getParentOid() != enumType->getOid()) return std::nullopt;
  return ReplyMaker(port, port ? nullptr : &getInterface()).make(enumType, &value);
}

std::optional<PortReturn> PortEvent::FindReturn(const std::string& text) const {
  const IntTypeDeclaration* type = getIntReturnType();
  // Void, enumeration and boolean replies are few, so they are listed and compared by their text.
  // A tau event lists none and finds nothing.
  if (type == nullptr) {
    for (const PortReturn& reply : PortReturns()) {
      if (reply.str() == text) return reply;
    }
    return std::nullopt;
  }
  // This reply serves only to tell scopePrefix which interface the event's reply belongs to. It is
  // missing when the subrange is empty, and then no text can match.
  const std::optional<PortReturn> lowest = IntReturn(type->getMinValue());
  if (!lowest) return std::nullopt;
  // Rebuilds what str and value_str put before the number, so all three must change together. With
  // port p, a type of another interface J and range 0 to 5, the lead is "p.J."; "p.J.3" leaves "3"
  // and is found, "p.J.9" is refused by IntReturn and "p.J.03" by decimalValue.
  const std::string lead = (port ? port->getName() + "." : "") + scopePrefix(*type, *lowest);
  if (!text.starts_with(lead)) return std::nullopt;
  const std::optional<std::int64_t> value =
      decimalValue(std::string_view(text).substr(lead.size()));
  return value ? IntReturn(*value) : std::nullopt;
}

bool PortEvent::IsValidReturn(const std::string& text) const {
  return FindReturn(text).has_value();
}

// Compares ports first, then events, by object identity number rather than by address, which could
// differ from run to run.
bool PortEvent::operator<(const PortEvent& other) const {
  return std::make_tuple(oidOf(port), oidOf(event)) <
         std::make_tuple(oidOf(other.port), oidOf(other.event));
}

// Leaves type null, which marks the reply as void.
PortReturn::PortReturn(const PortDeclaration& port)
    : port(&port), interface(&port.getInterface().getDeclaration()) {}

PortReturn::PortReturn(const PortDeclaration& port, const EnumTypeDeclaration* type,
                       const EnumValueDeclaration* value)
    : port(&port), interface(&port.getInterface().getDeclaration()), type(type), eval(value) {}

PortReturn::PortReturn(const InterfaceDeclaration& i, const EnumTypeDeclaration* type,
                       const EnumValueDeclaration* value)
    : interface(&i), type(type), eval(value) {}

// Here and in the other constructors, value fields that do not apply keep their defaults.
// operator== compares every one of them, so equal replies depend on that.
PortReturn::PortReturn(const PortDeclaration& port, const TypeDeclaration* type, const bool& value)
    : port(&port), interface(&port.getInterface().getDeclaration()), type(type), bval(value) {}

PortReturn::PortReturn(const InterfaceDeclaration& i, const TypeDeclaration* type,
                       const bool& value)
    : interface(&i), type(type), bval(value) {}

PortReturn::PortReturn(const PortDeclaration& port, const IntTypeDeclaration* type,
                       const int& value)
    : port(&port), interface(&port.getInterface().getDeclaration()), type(type), ival(value) {}

PortReturn::PortReturn(const InterfaceDeclaration& i, const IntTypeDeclaration* type,
                       const int& value)
    : interface(&i), type(type), ival(value) {}

std::string PortReturn::value_str() const {
  if (type == nullptr) return "return";
  const std::string prefix = scopePrefix(*type, *this);
  return visit(*type, Overloaded{
                          [&](const EnumTypeDeclaration& enumType) {
                            // A reply typed as an enumeration is dereferenced here without a
                            // fallback.
                            assert(eval != nullptr && "an enumeration reply carries its value");
                            return prefix + enumType.getName() + "_" + eval->getName();
                          },
                          [&](const IntTypeDeclaration&) { return prefix + std::to_string(ival); },
                          [&](const TypeDeclaration& plain) -> std::string {
                            if (IsBool(plain)) return prefix + (bval ? "true" : "false");
                            // Stands in for types that PortReturns gives no replies for.
                            return "bummer";
                          },
                          [](const DataTypeDeclaration&) -> std::string { return "bummer"; },
                      });
}

// FindReturn matches against this text, so its form is part of the lookup as well as of the trace.
std::string PortReturn::str() const {
  return port ? port->getName() + "." + value_str() : value_str();
}

const InterfaceDeclaration& PortReturn::getInterface() const {
  // The port's own interface takes precedence over the stored one.
  if (port != nullptr) return port->getInterface().getDeclaration();
  assert(interface != nullptr && "a reply without port carries its interface");
  return *interface;
}

}  // namespace ozm
