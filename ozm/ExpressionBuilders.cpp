// Builders of expressions.
#include "ozm/ExpressionBuilders.h"

#include "ozm/BuilderProtocol.h"

namespace ozm {

namespace {

constexpr std::string_view FalseText = "false";

template <typename T>
OID constructBinaryExpression(om::ObjectModel& OM, OID expr1, OID expr2) {
  T copy(create<T>(OM));
  copy.setExpr1(deref<Expression>(expr1, OM));
  copy.setExpr2(deref<Expression>(expr2, OM));
  OM.update(copy);
  return copy.getOid();
}

}  // namespace

OID constructNotExpression(om::ObjectModel& OM, OID expr) {
  BooleanNotExpression copy(create<BooleanNotExpression>(OM));
  copy.setExpr(deref<Expression>(expr, OM));
  OM.update(copy);
  return copy.getOid();
}

OID constructAndExpression(om::ObjectModel& OM, OID expr1, OID expr2) {
  return constructBinaryExpression<BooleanAndExpression>(OM, expr1, expr2);
}

OID constructOrExpression(om::ObjectModel& OM, OID expr1, OID expr2) {
  return constructBinaryExpression<BooleanOrExpression>(OM, expr1, expr2);
}

OID constructIsEqualExpression(om::ObjectModel& OM, OID expr1, OID expr2) {
  return constructBinaryExpression<IsEqualExpression>(OM, expr1, expr2);
}

OID constructIsNotEqualExpression(om::ObjectModel& OM, OID expr1, OID expr2) {
  return constructBinaryExpression<IsNotEqualExpression>(OM, expr1, expr2);
}

OID constructIsLessExpression(om::ObjectModel& OM, OID expr1, OID expr2) {
  return constructBinaryExpression<IsLessExpression>(OM, expr1, expr2);
}

OID constructIsLessEqualExpression(om::ObjectModel& OM, OID expr1, OID expr2) {
  return constructBinaryExpression<IsLessEqualExpression>(OM, expr1, expr2);
}

OID constructIsGreaterExpression(om::ObjectModel& OM, OID expr1, OID expr2) {
  return constructBinaryExpression<IsGreaterExpression>(OM, expr1, expr2);
}

OID constructIsGreaterEqualExpression(om::ObjectModel& OM, OID expr1, OID expr2) {
  return constructBinaryExpression<IsGreaterEqualExpression>(OM, expr1, expr2);
}

OID constructPlusExpression(om::ObjectModel& OM, OID expr1, OID expr2) {
  return constructBinaryExpression<PlusExpression>(OM, expr1, expr2);
}

OID constructMinusExpression(om::ObjectModel& OM, OID expr1, OID expr2) {
  return constructBinaryExpression<MinusExpression>(OM, expr1, expr2);
}

OID constructIntConstantExpression(om::ObjectModel& OM, const int i) {
  IntConstantExpression copy(create<IntConstantExpression>(OM));
  copy.setValue(i);
  OM.update(copy);
  return copy.getOid();
}

OID constructBoolConstantExpression(om::ObjectModel& OM, std::string value) {
  return ConstructBooleanConstantExpression(OM, value == FalseText ? boolFalse : boolTrue);
}

OID ConstructBooleanConstantExpression(om::ObjectModel& om, BooleanValue bv) {
  BooleanConstantExpression copy(create<BooleanConstantExpression>(om));
  copy.setValue(bv);
  om.update(copy);
  return copy.getOid();
}

OID constructDataExpression(om::ObjectModel& OM, std::string value) {
  DataExpression copy(create<DataExpression>(OM));
  copy.setValue(value);
  OM.update(copy);
  return copy.getOid();
}

OID constructNamedExpression(om::ObjectModel& OM, const std::string& nm, const bool hasargs,
                             const OidVec& args) {
  NameExpression copy(create<NameExpression>(OM));
  copy.setName(nm);
  copy.setParentheses(hasargs);
  copy.setArguments(args);
  OM.update(copy);
  return copy.getOid();
}

OID constructAssignmentExpression(om::ObjectModel& OM, const std::string& nm,
                                  const std::string& nm2) {
  AssignmentExpression copy(create<AssignmentExpression>(OM));
  copy.setVariable(deref<VariableReference>(createNamed<VariableReference>(OM, nm), OM));
  copy.setValue(deref<Expression>(constructNamedExpression(OM, nm2, false, OidVec()), OM));
  OM.update(copy);
  return copy.getOid();
}

OID ConstructEnumConstantExpression(om::ObjectModel& om, const EnumValueDeclaration& evd) {
  EnumConstantExpression copy(create<EnumConstantExpression>(om));
  EnumValueReference value(copy.getValue());
  value.setDeclaration(evd);
  value.setName(evd.getName());
  om.update(value);
  copy.setValue(deref<EnumValueReference>(value.getOid(), om));
  om.update(copy);
  return copy.getOid();
}

}  // namespace ozm
