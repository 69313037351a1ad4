// Builders of expressions: operators over existing operands, constants and names.
#pragma once

#include <string>

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/LocationCopy.h"

namespace ozm {

OID constructNotExpression(om::ObjectModel& OM, OID expr, const Placement& at = {});

OID constructAndExpression(om::ObjectModel& OM, OID expr1, OID expr2, const Placement& at = {});
OID constructOrExpression(om::ObjectModel& OM, OID expr1, OID expr2, const Placement& at = {});
OID constructIsEqualExpression(om::ObjectModel& OM, OID expr1, OID expr2, const Placement& at = {});
OID constructIsNotEqualExpression(om::ObjectModel& OM, OID expr1, OID expr2,
                                  const Placement& at = {});
OID constructIsLessExpression(om::ObjectModel& OM, OID expr1, OID expr2, const Placement& at = {});
OID constructIsLessEqualExpression(om::ObjectModel& OM, OID expr1, OID expr2,
                                   const Placement& at = {});
OID constructIsGreaterExpression(om::ObjectModel& OM, OID expr1, OID expr2,
                                 const Placement& at = {});
OID constructIsGreaterEqualExpression(om::ObjectModel& OM, OID expr1, OID expr2,
                                      const Placement& at = {});
OID constructPlusExpression(om::ObjectModel& OM, OID expr1, OID expr2, const Placement& at = {});
OID constructMinusExpression(om::ObjectModel& OM, OID expr1, OID expr2, const Placement& at = {});

OID constructIntConstantExpression(om::ObjectModel& OM, const int i, const Placement& at = {});

/// Only the exact text "false" is false; any other text, "" and "False" included, is true.
OID constructBoolConstantExpression(om::ObjectModel& OM, std::string value,
                                    const Placement& at = {});

OID ConstructBooleanConstantExpression(om::ObjectModel& om, ozm::BooleanValue bv,
                                       const Placement& at = {});

OID constructDataExpression(om::ObjectModel& OM, std::string value, const Placement& at = {});

/// A name, possibly dotted, with an argument list; args must not repeat an OID.
OID constructNamedExpression(om::ObjectModel& OM, const std::string& nm, const bool hasargs,
                             const OidVec& args, const Placement& at = {});

/// The assignment of the name nm2 (without arguments) to the variable nm.
OID constructAssignmentExpression(om::ObjectModel& OM, const std::string& nm,
                                  const std::string& nm2, const Placement& at = {},
                                  const Placement& variableAt = {}, const Placement& valueAt = {});

/// A constant whose value reference is already bound to evd.
OID ConstructEnumConstantExpression(om::ObjectModel& om, const ozm::EnumValueDeclaration& evd);

}  // namespace ozm
