// One case per binary operator class, from the metamodel's table.
#include "ozm/Operators.h"

namespace ozm {

namespace {

template <class T>
BinaryOperands operandsOf(const Expression& expr, BinaryOperatorKind kind) {
  const auto& binary = static_cast<const T&>(expr);
  return BinaryOperands{kind, binary.getExpr1(), binary.getExpr2()};
}

}  // namespace

BinaryOperands getBinaryOperands(const Expression& expr) {
  const BinaryOperatorKind kind = binaryOperatorKindOf(expr);
  switch (kind) {
#define OZM_OPERANDS(C) OZM_BINARY_OPERATOR_CASE(C) return operandsOf<C>(expr, kind);
    OZM_BINARY_OPERATOR_CLASSES(OZM_OPERANDS)
#undef OZM_OPERANDS
  }
  unreachableKind();
}

}  // namespace ozm
