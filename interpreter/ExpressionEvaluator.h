// Evaluation of expressions against the variables of a state vector, with an explicit stack so
// that deeply nested expressions do not exhaust the native stack.
#pragma once

#include "interpreter/StateVariableValue.h"
#include "objectmodel/OID.h"
#include "ozm/AllClasses.g.h"

class StateVector;

/// A guard read off the model once: most guards are a boolean variable, perhaps negated, and
/// are then tested by the variable's identity alone, without walking the expression.
struct CompiledGuard {
  const ozm::Expression* expression = nullptr;
  /// Whether the guard is a plain or negated variable, `variable`.
  bool plain = false;
  bool negated = false;
  OID variable{};

  static CompiledGuard of(const ozm::Expression& expression);
};

class ExpressionEvaluator {
 public:
  explicit ExpressionEvaluator(const StateVector& state) : state(state) {}

  /// A new value, or null when a variable that the expression reads has no value.
  UniqueValue evaluate(const ozm::Expression& root) const;
  /// Whether the expression is the boolean true, with the same failures as isTrue(evaluate()).
  bool holds(const ozm::Expression& root) const;
  /// The same answer for the guard's expression.
  bool holds(const CompiledGuard& guard) const;

  /// Compared with the boolean true: another kind throws std::bad_cast, an unknown boolean
  /// "Invalid use of BooleanValue boolUnknown"; no value at all is an uninitialized read.
  static bool isTrue(const StateVariableValue* value);

 private:
  const StateVector& state;
};
