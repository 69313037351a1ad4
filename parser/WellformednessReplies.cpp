// Well-formedness of replies: a reply answers a call on a provided port, the port is implied
// only where one provided port or the handler's trigger decides it, and its value matches the
// return type of an event that it can answer.
#include <memory>

#include "objectmodel/ParentOfClass.h"
#include "ozm/Lists.h"
#include "parser/StatementOrder.h"
#include "parser/TypeChecker.h"
#include "parser/WellformednessChecker.h"

namespace language {

namespace {

bool hasTriggerOfDirection(const ozm::OnEventStatement& handler, ozm::EventDirection direction) {
  for (const ozm::EventInstance* trigger : ozm::triggersOf(handler)) {
    const ozm::EventDeclaration* event = trigger->getEvent().tryGetDeclaration();
    if (event != nullptr && event->getDirection() == direction) return true;
  }
  return false;
}

/// Calls `visit(port)` for each port whose calls a component's reply can answer, until it
/// answers true; answers whether one did.
template <class Visit>
bool anyCandidatePort(const ozm::ReplyStatement& reply, const ReplySite& site, Visit visit) {
  // A component's reply: its site has the component.
  if (const ozm::PortReference* port = reply.tryGetPort()) {
    const ozm::PortDeclaration* declaration = port->tryGetDeclaration();
    return declaration != nullptr && visit(*declaration);
  }
  if (site.handler == nullptr || hasTriggerOfDirection(*site.handler, ozm::edirOut)) {
    for (const ozm::PortDeclaration* port : ozm::portsOf(*site.component)) {
      if (port->getDirection() == ozm::idirProvided && visit(*port)) return true;
    }
    return false;
  }
  for (const ozm::EventInstance* trigger : ozm::triggersOf(*site.handler)) {
    const ozm::EventDeclaration* event = trigger->getEvent().tryGetDeclaration();
    const ozm::PortReference* port = trigger->tryGetPort();
    if (event == nullptr || event->getDirection() != ozm::edirIn || port == nullptr) continue;
    const ozm::PortDeclaration* declaration = port->tryGetDeclaration();
    if (declaration != nullptr && visit(*declaration)) return true;
  }
  return false;
}

/// Whether `matches` holds for some event that the reply can answer: an event of a candidate
/// port's interface in a component, any event of the interface in an interface. A reply in
/// neither matches.
template <class Matches>
bool anyAnswerableEvent(const ozm::ReplyStatement& reply, const ReplySite& site, Matches matches) {
  auto anyOf = [&](const ozm::InterfaceDeclaration& intf) {
    for (const ozm::EventDeclaration* event : ozm::eventsOf(intf)) {
      if (matches(*event)) return true;
    }
    return false;
  };
  if (site.component == nullptr) return site.interface != nullptr && anyOf(*site.interface);
  return anyCandidatePort(reply, site, [&](const ozm::PortDeclaration& port) {
    const ozm::InterfaceDeclaration* intf = port.getInterface().tryGetDeclaration();
    return intf != nullptr && anyOf(*intf);
  });
}

}  // namespace

bool WellformednessChecker::checkReply(const ozm::BehaviourStatement& st) {
  const ozm::ReplyStatement* reply = st.asReplyStatement();
  if (reply == nullptr) return true;
  return checkReply(*reply, om::tryGetParentOfClass<ozm::OnEventStatement>(*reply));
}

bool WellformednessChecker::checkReplies(const StatementOrder& order) {
  bool ok = true;
  const ozm::OnEventStatement* none = nullptr;
  using K = ozm::BehaviourStatementKind;
  order.walkWith(
      none, [&](const ozm::BehaviourStatement& st, K kind, const ozm::OnEventStatement*& handler) {
        if (kind == K::OnEventStatement) {
          handler = st.asOnEventStatement();
        } else if (kind == K::ReplyStatement) {
          ok = checkReply(*st.asReplyStatement(), handler) && ok;
        }
        return ozm::Walk::Into;
      });
  return ok;
}

bool WellformednessChecker::checkReply(const ozm::ReplyStatement& reply,
                                       const ozm::OnEventStatement* handler) {
  const ReplySite site = siteOf(reply, handler);
  // A reply on the wrong port would only draw a second, misleading type error.
  if (!checkPortRulesOfReply(reply, site)) return FALSE();
  return checkTypeRulesOfReply(reply, site);
}

// Only a model's own behaviour lies below it, so the model under check is the one that holds
// the reply.
ReplySite WellformednessChecker::siteOf(const ozm::ReplyStatement& reply,
                                        const ozm::OnEventStatement* handler) const {
  if (m_Model != nullptr)
    return {m_Model->asComponentDeclaration(), m_Model->asInterfaceDeclaration(), handler};
  const auto* component = om::tryGetParentOfClass<ozm::ComponentDeclaration>(reply);
  return {component,
          component ? nullptr : om::tryGetParentOfClass<ozm::InterfaceDeclaration>(reply), handler};
}

bool WellformednessChecker::checkPortRulesOfReply(const ozm::ReplyStatement& reply,
                                                  const ReplySite& site) {
  if (const ozm::PortReference* port = reply.tryGetPort()) {
    const ozm::PortDeclaration* declaration = port->tryGetDeclaration();
    if (declaration == nullptr || declaration->getDirection() != ozm::idirRequired) return true;
    error(getLocation(reply),
          errorPrefix() + "Reply not allowed on 'requires' Port: " + q(port->getName()));
    return FALSE();
  }
  if (site.component == nullptr || !hasMultipleProvidedPorts(*site.component)) return true;
  if (site.handler == nullptr) {
    error(getLocation(reply), errorPrefix() +
                                  "Reply without port is not allowed outside the scope of an 'on' "
                                  "clause when multiple 'provides' ports are present");
    return FALSE();
  }
  if (hasTriggerOfDirection(*site.handler, ozm::edirOut)) {
    error(getLocation(reply), errorPrefix() +
                                  "Reply without port is not allowed for an 'out' event when "
                                  "multiple 'provides' ports are present");
    return FALSE();
  }
  return true;
}

bool WellformednessChecker::checkTypeRulesOfReply(const ozm::ReplyStatement& reply,
                                                  const ReplySite& site) {
  if (site.component == nullptr && site.interface == nullptr) return true;
  const ozm::Expression* value = reply.tryGetExpression();
  if (value == nullptr) {
    if (anyAnswerableEvent(reply, site, [](const ozm::EventDeclaration& event) {
          return event.getDirection() == ozm::edirIn && !event.hasReturnType();
        }))
      return true;
    error(getLocation(reply), errorPrefix() + "Void Reply type does not match any event type");
    return FALSE();
  }
  // The type checker's own findings about the value were reported by the type pass already.
  if (m_ValueTyper == nullptr) m_ValueTyper = std::make_unique<TypeChecker>(m_OM);
  bool correct = true;
  const ozm::TypeDeclaration* typ = m_ValueTyper->tryGetAndCheckType(*value, correct);
  if (typ == nullptr) return true;
  if (anyAnswerableEvent(reply, site, [typ](const ozm::EventDeclaration& event) {
        const ozm::TypeReference* returnType = event.tryGetReturnType();
        const ozm::TypeDeclaration* declared =
            returnType ? returnType->tryGetDeclaration() : nullptr;
        return declared != nullptr && isEqualType(*declared, *typ);
      }))
    return true;
  error(getLocation(reply),
        errorPrefix() + "Reply type does not match any event type: " + q(typ->getName()));
  return FALSE();
}

}  // namespace language
