// Fresh copies of formal parameter declarations, for events generated from a port's parameters.
#pragma once

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"

namespace ozm {

/// A new parameter with the same name, direction, location and type name; the type stays
/// unresolved.
OID copyParameterDeclaration(om::ObjectModel& objectModel,
                             const ozm::ParameterDeclaration& parameter);

OidVec copyParameters(om::ObjectModel& objectModel, ozm::ConstParameterDeclarationVec parameters);

}  // namespace ozm
