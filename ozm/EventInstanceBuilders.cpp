// Builders of event instances and the removal of one.
#include "ozm/EventInstanceBuilders.h"

#include "ozm/BuilderProtocol.h"
#include "ozm/LocationCopy.h"

namespace ozm {

namespace {

/// An instance of a modelling event: named like the event, no port, no arguments.
OID constructModellingEventInstance(om::ObjectModel& OM, const std::string& name) {
  EventInstance copy(create<EventInstance>(OM));
  copy.setName(name);
  copy.setEvent(deref<EventReference>(createNamed<EventReference>(OM, name), OM));
  OM.update(copy);
  return copy.getOid();
}

/// A reference already bound to its declaration, carrying the declaration's name and location.
template <typename Reference, typename Declaration>
const Reference& createBoundReference(om::ObjectModel& om, const Declaration& declaration) {
  Reference copy(create<Reference>(om));
  CopyNameAndLocation(copy, declaration);
  copy.setDeclaration(declaration);
  om.update(copy);
  return deref<Reference>(copy.getOid(), om);
}

}  // namespace

OID constructEventInstance(om::ObjectModel& OM, const std::string& p, std::string nm,
                           const bool hasargs, const OidVec& args) {
  EventInstance copy(create<EventInstance>(OM));
  copy.setEvent(deref<EventReference>(createNamed<EventReference>(OM, nm), OM));
  if (!p.empty()) copy.setPort(deref<PortReference>(createNamed<PortReference>(OM, p), OM));
  copy.setName(p.empty() ? nm : p + "." + nm);
  copy.setParentheses(hasargs);
  copy.addToArguments(args);
  OM.update(copy);
  return copy.getOid();
}

OID constructEventInstance(om::ObjectModel& OM, const std::string& p, std::string nm,
                           const bool hasargs) {
  return constructEventInstance(OM, p, std::move(nm), hasargs, OidVec());
}

OID constructIllegalInstance(om::ObjectModel& OM) {
  return constructModellingEventInstance(OM, "illegal");
}

OID constructOptionalInstance(om::ObjectModel& OM) {
  return constructModellingEventInstance(OM, "optional");
}

OID constructInevitableInstance(om::ObjectModel& OM) {
  return constructModellingEventInstance(OM, "inevitable");
}

OID ConstructEventInstance(om::ObjectModel& om, const EventDeclaration& evt) {
  EventInstance copy(create<EventInstance>(om));
  const EventReference& event = createBoundReference<EventReference>(om, evt);
  copy.setEvent(event);
  CopyNameAndLocation(copy, event);
  om.update(copy);
  return copy.getOid();
}

OID ConstructEventInstance(om::ObjectModel& om, const EventDeclaration& evt,
                           const PortDeclaration& var) {
  EventInstance copy(create<EventInstance>(om));
  const EventReference& event = createBoundReference<EventReference>(om, evt);
  const PortReference& port = createBoundReference<PortReference>(om, var);
  copy.setEvent(event);
  copy.setPort(port);
  copy.setName(port.getName() + "." + event.getName());
  CopyLocation(copy, port);
  om.update(copy);
  return copy.getOid();
}

void DestructEventInstance(om::ObjectModel& om, const EventInstance& inst) {
  om.destroyRecursive(inst.getOid());
}

}  // namespace ozm
