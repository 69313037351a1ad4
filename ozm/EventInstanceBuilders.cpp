// Builders of event instances and the removal of one.
#include "ozm/EventInstanceBuilders.h"

#include "ozm/BuilderProtocol.h"
#include "ozm/LocationCopy.h"

namespace ozm {

namespace {

/// An instance of a modelling event: named like the event, no port, no arguments.
OID constructModellingEventInstance(om::ObjectModel& OM, const std::string& name,
                                    const Placement& at) {
  // Only the name is given to the event reference; no declaration is set here, unlike in
  // createBoundReference.
  auto built = build<EventInstance>(OM);
  built->setName(name);
  built->setEvent(createNamed<EventReference>(OM, name, at));
  return storeAt(OM, std::move(built), at).getOid();
}

/// A reference already bound to its declaration, carrying the declaration's name and location.
template <typename Reference, typename Declaration>
const Reference& createBoundReference(om::ObjectModel& om, const Declaration& declaration) {
  auto built = build<Reference>(om);
  CopyNameAndLocation(*built, declaration);
  built->setDeclaration(declaration);
  return store(om, std::move(built));
}

}  // namespace

OID constructEventInstance(om::ObjectModel& OM, const std::string& p, std::string nm,
                           const bool hasargs, const OidVec& args,
                           const InstancePlacement& placed) {
  auto built = build<EventInstance>(OM);
  // This must come before the name is set below, because without a port nm is moved from there.
  built->setEvent(createNamed<EventReference>(OM, nm, placed.eventAt));
  // With an empty p no port reference is set at all, rather than one with an empty name. IsEqual
  // and TryGetEventInstanceKey tell the two forms apart by hasPort.
  if (!p.empty()) built->setPort(createNamed<PortReference>(OM, p, placed.portAt));
  // With p "con" and nm "open" the name is "con.open", the form that TryGetEventInstance compares
  // with.
  built->setName(p.empty() ? std::move(nm) : p + "." + nm);
  built->setParentheses(hasargs);
  built->addToArguments(args);
  return storeAt(OM, std::move(built), placed.at).getOid();
}

OID constructEventInstance(om::ObjectModel& OM, const std::string& p, std::string nm,
                           const bool hasargs) {
  return constructEventInstance(OM, p, std::move(nm), hasargs, OidVec());
}

// The name must stay the one that IsBuiltin and IsIllegal compare with; the same holds for
// IsBuiltin and the two builders below.
OID constructIllegalInstance(om::ObjectModel& OM, const Placement& at) {
  return constructModellingEventInstance(OM, "illegal", at);
}

OID constructOptionalInstance(om::ObjectModel& OM, const Placement& at) {
  return constructModellingEventInstance(OM, "optional", at);
}

OID constructInevitableInstance(om::ObjectModel& OM, const Placement& at) {
  return constructModellingEventInstance(OM, "inevitable", at);
}

OID ConstructEventInstance(om::ObjectModel& om, const EventDeclaration& evt) {
  auto built = build<EventInstance>(om);
  const EventReference& event = createBoundReference<EventReference>(om, evt);
  built->setEvent(event);
  // The reference already took its name and location from evt, so copying from it gives the
  // instance the same ones.
  CopyNameAndLocation(*built, event);
  return store(om, std::move(built)).getOid();
}

OID ConstructEventInstance(om::ObjectModel& om, const EventDeclaration& evt,
                           const PortDeclaration& var) {
  auto built = build<EventInstance>(om);
  const EventReference& event = createBoundReference<EventReference>(om, evt);
  const PortReference& port = createBoundReference<PortReference>(om, var);
  built->setEvent(event);
  built->setPort(port);
  built->setName(port.getName() + "." + event.getName());
  // Only the location is copied here. CopyNameAndLocation, as used in the overload without port,
  // would replace the joined "port.event" name by that of the port.
  CopyLocation(*built, port);
  return store(om, std::move(built)).getOid();
}

void DestructEventInstance(om::ObjectModel& om, const EventInstance& inst) {
  // After this call inst refers to a destroyed object, so the caller must not use the reference
  // any more.
  om.destroyRecursive(inst.getOid());
}

}  // namespace ozm
