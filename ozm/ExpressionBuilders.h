// Builders of expressions: operators over existing operands, constants and names.
#pragma once

#include <string>

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"

namespace ozm {

OID constructNotExpression(om::ObjectModel& OM, OID expr);

OID constructAndExpression(om::ObjectModel& OM, OID expr1, OID expr2);
OID constructOrExpression(om::ObjectModel& OM, OID expr1, OID expr2);
OID constructIsEqualExpression(om::ObjectModel& OM, OID expr1, OID expr2);
OID constructIsNotEqualExpression(om::ObjectModel& OM, OID expr1, OID expr2);
OID constructIsLessExpression(om::ObjectModel& OM, OID expr1, OID expr2);
OID constructIsLessEqualExpression(om::ObjectModel& OM, OID expr1, OID expr2);
OID constructIsGreaterExpression(om::ObjectModel& OM, OID expr1, OID expr2);
OID constructIsGreaterEqualExpression(om::ObjectModel& OM, OID expr1, OID expr2);
OID constructPlusExpression(om::ObjectModel& OM, OID expr1, OID expr2);
OID constructMinusExpression(om::ObjectModel& OM, OID expr1, OID expr2);

OID constructIntConstantExpression(om::ObjectModel& OM, const int i);

/// Only the exact text "false" is false; any other text, "" and "False" included, is true.
OID constructBoolConstantExpression(om::ObjectModel& OM, std::string value);

OID ConstructBooleanConstantExpression(om::ObjectModel& om, ozm::BooleanValue bv);

OID constructDataExpression(om::ObjectModel& OM, std::string value);

/// A name, possibly dotted, with an argument list; args must not repeat an OID.
OID constructNamedExpression(om::ObjectModel& OM, const std::string& nm, const bool hasargs,
                             const OidVec& args);

/// The assignment of the name nm2 (without arguments) to the variable nm.
OID constructAssignmentExpression(om::ObjectModel& OM, const std::string& nm,
                                  const std::string& nm2);

/// A constant whose value reference is already bound to evd.
OID ConstructEnumConstantExpression(om::ObjectModel& om, const ozm::EnumValueDeclaration& evd);

}  // namespace ozm
