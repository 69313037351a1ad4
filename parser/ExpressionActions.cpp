// Model-building actions of expressions.
#include "ozm/AllClasses.g.h"
#include "ozm/ExpressionBuilders.h"
#include "parser/Parser.h"

namespace language {

// Turns parsed expressions into model objects, from the operands up: an operator action receives
// the identities of operands already built and returns that of the new expression. Every action
// first tests skipComponent() and returns NULL_OID without touching the model when it holds. The
// ten two-operand actions differ only in the builder they pass to binaryExpression, which does the
// test and the placement for them. Constants and data expressions are placed by loc alone, while
// the other expressions also use the begin and end locations.
OID Parser::constructNotExpression(const location& beginloc, const location& endloc,
                                   const location& loc, OID expr) {
  if (skipComponent()) return NULL_OID;
  return ozm::constructNotExpression(m_OM, expr, placementOf(beginloc, endloc, loc));
}

// Takes the builder as a parameter, so the skip test and the placement stay the same for all
// two-operand expressions. A new operator needs a builder with the same signature. Operands are
// passed in the order received.
OID Parser::binaryExpression(BinaryBuilder build, const location& beginloc, const location& endloc,
                             const location& loc, OID expr1, OID expr2) {
  if (skipComponent()) return NULL_OID;
  return build(m_OM, expr1, expr2, placementOf(beginloc, endloc, loc));
}

// No skip test is needed here, as binaryExpression makes it before calling the builder.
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

// Operand order matters here: for 5 - 3, expr1 must be the 5 and expr2 the 3, and binaryExpression
// keeps them so.
OID Parser::constructMinusExpression(const location& beginloc, const location& endloc,
                                     const location& loc, OID expr1, OID expr2) {
  return binaryExpression(ozm::constructMinusExpression, beginloc, endloc, loc, expr1, expr2);
}

// The begin and end locations are left unnamed because a constant is placed by loc alone.
OID Parser::constructIntConstantExpression(const location&, const location&, const location& loc,
                                           const int i) {
  if (skipComponent()) return NULL_OID;
  return ozm::constructIntConstantExpression(m_OM, i, placementOf(loc));
}

// The value is handed to the builder as text; no conversion to a truth value happens here.
OID Parser::constructBoolConstantExpression(const location&, const location&, const location& loc,
                                            std::string value) {
  if (skipComponent()) return NULL_OID;
  return ozm::constructBoolConstantExpression(m_OM, value, placementOf(loc));
}

OID Parser::constructDataExpression(const location&, const location&, const location& loc,
                                    std::string value) {
  if (skipComponent()) return NULL_OID;
  return ozm::constructDataExpression(m_OM, value, placementOf(loc));
}

// The parts of a compound name are joined into one identifier. Whether arguments were written is
// passed separately from the list, because f and f() both have an empty argument list.
OID Parser::constructNamedExpression(const location& beginloc, const location& endloc,
                                     const location& loc, const Compound& comp) {
  if (skipComponent()) return NULL_OID;
  return ozm::constructNamedExpression(m_OM, concatNameIds(comp.names), comp.hasargs,
                                       comp.copiedArgs(), placementOf(beginloc, endloc, loc));
}

// Both sides are plain names, not expression objects, so they are passed as text. Each name gets
// its own placement besides that of the whole assignment, so a later message can point at the one
// concerned.
OID Parser::constructAssignmentExpression(const location& beginloc, const location& endloc,
                                          const location& loc, const Name& nm, const Name& nm2) {
  if (skipComponent()) return NULL_OID;
  return ozm::constructAssignmentExpression(m_OM, nm.id, nm2.id, placementOf(beginloc, endloc, loc),
                                            placementOf(nm.loc), placementOf(nm2.loc));
}

}  // namespace language
