// Well-formedness of replies: a reply answers a call on a provided port, the port is implied
// only where one provided port or the handler's trigger decides it, and its value matches the
// return type of an event that it can answer.
#include <vector>

#include "objectmodel/ParentOfClass.h"
#include "parser/TypeChecker.h"
#include "parser/WellformednessChecker.h"

namespace language {

namespace {

bool hasTriggerOfDirection(const ozm::OnEventStatement& handler, ozm::EventDirection direction) {
  for (const ozm::EventInstance* trigger : handler.getEvents()) {
    const ozm::EventDeclaration* event = trigger->getEvent().tryGetDeclaration();
    if (event != nullptr && event->getDirection() == direction) return true;
  }
  return false;
}

/// The ports whose calls a component's reply can answer.
std::vector<const ozm::PortDeclaration*> candidatePorts(const ozm::ReplyStatement& reply,
                                                        const ozm::ComponentDeclaration& comp) {
  if (const ozm::PortReference* port = reply.tryGetPort()) {
    if (const ozm::PortDeclaration* declaration = port->tryGetDeclaration()) return {declaration};
    return {};
  }
  const ozm::OnEventStatement* handler = om::tryGetParentOfClass<ozm::OnEventStatement>(reply);
  if (handler == nullptr || hasTriggerOfDirection(*handler, ozm::edirOut))
    return providedPorts(comp);
  std::vector<const ozm::PortDeclaration*> ports;
  for (const ozm::EventInstance* trigger : handler->getEvents()) {
    const ozm::EventDeclaration* event = trigger->getEvent().tryGetDeclaration();
    const ozm::PortReference* port = trigger->tryGetPort();
    if (event == nullptr || event->getDirection() != ozm::edirIn || port == nullptr) continue;
    if (const ozm::PortDeclaration* declaration = port->tryGetDeclaration())
      ports.push_back(declaration);
  }
  return ports;
}

}  // namespace

bool WellformednessChecker::checkReply(const ozm::BehaviourStatement& st) {
  const ozm::ReplyStatement* reply = st.asReplyStatement();
  if (reply == nullptr) return true;
  // A reply on the wrong port would only draw a second, misleading type error.
  if (!checkPortRulesOfReply(*reply)) return FALSE();
  return checkTypeRulesOfReply(*reply);
}

bool WellformednessChecker::checkPortRulesOfReply(const ozm::ReplyStatement& reply) {
  if (const ozm::PortReference* port = reply.tryGetPort()) {
    const ozm::PortDeclaration* declaration = port->tryGetDeclaration();
    if (declaration == nullptr || declaration->getDirection() != ozm::idirRequired) return true;
    error(getLocation(reply),
          errorPrefix() + "Reply not allowed on 'requires' Port: " + q(port->getName()));
    return FALSE();
  }
  const ozm::ComponentDeclaration* comp = om::tryGetParentOfClass<ozm::ComponentDeclaration>(reply);
  if (comp == nullptr || providedPorts(*comp).size() <= 1) return true;
  const ozm::OnEventStatement* handler = om::tryGetParentOfClass<ozm::OnEventStatement>(reply);
  if (handler == nullptr) {
    error(getLocation(reply), errorPrefix() +
                                  "Reply without port is not allowed outside the scope of an 'on' "
                                  "clause when multiple 'provides' ports are present");
    return FALSE();
  }
  if (hasTriggerOfDirection(*handler, ozm::edirOut)) {
    error(getLocation(reply), errorPrefix() +
                                  "Reply without port is not allowed for an 'out' event when "
                                  "multiple 'provides' ports are present");
    return FALSE();
  }
  return true;
}

bool WellformednessChecker::checkTypeRulesOfReply(const ozm::ReplyStatement& reply) {
  std::vector<const ozm::EventDeclaration*> events;
  if (const ozm::ComponentDeclaration* comp =
          om::tryGetParentOfClass<ozm::ComponentDeclaration>(reply)) {
    for (const ozm::PortDeclaration* port : candidatePorts(reply, *comp)) {
      const ozm::InterfaceDeclaration* intf = port->getInterface().tryGetDeclaration();
      if (intf == nullptr) continue;
      for (const ozm::EventDeclaration* event : intf->getEvents()) events.push_back(event);
    }
  } else if (const auto* owner = om::tryGetParentOfClass<ozm::InterfaceDeclaration>(reply)) {
    for (const ozm::EventDeclaration* event : owner->getEvents()) {
      events.push_back(event);
    }
  } else {
    return true;
  }
  const ozm::Expression* value = reply.tryGetExpression();
  if (value == nullptr) {
    for (const ozm::EventDeclaration* event : events) {
      if (event->getDirection() == ozm::edirIn && !event->hasReturnType()) return true;
    }
    error(getLocation(reply), errorPrefix() + "Void Reply type does not match any event type");
    return FALSE();
  }
  // The type checker's own findings about the value were reported by the type pass already.
  TypeChecker typeChecker(m_OM);
  bool correct = true;
  const ozm::TypeDeclaration* typ = typeChecker.tryGetAndCheckType(*value, correct);
  if (typ == nullptr) return true;
  for (const ozm::EventDeclaration* event : events) {
    const ozm::TypeReference* returnType = event->tryGetReturnType();
    const ozm::TypeDeclaration* declared = returnType ? returnType->tryGetDeclaration() : nullptr;
    if (declared != nullptr && isEqualType(*declared, *typ)) return true;
  }
  error(getLocation(reply),
        errorPrefix() + "Reply type does not match any event type: " + q(typ->getName()));
  return FALSE();
}

}  // namespace language
