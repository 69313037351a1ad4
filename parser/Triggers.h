// The events that can trigger a model: the one rule that both the triggers made as event
// instances and the well-formedness checks' trigger keys follow.
#pragma once

#include "ozm/AllClasses.g.h"
#include "ozm/Lists.h"

namespace language {

/// Whether an event of the port's interface triggers the component through that port.
inline bool triggersThroughPort(ozm::PortDirection port, ozm::EventDirection event) {
  return (port == ozm::idirProvided && event == ozm::edirIn) ||
         (port == ozm::idirRequired && event == ozm::edirOut);
}

/// Calls `visit(event, port)` for each event that can trigger the model, in declaration order;
/// `port` is null for an interface's own in-events. Other kinds of model have no triggers.
template <class Visit>
void forEachTrigger(const ozm::ModelDeclaration& model, Visit visit) {
  auto throughPort = [&](const ozm::PortDeclaration& port, ozm::PortDirection direction) {
    for (const ozm::EventDeclaration* event : ozm::eventsOf(port.getInterface().getDeclaration())) {
      if (triggersThroughPort(direction, event->getDirection())) visit(*event, &port);
    }
  };
  if (const ozm::InterfaceDeclaration* intf = model.asInterfaceDeclaration()) {
    for (const ozm::EventDeclaration* event : ozm::eventsOf(*intf)) {
      if (event->getDirection() == ozm::edirIn) visit(*event, nullptr);
    }
  } else if (const ozm::ComponentDeclaration* component = model.asComponentDeclaration()) {
    for (const ozm::PortDeclaration* port : ozm::portsOf(*component)) {
      throughPort(*port, port->getDirection());
    }
    const ozm::Behaviour* behaviour = component->tryGetBehaviour();
    if (behaviour == nullptr) return;
    // An internal port answers the behaviour through its out-events (the "ack" of an
    // asynchronous port), whatever direction it is declared with. A port of any interface but
    // "ozm.async" is refused by the parser and left unbound.
    for (const ozm::InternalDeclaration* internal : behaviour->getInternals()) {
      if (internal->getInterface().hasDeclaration()) throughPort(*internal, ozm::idirRequired);
    }
  }
}

}  // namespace language
