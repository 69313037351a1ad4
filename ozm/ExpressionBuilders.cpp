// Builders of expressions.
#include "ozm/ExpressionBuilders.h"

#include "ozm/BuilderProtocol.h"

namespace ozm {

namespace {

constexpr std::string_view FalseText = "false";

// Shared by the ten two-operand builders, so T must offer setExpr1 and setExpr2. The operands are
// named by OID and have to exist in OM already; they are linked as they are, not copied.
template <typename T>
OID constructBinaryExpression(om::ObjectModel& OM, OID expr1, OID expr2, const Placement& at) {
  auto built = build<T>(OM);
  built->setExpr1(deref<Expression>(expr1, OM));
  built->setExpr2(deref<Expression>(expr2, OM));
  // All members are set before this step because built is moved away here; afterwards the object
  // is reached through the model, by the OID returned.
  return storeAt(OM, std::move(built), at).getOid();
}

// Returns the stored object rather than its OID, because constructAssignmentExpression hands it
// straight to setValue.
const NameExpression& storeNamedExpression(om::ObjectModel& OM, const std::string& nm,
                                           const bool hasargs, const OidVec& args,
                                           const Placement& at) {
  auto built = build<NameExpression>(OM);
  built->setName(nm);
  // Set apart from the argument list, so a call without arguments (hasargs true, args empty) stays
  // distinct from a plain name (hasargs false, args empty).
  built->setParentheses(hasargs);
  built->setArguments(args);
  return storeAt(OM, std::move(built), at);
}

}  // namespace

OID constructNotExpression(om::ObjectModel& OM, OID expr, const Placement& at) {
  auto built = build<BooleanNotExpression>(OM);
  built->setExpr(deref<Expression>(expr, OM));
  return storeAt(OM, std::move(built), at).getOid();
}

OID constructAndExpression(om::ObjectModel& OM, OID expr1, OID expr2, const Placement& at) {
  return constructBinaryExpression<BooleanAndExpression>(OM, expr1, expr2, at);
}

OID constructOrExpression(om::ObjectModel& OM, OID expr1, OID expr2, const Placement& at) {
  return constructBinaryExpression<BooleanOrExpression>(OM, expr1, expr2, at);
}

OID constructIsEqualExpression(om::ObjectModel& OM, OID expr1, OID expr2, const Placement& at) {
  return constructBinaryExpression<IsEqualExpression>(OM, expr1, expr2, at);
}

OID constructIsNotEqualExpression(om::ObjectModel& OM, OID expr1, OID expr2, const Placement& at) {
  return constructBinaryExpression<IsNotEqualExpression>(OM, expr1, expr2, at);
}

// Operand order is kept: expr1 goes to setExpr1 and expr2 to setExpr2, so swapping the arguments
// builds a different comparison.
OID constructIsLessExpression(om::ObjectModel& OM, OID expr1, OID expr2, const Placement& at) {
  return constructBinaryExpression<IsLessExpression>(OM, expr1, expr2, at);
}

OID constructIsLessEqualExpression(om::ObjectModel& OM, OID expr1, OID expr2, const Placement& at) {
  return constructBinaryExpression<IsLessEqualExpression>(OM, expr1, expr2, at);
}

OID constructIsGreaterExpression(om::ObjectModel& OM, OID expr1, OID expr2, const Placement& at) {
  return constructBinaryExpression<IsGreaterExpression>(OM, expr1, expr2, at);
}

OID constructIsGreaterEqualExpression(om::ObjectModel& OM, OID expr1, OID expr2,
                                      const Placement& at) {
  return constructBinaryExpression<IsGreaterEqualExpression>(OM, expr1, expr2, at);
}

OID constructPlusExpression(om::ObjectModel& OM, OID expr1, OID expr2, const Placement& at) {
  return constructBinaryExpression<PlusExpression>(OM, expr1, expr2, at);
}

// Nothing is evaluated: over the constants 5 and 3 this stores a MinusExpression with both as
// operands, not a constant 2.
OID constructMinusExpression(om::ObjectModel& OM, OID expr1, OID expr2, const Placement& at) {
  return constructBinaryExpression<MinusExpression>(OM, expr1, expr2, at);
}

OID constructIntConstantExpression(om::ObjectModel& OM, const int i, const Placement& at) {
  auto built = build<IntConstantExpression>(OM);
  built->setValue(i);
  return storeAt(OM, std::move(built), at).getOid();
}

OID constructBoolConstantExpression(om::ObjectModel& OM, std::string value, const Placement& at) {
  return ConstructBooleanConstantExpression(OM, value == FalseText ? boolFalse : boolTrue, at);
}

// Takes the enumeration value itself; constructBoolConstantExpression ends here once it has turned
// its text into one.
OID ConstructBooleanConstantExpression(om::ObjectModel& om, BooleanValue bv, const Placement& at) {
  auto built = build<BooleanConstantExpression>(om);
  built->setValue(bv);
  return storeAt(om, std::move(built), at).getOid();
}

// The text is stored as given, with no parsing or check.
OID constructDataExpression(om::ObjectModel& OM, std::string value, const Placement& at) {
  auto built = build<DataExpression>(OM);
  built->setValue(value);
  return storeAt(OM, std::move(built), at).getOid();
}

OID constructNamedExpression(om::ObjectModel& OM, const std::string& nm, const bool hasargs,
                             const OidVec& args, const Placement& at) {
  return storeNamedExpression(OM, nm, hasargs, args, at).getOid();
}

// Makes three objects, each with its own placement: the assignment, the variable reference and the
// value. A placement left at its default leaves that part without a file, even when at has one.
OID constructAssignmentExpression(om::ObjectModel& OM, const std::string& nm,
                                  const std::string& nm2, const Placement& at,
                                  const Placement& variableAt, const Placement& valueAt) {
  auto built = build<AssignmentExpression>(OM);
  built->setVariable(createNamed<VariableReference>(OM, nm, variableAt));
  // The value is a name expression without parentheses or arguments, whatever nm2 holds.
  built->setValue(storeNamedExpression(OM, nm2, false, OidVec(), valueAt));
  return storeAt(OM, std::move(built), at).getOid();
}

// Takes no Placement, so neither object gets a source location here; a caller that needs one can
// pass the returned OID to UpdateLocation.
OID ConstructEnumConstantExpression(om::ObjectModel& om, const EnumValueDeclaration& evd) {
  // Its one required child comes right after it, where creating it would have put that child.
  auto built = buildAlone<EnumConstantExpression>(om);
  auto value = build<EnumValueReference>(om);
  // Binds directly to evd, with no search by name. evd must be stored in om, as single-member
  // writers look up the target's identity in the owner's model.
  value->setDeclaration(evd);
  value->setName(evd.getName());
  // The reference is stored before it is set as the value, so that its identity can be found in
  // the model; the constant follows last, once complete.
  built->setValue(store(om, std::move(value)));
  return store(om, std::move(built)).getOid();
}

}  // namespace ozm
