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
  CopyLocation(*built, decl);
  return store(OM, std::move(built));
}

}  // namespace

OID constructGuardedStatement(om::ObjectModel& OM, OID grd, OID statement) {
  auto built = build<GuardedStatement>(OM);
  if (grd != NULL_OID) built->setGuard(deref<Guard>(grd, OM));
  built->setStatement(deref<BehaviourStatement>(statement, OM));
  return store(OM, std::move(built));
}

OID constructExpressionGuard(om::ObjectModel& OM, OID expr) {
  auto built = build<ExpressionGuard>(OM);
  built->setExpression(deref<Expression>(expr, OM));
  return store(OM, std::move(built));
}

OID constructOtherwiseGuard(om::ObjectModel& OM) {
  return createEmpty<OtherwiseGuard>(OM);
}

OID constructCompoundBehaviourStatement(om::ObjectModel& OM, const OidVec& list) {
  auto built = build<CompoundStatement>(OM);
  OidVec statements;
  statements.reserve(list.size());
  for (OID oid : list) {
    const om::Object& entry = OM.find(oid);
    statements.push_back(om::IsType<VariableDeclaration>(entry)
                             ? wrapVariableDeclaration(OM, om::AsType<VariableDeclaration>(entry))
                             : oid);
  }
  built->addToStatements(statements);
  return store(OM, std::move(built));
}

OID constructOnEventStatement(om::ObjectModel& OM, const OidVec& events, OID statement) {
  auto built = build<OnEventStatement>(OM);
  built->addToEvents(events);
  built->setStatement(deref<BehaviourStatement>(statement, OM));
  return store(OM, std::move(built));
}

OID constructOnEventStatement(om::ObjectModel& OM, const OID event, OID statement) {
  return constructOnEventStatement(OM, OidVec{event}, statement);
}

OID constructBlockingStatement(om::ObjectModel& OM, OID statement) {
  auto built = build<BlockingStatement>(OM);
  built->setStatement(deref<BehaviourStatement>(statement, OM));
  return store(OM, std::move(built));
}

OID constructIllegalStatement(om::ObjectModel& OM) {
  auto statement = build<ActionStatement>(OM);
  auto expression = build<ActionExpression>(OM);
  expression->setEvent(deref<EventInstance>(constructIllegalInstance(OM), OM));
  statement->setExpression(deref<ActionExpression>(store(OM, std::move(expression)), OM));
  return store(OM, std::move(statement));
}

OID constructAssignmentBehaviourStatement(om::ObjectModel& OM, const std::string& nm, OID value) {
  auto built = build<AssignmentStatement>(OM);
  built->setVariable(deref<VariableReference>(createNamed<VariableReference>(OM, nm), OM));
  if (value != NULL_OID) built->setValue(deref<Expression>(value, OM));
  return store(OM, std::move(built));
}

OID constructNameStatement(om::ObjectModel& OM, const std::string& nm, const bool hasargs,
                           const OidVec& args) {
  auto built = build<NameStatement>(OM);
  built->setExpression(deref<NameExpression>(constructNamedExpression(OM, nm, hasargs, args), OM));
  return store(OM, std::move(built));
}

OID constructIfStatement(om::ObjectModel& OM, OID expr, OID thenStatement, OID elseStatement) {
  auto built = build<IfStatement>(OM);
  if (expr != NULL_OID) built->setExpression(deref<Expression>(expr, OM));
  built->setThenStatement(deref<BehaviourStatement>(thenStatement, OM));
  if (elseStatement != NULL_OID)
    built->setElseStatement(deref<BehaviourStatement>(elseStatement, OM));
  return store(OM, std::move(built));
}

OID constructReplyStatement(om::ObjectModel& OM, const std::string& nm, OID expr) {
  auto built = build<ReplyStatement>(OM);
  if (expr != NULL_OID) built->setExpression(deref<Expression>(expr, OM));
  if (!nm.empty()) built->setPort(deref<PortReference>(createNamed<PortReference>(OM, nm), OM));
  return store(OM, std::move(built));
}

OID constructReturnStatement(om::ObjectModel& OM, OID expr) {
  auto built = build<ReturnStatement>(OM);
  if (expr != NULL_OID) built->setExpression(deref<Expression>(expr, OM));
  return store(OM, std::move(built));
}

}  // namespace ozm
