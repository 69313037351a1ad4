// Event and reply sets of models and ports. Ports whose interface is unresolved contribute
// nothing, so the sets can be asked of a model that failed to resolve.
#include "ozm/EventSets.h"

#include <functional>
#include <set>
#include <stdexcept>

#include "ozm/Lists.h"

namespace ozm {

namespace {

using EventFilter = std::function<bool(const EventDeclaration&)>;

// The single place that decides whether a port can contribute: null means that the port is
// skipped, and callers must test for it.
const InterfaceDeclaration* resolvedInterface(const PortDeclaration& port) {
  const InterfaceReference& reference = port.getInterface();
  return reference.hasDeclaration() ? &reference.getDeclaration() : nullptr;
}

// The built-in in-events the parser adds on first use; they are no part of the model's own
// vocabulary.
bool isAddedBuiltin(const EventDeclaration& e) {
  // Narrower than IsBuiltin: "illegal" is not held back here.
  return e.getName() == "optional" || e.getName() == "inevitable";
}

// Both in-events and out-events pass; an event whose direction is unknown does not.
bool isKnownOwnEvent(const EventDeclaration& e) {
  return e.getDirection() != edirUnknown && !isAddedBuiltin(e);
}

// The direction is captured by value because the filter outlives this call.
EventFilter ownEventOf(EventDirection direction) {
  return [direction](const EventDeclaration& e) {
    return e.getDirection() == direction && !isAddedBuiltin(e);
  };
}

// Directions are declared from the side of the providing component. A provided port takes in the
// in-events of its interface, while a required port takes in the out-events that the other side
// sends. Any other port direction gives edirUnknown, which matches neither in-events nor
// out-events.
EventDirection inputDirection(const PortDeclaration& port) {
  switch (port.getDirection()) {
    case idirProvided:
      return edirIn;
    case idirRequired:
      return edirOut;
    default:
      return edirUnknown;
  }
}

// The mirror image of inputDirection; a change to one mapping needs the matching change in the
// other.
EventDirection outputDirection(const PortDeclaration& port) {
  switch (port.getDirection()) {
    case idirProvided:
      return edirOut;
    case idirRequired:
      return edirIn;
    default:
      return edirUnknown;
  }
}

// Appends in declaration order without clearing result. The port is null when the events are those
// of an interface on its own.
void appendEvents(const PortDeclaration* port, const InterfaceDeclaration& interface,
                  const EventFilter& keep, std::vector<PortEvent>& result) {
  for (const EventDeclaration* event : eventsOf(interface)) {
    if (keep(*event)) result.emplace_back(port, event);
  }
}

std::vector<PortEvent> portEvents(const PortDeclaration& port, const EventFilter& keep) {
  std::vector<PortEvent> result;
  if (const InterfaceDeclaration* interface = resolvedInterface(port)) {
    appendEvents(&port, *interface, keep, result);
  }
  return result;
}

// Concatenates the events of each port in port order.
template <typename PortView, typename EventsOfPort>
std::vector<PortEvent> eventsOfPorts(const PortView& ports, const EventsOfPort& of) {
  // Nothing is merged: two ports with the same interface each contribute their events, told apart
  // by the port in the pair.
  std::vector<PortEvent> result;
  for (const auto* port : ports) {
    const std::vector<PortEvent> events = of(*port);
    result.insert(result.end(), events.begin(), events.end());
  }
  return result;
}

bool anyPrintsAs(const std::vector<PortEvent>& events, const std::string& text) {
  for (const PortEvent& event : events) {
    if (event.str() == text) return true;
  }
  return false;
}

// The result type cannot be deduced from lambdas passed as std::function, so each caller names it
// explicitly. A model that is neither an interface nor a component throws.
template <typename Result>
Result byModelClass(const ModelDeclaration& model,
                    const std::function<Result(const InterfaceDeclaration&)>& ofInterface,
                    const std::function<Result(const ComponentDeclaration&)>& ofComponent) {
  if (om::IsType<InterfaceDeclaration>(model)) {
    return ofInterface(om::AsType<InterfaceDeclaration>(model));
  }
  if (om::IsType<ComponentDeclaration>(model)) {
    return ofComponent(om::AsType<ComponentDeclaration>(model));
  }
  throw std::runtime_error("Unexpected ModelDeclaration type");
}

// One reply group: the values of each enumeration returned by some event, then the void reply
// when some event returns nothing. Types are kept in order of first appearance so that every
// listing built on the group is the same from run to run.
template <typename Owner>
void appendReplyGroup(const Owner& owner, const InterfaceDeclaration& interface,
                      const EventFilter& keep, std::vector<PortReturn>& result) {
  // The vector keeps the order of first appearance and the set only filters repeats. Iterating
  // over the set instead would order the types by object id.
  std::vector<const EnumTypeDeclaration*> enumTypes;
  std::set<OID> seen;
  bool hasVoid = false;
  for (const EventDeclaration* event : eventsOf(interface)) {
    if (!keep(*event)) continue;
    // The void reply is only noted here, so that it appears once and at the end however many
    // events return nothing.
    if (!event->hasReturnType()) {
      hasVoid = true;
      continue;
    }
    const EnumTypeDeclaration* type =
        event->getReturnType().getDeclaration().asEnumTypeDeclaration();
    // Return types that are no enumeration add nothing to the group. The null test must stay
    // first, since getOid is called on the pointer.
    if (type != nullptr && seen.insert(type->getOid()).second) enumTypes.push_back(type);
  }
  // For events returning R {a, b}, nothing, S {c} and R again, the group is R.a, R.b, S.c and then
  // void.
  for (const EnumTypeDeclaration* type : enumTypes) {
    for (const EnumValueDeclaration* value : type->getValues()) {
      result.emplace_back(owner, type, value);
    }
  }
  if (hasVoid) result.emplace_back(owner);
}

}  // namespace

std::vector<PortEvent> ObservableEvents(const InterfaceDeclaration& interface) {
  std::vector<PortEvent> result;
  appendEvents(nullptr, interface, isKnownOwnEvent, result);
  return result;
}

// Events come port by port, and within a port in the order of its interface. Internal ports are
// not included; InternalEvents lists those.
std::vector<PortEvent> ObservableEvents(const ComponentDeclaration& component) {
  return eventsOfPorts(component.getPorts(), [](const PortDeclaration& port) {
    return portEvents(port, isKnownOwnEvent);
  });
}

std::vector<PortEvent> ObservableEvents(const ModelDeclaration& model) {
  // Inside the lambdas the argument has its concrete class, so the call picks the matching
  // overload and does not recurse into this one.
  return byModelClass<std::vector<PortEvent>>(
      model, [](const InterfaceDeclaration& i) { return ObservableEvents(i); },
      [](const ComponentDeclaration& c) { return ObservableEvents(c); });
}

std::vector<PortEvent> InputEvents(const InterfaceDeclaration& interface) {
  std::vector<PortEvent> result;
  appendEvents(nullptr, interface, ownEventOf(edirIn), result);
  return result;
}

// For a required port these are the out-events of its interface, for a provided port the
// in-events.
std::vector<PortEvent> InputEvents(const PortDeclaration& port) {
  return portEvents(port, ownEventOf(inputDirection(port)));
}

std::vector<PortEvent> InputEvents(const ComponentDeclaration& component) {
  return eventsOfPorts(component.getPorts(),
                       [](const PortDeclaration& port) { return InputEvents(port); });
}

std::vector<PortEvent> InputEvents(const ModelDeclaration& model) {
  return byModelClass<std::vector<PortEvent>>(
      model, [](const InterfaceDeclaration& i) { return InputEvents(i); },
      [](const ComponentDeclaration& c) { return InputEvents(c); });
}

// Out-events never include "optional" and "inevitable", which are in-events.
std::vector<PortEvent> OutputEvents(const InterfaceDeclaration& interface) {
  std::vector<PortEvent> result;
  appendEvents(
      nullptr, interface, [](const EventDeclaration& e) { return e.getDirection() == edirOut; },
      result);
  return result;
}

// The complement of InputEvents for the same port: in-events for a required port, out-events for a
// provided one, in both cases without "optional" and "inevitable".
std::vector<PortEvent> OutputEvents(const PortDeclaration& port) {
  return portEvents(port, ownEventOf(outputDirection(port)));
}

std::vector<PortEvent> OutputEvents(const ComponentDeclaration& component) {
  return eventsOfPorts(component.getPorts(),
                       [](const PortDeclaration& port) { return OutputEvents(port); });
}

std::vector<PortEvent> OutputEvents(const ModelDeclaration& model) {
  return byModelClass<std::vector<PortEvent>>(
      model, [](const InterfaceDeclaration& i) { return OutputEvents(i); },
      [](const ComponentDeclaration& c) { return OutputEvents(c); });
}

// An interface has no internal ports to list. The overload exists so that the dispatch on
// ModelDeclaration can treat both classes alike.
std::vector<PortEvent> InternalEvents(const InterfaceDeclaration&) {
  return {};
}

std::vector<PortEvent> InternalEvents(const ComponentDeclaration& component) {
  const Behaviour* behaviour = component.tryGetBehaviour();
  // A component may lack a behaviour, and the internals belong to the behaviour, so there is
  // nothing to list then.
  if (behaviour == nullptr) return {};
  return eventsOfPorts(behaviour->getInternals(), [](const InternalDeclaration& internal) {
    // Both directions are kept, because no input or output side is chosen for internals here.
    return portEvents(internal, isKnownOwnEvent);
  });
}

std::vector<PortEvent> InternalEvents(const ModelDeclaration& model) {
  return byModelClass<std::vector<PortEvent>>(
      model, [](const InterfaceDeclaration& i) { return InternalEvents(i); },
      [](const ComponentDeclaration& c) { return InternalEvents(c); });
}

// The name must equal the printed form of the pair, as PortEvent::str gives it. A missing name
// throws, so ask IsPortInputEvent first when absence is a normal case.
PortEvent InputEvent(const PortDeclaration& portDecl, const std::string& portEventName) {
  for (const PortEvent& event : InputEvents(portDecl)) {
    if (event.str() == portEventName) return event;
  }
  throw std::runtime_error("No port input event named" + portEventName);
}

bool IsPortInputEvent(const PortDeclaration& portDecl, const std::string& portEventName) {
  return anyPrintsAs(InputEvents(portDecl), portEventName);
}

bool IsPortOutputEvent(const PortDeclaration& portDecl, const std::string& portEventName) {
  // Without this test a port of any other direction would be searched for events of unknown
  // direction, since outputDirection maps it to edirUnknown.
  if (portDecl.getDirection() != idirProvided && portDecl.getDirection() != idirRequired) {
    return false;
  }
  return anyPrintsAs(OutputEvents(portDecl), portEventName);
}

// The interface is both the owner recorded in each reply and the source of the events. The filter
// does not exclude "optional" and "inevitable", so one of them without a return type is enough for
// the void reply.
std::vector<PortReturn> ObservableReturns(const InterfaceDeclaration& interface) {
  std::vector<PortReturn> result;
  appendReplyGroup(
      interface, interface,
      [](const EventDeclaration& e) { return e.getDirection() != edirUnknown; }, result);
  return result;
}

std::vector<PortReturn> ObservableReturns(const ComponentDeclaration& component) {
  std::vector<PortReturn> result;
  for (const PortDeclaration* port : component.getPorts()) {
    if (const InterfaceDeclaration* interface = resolvedInterface(*port)) {
      // Each port gets its own group, and repeats are dropped only within a group. Two ports
      // returning the same enumeration therefore list its values twice, once per owner.
      appendReplyGroup(
          *port, *interface,
          [](const EventDeclaration& e) { return e.getDirection() != edirUnknown; }, result);
    }
  }
  return result;
}

std::vector<PortReturn> ObservableReturns(const ModelDeclaration& model) {
  return byModelClass<std::vector<PortReturn>>(
      model, [](const InterfaceDeclaration& i) { return ObservableReturns(i); },
      [](const ComponentDeclaration& c) { return ObservableReturns(c); });
}

// An interface on its own has no required ports, and only those bring replies in, so the set is
// empty.
std::vector<PortReturn> InputReturns(const InterfaceDeclaration&) {
  return {};
}

std::vector<PortReturn> InputReturns(const ComponentDeclaration& component) {
  std::vector<PortReturn> result;
  for (const PortDeclaration* port : component.getPorts()) {
    const InterfaceDeclaration* interface = resolvedInterface(*port);
    // Replies come in only where the component sends in-events, which is at its required ports. On
    // a provided port the component itself gives the reply.
    if (interface != nullptr && port->getDirection() == idirRequired) {
      appendReplyGroup(
          *port, *interface, [](const EventDeclaration& e) { return e.getDirection() == edirIn; },
          result);
    }
  }
  return result;
}

std::vector<PortReturn> InputReturns(const ModelDeclaration& model) {
  return byModelClass<std::vector<PortReturn>>(
      model, [](const InterfaceDeclaration& i) { return InputReturns(i); },
      [](const ComponentDeclaration& c) { return InputReturns(c); });
}

}  // namespace ozm
