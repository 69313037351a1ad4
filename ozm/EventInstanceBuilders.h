// Builders of event instances: named ones for the parser, bound ones for the semantic
// services, the modelling events, and the removal of an instance.
#pragma once

#include <string>

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/LocationCopy.h"

namespace ozm {

/// Where an instance and its references lie in the source.
struct InstancePlacement {
  Placement at, eventAt, portAt;
};

/// Named "p.nm", or "nm" when p is empty; hasargs records the parentheses even without args.
OID constructEventInstance(om::ObjectModel& OM, const std::string& p, std::string nm,
                           const bool hasargs, const OidVec& args,
                           const InstancePlacement& placed = {});

OID constructEventInstance(om::ObjectModel& OM, const std::string& p, std::string nm,
                           const bool hasargs);

/// The instance and its event reference both at `at`.
OID constructIllegalInstance(om::ObjectModel& OM, const Placement& at = {});
OID constructOptionalInstance(om::ObjectModel& OM, const Placement& at = {});
OID constructInevitableInstance(om::ObjectModel& OM, const Placement& at = {});

/// An instance bound to evt, with evt's name and location.
OID ConstructEventInstance(om::ObjectModel& om, const ozm::EventDeclaration& evt);

/// An instance "port.event" bound to evt and var, with the port's location.
OID ConstructEventInstance(om::ObjectModel& om, const ozm::EventDeclaration& evt,
                           const ozm::PortDeclaration& var);

/// Removes inst with everything it owns; its parent, if any, loses it.
void DestructEventInstance(om::ObjectModel& om, const ozm::EventInstance& inst);

}  // namespace ozm
