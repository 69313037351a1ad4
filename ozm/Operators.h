// The operands of operator expressions, read alike for every operator class of the metamodel.
#pragma once

#include "ozm/AllClasses.g.h"

namespace ozm {

struct BinaryOperands {
  BinaryOperatorKind kind;
  const Expression& first;
  const Expression& second;
};

/// Expr1 and Expr2 of an expression whose class is one of OZM_BINARY_OPERATOR_CLASSES.
BinaryOperands getBinaryOperands(const Expression& expr);

}  // namespace ozm
