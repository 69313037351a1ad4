// Builders of declarations, types and systems: each creates one model object with the
// children it owns, commits it and returns its OID; the result has no parent yet.
// Names are stored as given; references hold only a name and are resolved later. Each object is
// placed where its placement says before it is stored.
#pragma once

#include <string>

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/LocationCopy.h"

namespace ozm {

/// behaviour 0 leaves the interface without behaviour.
OID constructInterfaceDeclaration(om::ObjectModel& OM, const std::string& nm, OID behaviour,
                                  const Placement& at = {});

/// typeName "void" means no return type; params are appended in order.
OID constructEventDeclaration(om::ObjectModel& OM, ozm::EventDirection dir,
                              const std::string& typeName, const std::string& nm,
                              const OidVec& params, const Placement& at = {},
                              const Placement& typeAt = {});

/// A behaviour with a fresh, empty compound statement.
OID constructBehaviour(om::ObjectModel& OM, const std::string& nm, const Placement& at = {});

OID constructEnumTypeDeclaration(om::ObjectModel& OM, const std::string& nm, const OidVec& values,
                                 const Placement& at = {});

/// The bounds are stored unchecked; i1 above i2 is the type checker's concern.
OID constructIntTypeDeclaration(om::ObjectModel& OM, const std::string& nm, int i1, int i2,
                                const Placement& at = {});

OID constructDataTypeDeclaration(om::ObjectModel& OM, const std::string& nm, std::string value,
                                 const Placement& at = {});

OID constructEnumValueDeclaration(om::ObjectModel& OM, const std::string& nm,
                                  const Placement& at = {});

/// value 0 leaves the variable without initial value.
OID constructVariableDeclaration(om::ObjectModel& OM, const std::string& typeName,
                                 const std::string& nm, OID value, const Placement& at = {},
                                 const Placement& typeAt = {});

OID constructVariableDeclarationStatement(om::ObjectModel& OM, OID decl, const Placement& at = {});

/// An internal port is always required; typeName is the interface's dotted name.
OID constructInternalDeclaration(om::ObjectModel& OM, const std::string& typeName,
                                 const std::string& nm, const OidVec& params,
                                 const Placement& at = {}, const Placement& interfaceAt = {});

/// typeName "void" means no return type; params must not repeat an OID.
OID constructFunctionDeclaration(om::ObjectModel& OM, const std::string& typeName,
                                 const std::string& nm, const OidVec& params,
                                 const Placement& at = {}, const Placement& typeAt = {});

OID constructFormalParameter(om::ObjectModel& OM, ozm::ParameterDirection dir,
                             const std::string& typeName, const std::string& nm,
                             const Placement& at = {}, const Placement& typeAt = {});

/// behaviour and system 0 mean absent.
OID constructComponentDeclaration(om::ObjectModel& OM, const std::string& nm, const OidVec& ports,
                                  OID behaviour, OID system, const Placement& at = {});

/// names is the interface's dotted name.
OID constructPortDeclaration(om::ObjectModel& OM, const std::string& names, const std::string& nm,
                             ozm::PortDirection direction, bool injected, bool external,
                             const Placement& at = {}, const Placement& interfaceAt = {});

/// Component instances go to "Instances", every other entry to "Statements", in order.
OID constructSystem(om::ObjectModel& OM, const OidVec& statements, const Placement& at = {});

/// names is the component's dotted name.
OID constructInstantiationStatement(om::ObjectModel& OM, const std::string& names,
                                    const std::string& nm, const Placement& at = {},
                                    const Placement& componentAt = {});

/// Where a side of a binding and its references lie in the source.
struct BindingEndPlacement {
  Placement at, portAt, componentAt;
};

/// A port name "*" is a wildcard side; an empty component name makes no instance reference.
OID constructBindingStatement(om::ObjectModel& OM, const std::string& c1, const std::string& p1,
                              const std::string& c2, const std::string& p2,
                              const Placement& at = {}, const BindingEndPlacement& left = {},
                              const BindingEndPlacement& right = {});

}  // namespace ozm
