// Builders of behaviour statements and guards.
#include "ozm/StatementBuilders.h"

#include "ozm/BuilderProtocol.h"
#include "ozm/EventInstanceBuilders.h"
#include "ozm/ExpressionBuilders.h"
#include "ozm/LocationCopy.h"

namespace ozm {

namespace {

/// A declaration standing among statements is wrapped so that the compound holds statements only;
/// the wrapper takes the declaration's place in the source.
OID wrapVariableDeclaration(om::ObjectModel& OM, const VariableDeclaration& decl) {
  auto built = build<VariableDeclarationStatement>(OM);
  built->setVariable(decl);
  // Placed before store, because the move hands the object over and built is not used afterwards.
  CopyLocation(*built, decl);
  return store(OM, std::move(built)).getOid();
}

}  // namespace

// Children are stored first and arrive as OIDs, so a tree grows from its leaves up. Only grd may
// be NULL_OID; statement is dereferenced without a test and must name a stored statement.
OID constructGuardedStatement(om::ObjectModel& OM, OID grd, OID statement, const Placement& at) {
  auto built = build<GuardedStatement>(OM);
  if (grd != NULL_OID) built->setGuard(deref<Guard>(grd, OM));
  built->setStatement(deref<BehaviourStatement>(statement, OM));
  return storeAt(OM, std::move(built), at).getOid();
}

// The expression is required here, unlike in the if, reply and return builders, which test theirs
// for NULL_OID.
OID constructExpressionGuard(om::ObjectModel& OM, OID expr, const Placement& at) {
  auto built = build<ExpressionGuard>(OM);
  built->setExpression(deref<Expression>(expr, OM));
  return storeAt(OM, std::move(built), at).getOid();
}

// There is no child to set, so a single createEmpty call makes the guard.
OID constructOtherwiseGuard(om::ObjectModel& OM, const Placement& at) {
  return createEmpty<OtherwiseGuard>(OM, at).getOid();
}

OID constructCompoundBehaviourStatement(om::ObjectModel& OM, const OidVec& list,
                                        const Placement& at) {
  auto built = build<CompoundStatement>(OM);
  OidVec statements;
  statements.reserve(list.size());
  // The entries go into a second list of the same length and order, and the caller's list stays as
  // it is. If 7 is a variable declaration in the list 4, 7, 9, the compound receives 4, the
  // wrapper's OID and 9.
  for (OID oid : list) {
    const om::Object& entry = OM.find(oid);
    statements.push_back(om::IsType<VariableDeclaration>(entry)
                             ? wrapVariableDeclaration(OM, om::AsType<VariableDeclaration>(entry))
                             : oid);
  }
  // Added after the loop, when every wrapper is already stored.
  built->addToStatements(statements);
  return storeAt(OM, std::move(built), at).getOid();
}

OID constructOnEventStatement(om::ObjectModel& OM, const OidVec& events, OID statement,
                              const Placement& at) {
  auto built = build<OnEventStatement>(OM);
  // All the events go to one node and share its single statement.
  built->addToEvents(events);
  built->setStatement(deref<BehaviourStatement>(statement, OM));
  return storeAt(OM, std::move(built), at).getOid();
}

OID constructOnEventStatement(om::ObjectModel& OM, const OID event, OID statement,
                              const Placement& at) {
  // A single event becomes a list of one, so both forms build the same node.
  return constructOnEventStatement(OM, OidVec{event}, statement, at);
}

// The nested statement keeps its own location; `at` places only the blocking statement around it.
OID constructBlockingStatement(om::ObjectModel& OM, OID statement, const Placement& at) {
  auto built = build<BlockingStatement>(OM);
  built->setStatement(deref<BehaviourStatement>(statement, OM));
  return storeAt(OM, std::move(built), at).getOid();
}

OID constructIllegalStatement(om::ObjectModel& OM, const Placement& at) {
  auto statement = build<ActionStatement>(OM);
  auto expression = build<ActionExpression>(OM);
  // constructIllegalInstance answers an OID, which is turned back into an object for the setter.
  expression->setEvent(deref<EventInstance>(constructIllegalInstance(OM), OM));
  // Work goes from the inside out, event instance, expression, then statement, so that each setter
  // receives an object already stored.
  statement->setExpression(storeAt(OM, std::move(expression), at));
  return storeAt(OM, std::move(statement), at).getOid();
}

OID constructAssignmentBehaviourStatement(om::ObjectModel& OM, const std::string& nm, OID value,
                                          const Placement& at, const Placement& variableAt) {
  auto built = build<AssignmentStatement>(OM);
  // The variable is recorded as a reference made from its name, with a placement of its own; no
  // declaration is looked up here.
  built->setVariable(createNamed<VariableReference>(OM, nm, variableAt));
  if (value != NULL_OID) built->setValue(deref<Expression>(value, OM));
  return storeAt(OM, std::move(built), at).getOid();
}

OID constructNameStatement(om::ObjectModel& OM, const std::string& nm, const bool hasargs,
                           const OidVec& args, const Placement& at, const Placement& expressionAt) {
  auto built = build<NameStatement>(OM);
  // hasargs travels with the list because an empty list alone could not tell a plain name from one
  // with empty parentheses.
  built->setExpression(
      deref<NameExpression>(constructNamedExpression(OM, nm, hasargs, args, expressionAt), OM));
  return storeAt(OM, std::move(built), at).getOid();
}

OID constructIfStatement(om::ObjectModel& OM, OID expr, OID thenStatement, OID elseStatement,
                         const Placement& at) {
  auto built = build<IfStatement>(OM);
  if (expr != NULL_OID) built->setExpression(deref<Expression>(expr, OM));
  // The one required child: NULL_OID is accepted for the condition and the else branch, but not
  // here.
  built->setThenStatement(deref<BehaviourStatement>(thenStatement, OM));
  if (elseStatement != NULL_OID)
    built->setElseStatement(deref<BehaviourStatement>(elseStatement, OM));
  return storeAt(OM, std::move(built), at).getOid();
}

OID constructReplyStatement(om::ObjectModel& OM, const std::string& nm, OID expr,
                            const Placement& at) {
  auto built = build<ReplyStatement>(OM);
  // Expression and port are independent, so a reply may have both, either or neither; the port
  // depends on the name being non-empty, not on an OID.
  if (expr != NULL_OID) built->setExpression(deref<Expression>(expr, OM));
  if (!nm.empty()) built->setPort(createNamed<PortReference>(OM, nm));
  return storeAt(OM, std::move(built), at).getOid();
}

OID constructReturnStatement(om::ObjectModel& OM, OID expr, const Placement& at) {
  auto built = build<ReturnStatement>(OM);
  // With NULL_OID the node is stored without an expression, which stands for a return without a
  // value.
  if (expr != NULL_OID) built->setExpression(deref<Expression>(expr, OM));
  return storeAt(OM, std::move(built), at).getOid();
}

}  // namespace ozm
