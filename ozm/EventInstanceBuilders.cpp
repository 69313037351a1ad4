// Builders of event instances and the removal of one.
#include "ozm/EventInstanceBuilders.h"

#include "ozm/BuilderProtocol.h"
#include "ozm/LocationCopy.h"

namespace ozm {

namespace {

/// An instance of a modelling event: named like the event, no port, no arguments.
OID constructModellingEventInstance(om::ObjectModel& OM, const std::string& name) {
  auto built = build<EventInstance>(OM);
  built->setName(name);
  built->setEvent(deref<EventReference>(createNamed<EventReference>(OM, name), OM));
  return store(OM, std::move(built));
}

/// A reference already bound to its declaration, carrying the declaration's name and location.
template <typename Reference, typename Declaration>
const Reference& createBoundReference(om::ObjectModel& om, const Declaration& declaration) {
  auto built = build<Reference>(om);
  CopyNameAndLocation(*built, declaration);
  built->setDeclaration(declaration);
  return deref<Reference>(store(om, std::move(built)), om);
}

}  // namespace

OID constructEventInstance(om::ObjectModel& OM, const std::string& p, std::string nm,
                           const bool hasargs, const OidVec& args) {
  auto built = build<EventInstance>(OM);
  built->setEvent(deref<EventReference>(createNamed<EventReference>(OM, nm), OM));
  if (!p.empty()) built->setPort(deref<PortReference>(createNamed<PortReference>(OM, p), OM));
  built->setName(p.empty() ? nm : p + "." + nm);
  built->setParentheses(hasargs);
  built->addToArguments(args);
  return store(OM, std::move(built));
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
  auto built = build<EventInstance>(om);
  const EventReference& event = createBoundReference<EventReference>(om, evt);
  built->setEvent(event);
  CopyNameAndLocation(*built, event);
  return store(om, std::move(built));
}

OID ConstructEventInstance(om::ObjectModel& om, const EventDeclaration& evt,
                           const PortDeclaration& var) {
  auto built = build<EventInstance>(om);
  const EventReference& event = createBoundReference<EventReference>(om, evt);
  const PortReference& port = createBoundReference<PortReference>(om, var);
  built->setEvent(event);
  built->setPort(port);
  built->setName(port.getName() + "." + event.getName());
  CopyLocation(*built, port);
  return store(om, std::move(built));
}

void DestructEventInstance(om::ObjectModel& om, const EventInstance& inst) {
  om.destroyRecursive(inst.getOid());
}

}  // namespace ozm
