// Model-building actions of expressions.
#include "ozm/AllClasses.g.h"
#include "ozm/ExpressionBuilders.h"
#include "parser/Parser.h"

namespace language {

OID Parser::constructNotExpression(const location& beginloc, const location& endloc,
                                   const location& loc, OID expr) {
  if (skipComponent()) return NULL_OID;
  return updateLocation(ozm::constructNotExpression(m_OM, expr), beginloc, endloc, loc);
}

OID Parser::binaryExpression(BinaryBuilder build, const location& beginloc, const location& endloc,
                             const location& loc, OID expr1, OID expr2) {
  if (skipComponent()) return NULL_OID;
  return updateLocation(build(m_OM, expr1, expr2), beginloc, endloc, loc);
}

OID Parser::constructAndExpression(const location& beginloc, const location& endloc,
                                   const location& loc, OID expr1, OID expr2) {
  return binaryExpression(ozm::constructAndExpression, beginloc, endloc, loc, expr1, expr2);
}

OID Parser::constructOrExpression(const location& beginloc, const location& endloc,
                                  const location& loc, OID expr1, OID expr2) {
  return binaryExpression(ozm::constructOrExpression, beginloc, endloc, loc, expr1, expr2);
}

OID Parser::constructIsEqualExpression(const location& beginloc, const location& endloc,
                                       const location& loc, OID expr1, OID expr2) {
  return binaryExpression(ozm::constructIsEqualExpression, beginloc, endloc, loc, expr1, expr2);
}

OID Parser::constructIsNotEqualExpression(const location& beginloc, const location& endloc,
                                          const location& loc, OID expr1, OID expr2) {
  return binaryExpression(ozm::constructIsNotEqualExpression, beginloc, endloc, loc, expr1, expr2);
}

OID Parser::constructIsLessExpression(const location& beginloc, const location& endloc,
                                      const location& loc, OID expr1, OID expr2) {
  return binaryExpression(ozm::constructIsLessExpression, beginloc, endloc, loc, expr1, expr2);
}

OID Parser::constructIsLessEqualExpression(const location& beginloc, const location& endloc,
                                           const location& loc, OID expr1, OID expr2) {
  return binaryExpression(ozm::constructIsLessEqualExpression, beginloc, endloc, loc, expr1, expr2);
}

OID Parser::constructIsGreaterExpression(const location& beginloc, const location& endloc,
                                         const location& loc, OID expr1, OID expr2) {
  return binaryExpression(ozm::constructIsGreaterExpression, beginloc, endloc, loc, expr1, expr2);
}

OID Parser::constructIsGreaterEqualExpression(const location& beginloc, const location& endloc,
                                              const location& loc, OID expr1, OID expr2) {
  return binaryExpression(ozm::constructIsGreaterEqualExpression, beginloc, endloc, loc, expr1,
                          expr2);
}

OID Parser::constructPlusExpression(const location& beginloc, const location& endloc,
                                    const location& loc, OID expr1, OID expr2) {
  return binaryExpression(ozm::constructPlusExpression, beginloc, endloc, loc, expr1, expr2);
}

OID Parser::constructMinusExpression(const location& beginloc, const location& endloc,
                                     const location& loc, OID expr1, OID expr2) {
  return binaryExpression(ozm::constructMinusExpression, beginloc, endloc, loc, expr1, expr2);
}

OID Parser::constructIntConstantExpression(const location&, const location&, const location& loc,
                                           const int i) {
  if (skipComponent()) return NULL_OID;
  return updateLocation(ozm::constructIntConstantExpression(m_OM, i), loc);
}

OID Parser::constructBoolConstantExpression(const location&, const location&, const location& loc,
                                            std::string value) {
  if (skipComponent()) return NULL_OID;
  return updateLocation(ozm::constructBoolConstantExpression(m_OM, value), loc);
}

OID Parser::constructDataExpression(const location&, const location&, const location& loc,
                                    std::string value) {
  if (skipComponent()) return NULL_OID;
  return updateLocation(ozm::constructDataExpression(m_OM, value), loc);
}

OID Parser::constructNamedExpression(const location& beginloc, const location& endloc,
                                     const location& loc, const Compound& comp) {
  if (skipComponent()) return NULL_OID;
  const OID expression =
      ozm::constructNamedExpression(m_OM, concatNameIds(comp.names), comp.hasargs, comp.args);
  return updateLocation(expression, beginloc, endloc, loc);
}

OID Parser::constructAssignmentExpression(const location& beginloc, const location& endloc,
                                          const location& loc, const Name& nm, const Name& nm2) {
  if (skipComponent()) return NULL_OID;
  const OID expression = ozm::constructAssignmentExpression(m_OM, nm.id, nm2.id);
  const ozm::AssignmentExpression& built = deref<ozm::AssignmentExpression>(expression);
  updateLocation(built.getVariable(), nm.loc);
  updateLocation(built.getValue(), nm2.loc);
  return updateLocation(expression, beginloc, endloc, loc);
}

}  // namespace language
