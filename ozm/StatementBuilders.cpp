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
  VariableDeclarationStatement copy(create<VariableDeclarationStatement>(OM));
  copy.setVariable(decl);
  CopyLocation(copy, decl);
  OM.update(copy);
  return copy.getOid();
}

}  // namespace

OID constructGuardedStatement(om::ObjectModel& OM, OID grd, OID statement) {
  GuardedStatement copy(create<GuardedStatement>(OM));
  if (grd != NULL_OID) copy.setGuard(deref<Guard>(grd, OM));
  copy.setStatement(deref<BehaviourStatement>(statement, OM));
  OM.update(copy);
  return copy.getOid();
}

OID constructExpressionGuard(om::ObjectModel& OM, OID expr) {
  ExpressionGuard copy(create<ExpressionGuard>(OM));
  copy.setExpression(deref<Expression>(expr, OM));
  OM.update(copy);
  return copy.getOid();
}

OID constructOtherwiseGuard(om::ObjectModel& OM) {
  return create<OtherwiseGuard>(OM).getOid();
}

OID constructCompoundBehaviourStatement(om::ObjectModel& OM, const OidVec& list) {
  CompoundStatement copy(create<CompoundStatement>(OM));
  OidVec statements;
  statements.reserve(list.size());
  for (OID oid : list) {
    const om::Object& entry = OM.find(oid);
    statements.push_back(om::IsType<VariableDeclaration>(entry)
                             ? wrapVariableDeclaration(OM, om::AsType<VariableDeclaration>(entry))
                             : oid);
  }
  copy.addToStatements(statements);
  OM.update(copy);
  return copy.getOid();
}

OID constructOnEventStatement(om::ObjectModel& OM, const OidVec& events, OID statement) {
  OnEventStatement copy(create<OnEventStatement>(OM));
  copy.addToEvents(events);
  copy.setStatement(deref<BehaviourStatement>(statement, OM));
  OM.update(copy);
  return copy.getOid();
}

OID constructOnEventStatement(om::ObjectModel& OM, const OID event, OID statement) {
  return constructOnEventStatement(OM, OidVec{event}, statement);
}

OID constructBlockingStatement(om::ObjectModel& OM, OID statement) {
  BlockingStatement copy(create<BlockingStatement>(OM));
  copy.setStatement(deref<BehaviourStatement>(statement, OM));
  OM.update(copy);
  return copy.getOid();
}

OID constructIllegalStatement(om::ObjectModel& OM) {
  ActionStatement statement(create<ActionStatement>(OM));
  ActionExpression expression(create<ActionExpression>(OM));
  expression.setEvent(deref<EventInstance>(constructIllegalInstance(OM), OM));
  OM.update(expression);
  statement.setExpression(deref<ActionExpression>(expression.getOid(), OM));
  OM.update(statement);
  return statement.getOid();
}

OID constructAssignmentBehaviourStatement(om::ObjectModel& OM, const std::string& nm, OID value) {
  AssignmentStatement copy(create<AssignmentStatement>(OM));
  copy.setVariable(deref<VariableReference>(createNamed<VariableReference>(OM, nm), OM));
  if (value != NULL_OID) copy.setValue(deref<Expression>(value, OM));
  OM.update(copy);
  return copy.getOid();
}

OID constructNameStatement(om::ObjectModel& OM, const std::string& nm, const bool hasargs,
                           const OidVec& args) {
  NameStatement copy(create<NameStatement>(OM));
  copy.setExpression(deref<NameExpression>(constructNamedExpression(OM, nm, hasargs, args), OM));
  OM.update(copy);
  return copy.getOid();
}

OID constructIfStatement(om::ObjectModel& OM, OID expr, OID thenStatement, OID elseStatement) {
  IfStatement copy(create<IfStatement>(OM));
  if (expr != NULL_OID) copy.setExpression(deref<Expression>(expr, OM));
  copy.setThenStatement(deref<BehaviourStatement>(thenStatement, OM));
  if (elseStatement != NULL_OID)
    copy.setElseStatement(deref<BehaviourStatement>(elseStatement, OM));
  OM.update(copy);
  return copy.getOid();
}

OID constructReplyStatement(om::ObjectModel& OM, const std::string& nm, OID expr) {
  ReplyStatement copy(create<ReplyStatement>(OM));
  if (expr != NULL_OID) copy.setExpression(deref<Expression>(expr, OM));
  if (!nm.empty()) copy.setPort(deref<PortReference>(createNamed<PortReference>(OM, nm), OM));
  OM.update(copy);
  return copy.getOid();
}

OID constructReturnStatement(om::ObjectModel& OM, OID expr) {
  ReturnStatement copy(create<ReturnStatement>(OM));
  if (expr != NULL_OID) copy.setExpression(deref<Expression>(expr, OM));
  OM.update(copy);
  return copy.getOid();
}

}  // namespace ozm
