// Builders of behaviour statements and guards; an OID 0 for an optional child leaves it absent.
// Each places what it builds where its placements say before storing it.
#pragma once

#include <string>

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/LocationCopy.h"

namespace ozm {

OID constructGuardedStatement(om::ObjectModel& OM, OID grd, OID statement,
                              const Placement& at = {});
OID constructExpressionGuard(om::ObjectModel& OM, OID expr, const Placement& at = {});
OID constructOtherwiseGuard(om::ObjectModel& OM, const Placement& at = {});
/// A variable declaration in the list becomes a declaration statement at its place.
OID constructCompoundBehaviourStatement(om::ObjectModel& OM, const OidVec& list,
                                        const Placement& at = {});
OID constructOnEventStatement(om::ObjectModel& OM, const OidVec& events, OID statement,
                              const Placement& at = {});
OID constructOnEventStatement(om::ObjectModel& OM, const OID event, OID statement,
                              const Placement& at = {});
OID constructBlockingStatement(om::ObjectModel& OM, OID statement, const Placement& at = {});
/// The action of the modelling event "illegal": the statement and its action expression at `at`,
/// the event instance unplaced.
OID constructIllegalStatement(om::ObjectModel& OM, const Placement& at = {});
OID constructAssignmentBehaviourStatement(om::ObjectModel& OM, const std::string& nm, OID value,
                                          const Placement& at = {},
                                          const Placement& variableAt = {});
OID constructNameStatement(om::ObjectModel& OM, const std::string& nm, const bool hasargs,
                           const OidVec& args, const Placement& at = {},
                           const Placement& expressionAt = {});
OID constructIfStatement(om::ObjectModel& OM, OID expr, OID thenStatement, OID elseStatement,
                         const Placement& at = {});
/// An empty nm makes no port reference; the reference stays unplaced.
OID constructReplyStatement(om::ObjectModel& OM, const std::string& nm, OID expr,
                            const Placement& at = {});
OID constructReturnStatement(om::ObjectModel& OM, OID expr, const Placement& at = {});

}  // namespace ozm
