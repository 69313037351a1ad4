// Builders of expressions.
#include "ozm/ExpressionBuilders.h"

#include "ozm/BuilderProtocol.h"

namespace ozm {

namespace {

constexpr std::string_view FalseText = "false";

template <typename T>
OID constructBinaryExpression(om::ObjectModel& OM, OID expr1, OID expr2) {
  auto built = build<T>(OM);
  built->setExpr1(deref<Expression>(expr1, OM));
  built->setExpr2(deref<Expression>(expr2, OM));
  return store(OM, std::move(built));
}

}  // namespace

OID constructNotExpression(om::ObjectModel& OM, OID expr) {
  auto built = build<BooleanNotExpression>(OM);
  built->setExpr(deref<Expression>(expr, OM));
  return store(OM, std::move(built));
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
  auto built = build<IntConstantExpression>(OM);
  built->setValue(i);
  return store(OM, std::move(built));
}

OID constructBoolConstantExpression(om::ObjectModel& OM, std::string value) {
  return ConstructBooleanConstantExpression(OM, value == FalseText ? boolFalse : boolTrue);
}

OID ConstructBooleanConstantExpression(om::ObjectModel& om, BooleanValue bv) {
  auto built = build<BooleanConstantExpression>(om);
  built->setValue(bv);
  return store(om, std::move(built));
}

OID constructDataExpression(om::ObjectModel& OM, std::string value) {
  auto built = build<DataExpression>(OM);
  built->setValue(value);
  return store(OM, std::move(built));
}

OID constructNamedExpression(om::ObjectModel& OM, const std::string& nm, const bool hasargs,
                             const OidVec& args) {
  auto built = build<NameExpression>(OM);
  built->setName(nm);
  built->setParentheses(hasargs);
  built->setArguments(args);
  return store(OM, std::move(built));
}

OID constructAssignmentExpression(om::ObjectModel& OM, const std::string& nm,
                                  const std::string& nm2) {
  auto built = build<AssignmentExpression>(OM);
  built->setVariable(deref<VariableReference>(createNamed<VariableReference>(OM, nm), OM));
  built->setValue(deref<Expression>(constructNamedExpression(OM, nm2, false, OidVec()), OM));
  return store(OM, std::move(built));
}

OID ConstructEnumConstantExpression(om::ObjectModel& om, const EnumValueDeclaration& evd) {
  // Its one required child comes right after it, where creating it would have put that child.
  auto built = buildAlone<EnumConstantExpression>(om);
  auto value = build<EnumValueReference>(om);
  value->setDeclaration(evd);
  value->setName(evd.getName());
  built->setValue(deref<EnumValueReference>(store(om, std::move(value)), om));
  return store(om, std::move(built));
}

}  // namespace ozm
