// Model-building actions of behaviour statements, guards and event instances.
#include "ozm/AllClasses.g.h"
#include "ozm/EventInstanceBuilders.h"
#include "ozm/StatementBuilders.h"
#include "parser/Parser.h"

namespace language {

namespace {

const char* const CompoundNotAllowed = "syntax error, compound name not allowed here";
const char* const ExpressionNotAllowed = "syntax error, expression not allowed here";

}  // namespace

OID Parser::constructGuardedStatement(const location& beginloc, const location& endloc,
                                      const location& loc, OID grd, OID statement) {
  if (skipComponent()) return NULL_OID;
  return updateLocation(ozm::constructGuardedStatement(m_OM, grd, statement), beginloc, endloc,
                        loc);
}

OID Parser::constructExpressionGuard(const location& beginloc, const location& endloc,
                                     const location& loc, OID expr) {
  if (skipComponent()) return NULL_OID;
  return updateLocation(ozm::constructExpressionGuard(m_OM, expr), beginloc, endloc, loc);
}

OID Parser::constructOtherwiseGuard(const location& beginloc, const location& endloc,
                                    const location& loc) {
  if (skipComponent()) return NULL_OID;
  return updateLocation(ozm::constructOtherwiseGuard(m_OM), beginloc, endloc, loc);
}

OID Parser::constructCompoundBehaviourStatement(const location& beginloc, const location& endloc,
                                                const location& loc, const OidVec& list) {
  if (skipComponent()) return NULL_OID;
  return updateLocation(ozm::constructCompoundBehaviourStatement(m_OM, list), beginloc, endloc,
                        loc);
}

OID Parser::constructOnEventStatement(const location& beginloc, const location& endloc,
                                      const location& loc, const OidVec& events, OID statement) {
  if (skipComponent()) return NULL_OID;
  return updateLocation(ozm::constructOnEventStatement(m_OM, events, statement), beginloc, endloc,
                        loc);
}

OID Parser::constructBlockingStatement(const location& beginloc, const location& endloc,
                                       const location& loc, OID statement) {
  if (skipComponent()) return NULL_OID;
  return updateLocation(ozm::constructBlockingStatement(m_OM, statement), beginloc, endloc, loc);
}

OID Parser::constructIfStatement(const location& beginloc, const location& endloc,
                                 const location& loc, OID expr, OID thenStatement,
                                 OID elseStatement) {
  if (skipComponent()) return NULL_OID;
  return updateLocation(ozm::constructIfStatement(m_OM, expr, thenStatement, elseStatement),
                        beginloc, endloc, loc);
}

OID Parser::constructReturnStatement(const location& beginloc, const location& endloc,
                                     const location& loc, OID expr) {
  if (skipComponent()) return NULL_OID;
  return updateLocation(ozm::constructReturnStatement(m_OM, expr), beginloc, endloc, loc);
}

OID Parser::constructIllegalStatement(const location& beginloc, const location& endloc,
                                      const location& loc) {
  if (skipComponent()) return NULL_OID;
  const OID statement = ozm::constructIllegalStatement(m_OM);
  updateLocation(deref<ozm::ActionStatement>(statement).getExpression(), beginloc, endloc, loc);
  return updateLocation(statement, beginloc, endloc, loc);
}

OID Parser::constructAssignmentBehaviourStatement(const location& beginloc, const location& endloc,
                                                  const location& loc, const Name& nm, OID value) {
  if (skipComponent()) return NULL_OID;
  const OID statement = ozm::constructAssignmentBehaviourStatement(m_OM, nm.id, value);
  updateLocation(deref<ozm::AssignmentStatement>(statement).getVariable(), nm.loc);
  return updateLocation(statement, beginloc, endloc, loc);
}

OID Parser::constructActionOrFunctionCallStatement(const location& beginloc, const location& endloc,
                                                   const location& loc, const Compound& comp) {
  if (skipComponent()) return NULL_OID;
  const OID statement =
      ozm::constructNameStatement(m_OM, concatNameIds(comp.names), comp.hasargs, comp.args);
  // The call's expression covers only the name's first symbol; the statement the whole call.
  updateLocation(deref<ozm::NameStatement>(statement).getExpression(), beginloc, beginloc, loc);
  return updateLocation(statement, beginloc, endloc, loc);
}

OID Parser::constructReplyStatement(const location& beginloc, const location& endloc,
                                    const location& loc, const NameVec& nm, OID expr) {
  if (skipComponent()) return NULL_OID;
  const OID statement = ozm::constructReplyStatement(m_OM, concatNameIds(nm), expr);
  if (nm.size() > 1) error(beginloc, CompoundNotAllowed);
  return updateLocation(statement, beginloc, endloc, loc);
}

void Parser::checkEventArguments(const OidVec& args) {
  for (OID arg : args) {
    // An argument that names no stored object has nothing to report on.
    const om::Object* object = m_OM.tryFind(arg);
    if (object == nullptr || om::IsType<ozm::AssignmentExpression>(*object) ||
        om::IsType<ozm::NameExpression>(*object)) {
      continue;
    }
    if (const auto* expression = om::TryCast<ozm::Expression>(object)) {
      error(getLocation(*expression), ExpressionNotAllowed);
    }
  }
}

OID Parser::constructEventInstance(const location& beginloc, const location& endloc,
                                   const location& loc, const Compound& comp) {
  if (skipComponent()) return NULL_OID;
  const Name port = prepartName(comp.names);
  const Name event = lastName(comp.names);
  const OID instance =
      ozm::constructEventInstance(m_OM, port.id, event.id, comp.hasargs, comp.args);
  const ozm::EventInstance& built = deref<ozm::EventInstance>(instance);
  updateLocation(built.getEvent(), event.loc);
  if (built.hasPort()) updateLocation(built.getPort(), port.loc);
  checkEventArguments(comp.args);
  return updateLocation(instance, beginloc, endloc, loc);
}

OID Parser::constructOptionalInstance(const location&, const location&, const location& loc) {
  if (skipComponent()) return NULL_OID;
  return locateModellingEvent(ozm::constructOptionalInstance(m_OM), loc);
}

OID Parser::constructInevitableInstance(const location&, const location&, const location& loc) {
  return locateModellingEvent(ozm::constructInevitableInstance(m_OM), loc);
}

OID Parser::constructIllegalInstance(const location&, const location&, const location& loc) {
  if (skipComponent()) return NULL_OID;
  return locateModellingEvent(ozm::constructIllegalInstance(m_OM), loc);
}

OID Parser::locateModellingEvent(OID instance, const location& loc) {
  updateLocation(deref<ozm::EventInstance>(instance).getEvent(), loc);
  return updateLocation(instance, loc);
}

}  // namespace language
