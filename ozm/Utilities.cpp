// Port events and replies: their text forms, direction predicates and reply enumeration.
#include "ozm/Utilities.h"

#include <cassert>
#include <cstdint>
#include <stdexcept>
#include <tuple>

#include "ozm/Classification.h"
#include "ozm/Visit.g.h"

namespace ozm {

namespace {

const PortDeclaration* declarationOfPort(const EventInstance& instance) {
  return instance.hasPort() ? &instance.getPort().getDeclaration() : nullptr;
}

OID oidOf(const om::Object* object) {
  return object ? object->getOid() : NULL_OID;
}

// Replies of one return type, built either on the event's port or on its interface.
class ReplyMaker {
 public:
  ReplyMaker(const PortDeclaration* port, const InterfaceDeclaration* interface)
      : m_Port(port), m_Interface(interface) {}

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
  for (const EnumValueDeclaration* value : type.getValues()) {
    replies.push_back(maker.make(&type, value));
  }
}

// Counts in 64 bits so that a subrange ending at the largest int terminates.
void addIntReplies(const ReplyMaker& maker, const IntTypeDeclaration& type,
                   std::vector<PortReturn>& replies) {
  for (std::int64_t i = type.getMinValue(); i <= type.getMaxValue(); ++i) {
    replies.push_back(maker.make(&type, static_cast<int>(i)));
  }
}

// Types declared in another interface are named through it, so that equally named types of
// two interfaces stay apart in a trace.
std::string scopePrefix(const TypeDeclaration& type, const PortReturn& reply) {
  const om::Object* scope = type.tryGetParentOfType(InterfaceDeclaration::ClassName);
  if (scope == nullptr || scope->getClassName() != InterfaceDeclaration::ClassName) return "";
  if (*scope == reply.getInterface()) return "";
  return om::AsType<InterfaceDeclaration>(*scope).getName() + ".";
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

std::string PortEvent::event_str() const {
  return event ? event->getName() : "tau";
}

std::string PortEvent::str() const {
  return port ? port->getName() + "." + event_str() : event_str();
}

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

const TypeDeclaration* PortEvent::getReturnType() const {
  return IsVoid() ? nullptr : &event->getReturnType().getDeclaration();
}

bool PortEvent::IsTau() const {
  return event == nullptr || IsBuiltin(*event);
}

const InterfaceDeclaration& PortEvent::getInterface() const {
  return GetEvent().getParentOfTypeAndCast<InterfaceDeclaration>();
}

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
              if (!IsBool(type)) return;
              replies.push_back(maker.make(&type, true));
              replies.push_back(maker.make(&type, false));
            },
            [](const DataTypeDeclaration&) {},
        });
  return replies;
}

bool PortEvent::IsValidReturn(const std::string& text) const {
  for (const PortReturn& reply : PortReturns()) {
    if (reply.str() == text) return true;
  }
  return false;
}

bool PortEvent::operator<(const PortEvent& other) const {
  return std::make_tuple(oidOf(port), oidOf(event)) <
         std::make_tuple(oidOf(other.port), oidOf(other.event));
}

PortReturn::PortReturn(const PortDeclaration& port)
    : port(&port), interface(&port.getInterface().getDeclaration()) {}

PortReturn::PortReturn(const PortDeclaration& port, const EnumTypeDeclaration* type,
                       const EnumValueDeclaration* value)
    : port(&port), interface(&port.getInterface().getDeclaration()), type(type), eval(value) {}

PortReturn::PortReturn(const InterfaceDeclaration& i, const EnumTypeDeclaration* type,
                       const EnumValueDeclaration* value)
    : interface(&i), type(type), eval(value) {}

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
                            assert(eval != nullptr && "an enumeration reply carries its value");
                            return prefix + enumType.getName() + "_" + eval->getName();
                          },
                          [&](const IntTypeDeclaration&) { return prefix + std::to_string(ival); },
                          [&](const TypeDeclaration& plain) -> std::string {
                            if (IsBool(plain)) return prefix + (bval ? "true" : "false");
                            return "bummer";
                          },
                          [](const DataTypeDeclaration&) -> std::string { return "bummer"; },
                      });
}

std::string PortReturn::str() const {
  return port ? port->getName() + "." + value_str() : value_str();
}

const InterfaceDeclaration& PortReturn::getInterface() const {
  if (port != nullptr) return port->getInterface().getDeclaration();
  assert(interface != nullptr && "a reply without port carries its interface");
  return *interface;
}

}  // namespace ozm
