// Builders of behaviour statements and guards; an OID 0 for an optional child leaves it absent.
#pragma once

#include <string>

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"

namespace ozm {

OID constructGuardedStatement(om::ObjectModel& OM, OID grd, OID statement);

OID constructExpressionGuard(om::ObjectModel& OM, OID expr);

OID constructOtherwiseGuard(om::ObjectModel& OM);

/// A variable declaration in the list becomes a declaration statement at its place.
OID constructCompoundBehaviourStatement(om::ObjectModel& OM, const OidVec& list);

OID constructOnEventStatement(om::ObjectModel& OM, const OidVec& events, OID statement);

OID constructOnEventStatement(om::ObjectModel& OM, const OID event, OID statement);

OID constructBlockingStatement(om::ObjectModel& OM, OID statement);

/// The action of the modelling event "illegal".
OID constructIllegalStatement(om::ObjectModel& OM);

OID constructAssignmentBehaviourStatement(om::ObjectModel& OM, const std::string& nm, OID value);

OID constructNameStatement(om::ObjectModel& OM, const std::string& nm, const bool hasargs,
                           const OidVec& args);

OID constructIfStatement(om::ObjectModel& OM, OID expr, OID thenStatement, OID elseStatement);

/// An empty nm makes no port reference.
OID constructReplyStatement(om::ObjectModel& OM, const std::string& nm, OID expr);

OID constructReturnStatement(om::ObjectModel& OM, OID expr);

}  // namespace ozm
