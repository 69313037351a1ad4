// Model-building actions of behaviour statements, guards and event instances.
#include "ozm/AllClasses.g.h"
#include "ozm/EventInstanceBuilders.h"
#include "ozm/StatementBuilders.h"
#include "parser/Parser.h"

namespace language {

namespace {

// Neither message stops the building of the model: the first is reported for a reply whose name
// has several parts, the second for an event argument that is neither a name nor an assignment,
// and in both cases the object has already been made and is still returned.
const char* const CompoundNotAllowed = "syntax error, compound name not allowed here";
const char* const ExpressionNotAllowed = "syntax error, expression not allowed here";

}  // namespace

// The guard and the statement arrive as OIDs, so the tree grows from its leaves up and this step
// joins two finished parts under a new object in m_OM. The three locations become a single
// placement for the whole of it.
OID Parser::constructGuardedStatement(const location& beginloc, const location& endloc,
                                      const location& loc, OID grd, OID statement) {
  // The test comes before anything is built, so a skipped component leaves no statement in m_OM.
  // NULL_OID can then come back as an operand of the enclosing construct, which is why its own
  // test must also precede any use of its operands.
  if (skipComponent()) return NULL_OID;
  return ozm::constructGuardedStatement(m_OM, grd, statement, placementOf(beginloc, endloc, loc));
}

OID Parser::constructExpressionGuard(const location& beginloc, const location& endloc,
                                     const location& loc, OID expr) {
  if (skipComponent()) return NULL_OID;
  return ozm::constructExpressionGuard(m_OM, expr, placementOf(beginloc, endloc, loc));
}

OID Parser::constructOtherwiseGuard(const location& beginloc, const location& endloc,
                                    const location& loc) {
  if (skipComponent()) return NULL_OID;
  return ozm::constructOtherwiseGuard(m_OM, placementOf(beginloc, endloc, loc));
}

OID Parser::constructCompoundBehaviourStatement(const location& beginloc, const location& endloc,
                                                const location& loc, const OidVec& list) {
  if (skipComponent()) return NULL_OID;
  return ozm::constructCompoundBehaviourStatement(m_OM, list, placementOf(beginloc, endloc, loc));
}

OID Parser::constructOnEventStatement(const location& beginloc, const location& endloc,
                                      const location& loc, const OidVec& events, OID statement) {
  if (skipComponent()) return NULL_OID;
  return ozm::constructOnEventStatement(m_OM, events, statement,
                                        placementOf(beginloc, endloc, loc));
}

OID Parser::constructBlockingStatement(const location& beginloc, const location& endloc,
                                       const location& loc, OID statement) {
  if (skipComponent()) return NULL_OID;
  return ozm::constructBlockingStatement(m_OM, statement, placementOf(beginloc, endloc, loc));
}

// The three operands are handed on unexamined. An if without an else is not told apart here: the
// builder gets whatever OID the caller passes for that part.
OID Parser::constructIfStatement(const location& beginloc, const location& endloc,
                                 const location& loc, OID expr, OID thenStatement,
                                 OID elseStatement) {
  if (skipComponent()) return NULL_OID;
  return ozm::constructIfStatement(m_OM, expr, thenStatement, elseStatement,
                                   placementOf(beginloc, endloc, loc));
}

OID Parser::constructReturnStatement(const location& beginloc, const location& endloc,
                                     const location& loc, OID expr) {
  if (skipComponent()) return NULL_OID;
  return ozm::constructReturnStatement(m_OM, expr, placementOf(beginloc, endloc, loc));
}

OID Parser::constructIllegalStatement(const location& beginloc, const location& endloc,
                                      const location& loc) {
  if (skipComponent()) return NULL_OID;
  return ozm::constructIllegalStatement(m_OM, placementOf(beginloc, endloc, loc));
}

// Two placements are needed: one for the whole statement and one, from nm.loc, for the assigned
// name alone, so that the name keeps a position of its own.
OID Parser::constructAssignmentBehaviourStatement(const location& beginloc, const location& endloc,
                                                  const location& loc, const Name& nm, OID value) {
  if (skipComponent()) return NULL_OID;
  return ozm::constructAssignmentBehaviourStatement(
      m_OM, nm.id, value, placementOf(beginloc, endloc, loc), placementOf(nm.loc));
}

// The parts of the name are joined into one identifier. hasargs travels beside the arguments
// because an empty list cannot tell a bare name from a call with empty parentheses.
OID Parser::constructActionOrFunctionCallStatement(const location& beginloc, const location& endloc,
                                                   const location& loc, const Compound& comp) {
  if (skipComponent()) return NULL_OID;
  // The call's expression covers only the name's first symbol; the statement the whole call.
  return ozm::constructNameStatement(m_OM, concatNameIds(comp.names), comp.hasargs,
                                     comp.copiedArgs(), placementOf(beginloc, endloc, loc),
                                     placementOf(beginloc, beginloc, loc));
}

// The parts of the name are joined before their number is judged, so a compound name still yields
// a statement and parsing goes on with a usable OID.
OID Parser::constructReplyStatement(const location& beginloc, const location& endloc,
                                    const location& loc, NameSpan nm, OID expr) {
  if (skipComponent()) return NULL_OID;
  const OID statement = ozm::constructReplyStatement(m_OM, concatNameIds(nm), expr,
                                                     placementOf(beginloc, endloc, loc));
  // One part passes, and so does an empty span; two or more are reported at the start of the
  // statement.
  if (nm.size() > 1) error(beginloc, CompoundNotAllowed);
  return statement;
}

// Reports each unsuitable argument separately and does not stop at the first: for a name, a
// literal and an assignment, one error is given, at the literal. Nothing is returned, so the
// caller's instance stands whatever is found.
void Parser::checkEventArguments(OidSpan args) {
  for (OID arg : args) {
    // An argument that names no stored object has nothing to report on.
    const om::Object* object = m_OM.tryFind(arg);
    if (object == nullptr || om::IsType<ozm::AssignmentExpression>(*object) ||
        om::IsType<ozm::NameExpression>(*object)) {
      continue;
    }
    // An object that is no expression at all is passed over without a message, since the location
    // is taken from the expression.
    if (const auto* expression = om::TryCast<ozm::Expression>(object)) {
      error(getLocation(*expression), ExpressionNotAllowed);
    }
  }
}

// Splits the compound name into its last part, the event, and what precedes it, the port. With a
// single part the port's id is empty, and that emptiness decides which port placement is used.
OID Parser::constructEventInstance(const location& beginloc, const location& endloc,
                                   const location& loc, const Compound& comp) {
  if (skipComponent()) return NULL_OID;
  const Name port = prepartName(comp.names);
  const Name event = lastName(comp.names);
  // An instance without port has no port reference: the port's placement goes unused.
  const ozm::InstancePlacement placed{placementOf(beginloc, endloc, loc), placementOf(event.loc),
                                      port.id.empty() ? ozm::Placement{} : placementOf(port.loc)};
  const OID instance =
      ozm::constructEventInstance(m_OM, port.id, event.id, comp.hasargs, comp.copiedArgs(), placed);
  // The check runs after the instance is built and reads comp.args, while the builder was given a
  // copy from copiedArgs().
  checkEventArguments(comp.args);
  return instance;
}

// The range's two ends are unnamed because the placement is made from loc alone.
OID Parser::constructOptionalInstance(const location&, const location&, const location& loc) {
  if (skipComponent()) return NULL_OID;
  return ozm::constructOptionalInstance(m_OM, placementOf(loc));
}

OID Parser::constructInevitableInstance(const location&, const location&, const location& loc) {
  return ozm::constructInevitableInstance(m_OM, placementOf(loc));
}

OID Parser::constructIllegalInstance(const location&, const location&, const location& loc) {
  if (skipComponent()) return NULL_OID;
  return ozm::constructIllegalInstance(m_OM, placementOf(loc));
}

}  // namespace language
