// The evaluator walks the expression tree with an explicit stack of pending operators; each
// operator evaluates its left operand before its right one, and "and"/"or" short-circuit. An
// operand without value makes the whole result valueless, so that the stepping code reports the
// uninitialized read as a program error of the run instead of ending the run.
#include "interpreter/ExpressionEvaluator.h"

#include <cassert>
#include <optional>
#include <stdexcept>
#include <typeinfo>
#include <vector>

#include "interpreter/StateVector.h"
#include "ozm/Operators.h"
#include "ozm/Visit.g.h"

namespace {

// Thrown by isTrue() when it is handed a null value. evaluate() itself passes null upward without
// throwing, so the message appears once a caller asks for the truth of the outcome.
const char* const UninitializedRead =
    "expression could not be evaluated due to uninitialized variable";

using Binary = ozm::BinaryOperatorKind;

/// An operator still waiting for operand values; `second` is null for "not".
struct Pending {
  // When set, `op` is just a value-initialized placeholder; evaluate() tests this flag before it
  // looks at `op`.
  bool negation;
  Binary op;
  const ozm::Expression* first;
  const ozm::Expression* second;
  // 0: no operand started; 1: the first operand has been started; 2: the second has been started
  // too. From stage 1 on, when the operator is on top of the stack again, `result` in evaluate()
  // holds the outcome of the operand started last.
  int stage = 0;
  // Keeps the left value while the right operand is evaluated; it stays null for "not", "and" and
  // "or", which need no stored operand.
  UniqueValue left;
};

/// The operator of an expression with its operands; nothing for a leaf.
std::optional<Pending> tryGetOperator(const ozm::Expression& e) {
  return ozm::visit(
      e,
      ozm::Overloaded{
          [](const ozm::BooleanNotExpression& negation) -> std::optional<Pending> {
            return Pending{true, Binary{}, &negation.getExpr(), nullptr, 0, nullptr};
          },
          [&e](const ozm::BinaryOperator auto&) -> std::optional<Pending> {
            const ozm::BinaryOperands operands = ozm::getBinaryOperands(e);
            return Pending{false, operands.kind, &operands.first, &operands.second, 0, nullptr};
          },
          [](const ozm::AnyOf<
              ozm::Expression, ozm::AssignmentExpression, ozm::EnumVariableValueExpression,
              ozm::VariableExpression, ozm::BooleanConstantExpression, ozm::EnumConstantExpression,
              ozm::IntConstantExpression, ozm::ActionExpression, ozm::FunctionCallExpression,
              ozm::DataExpression, ozm::NameExpression> auto&) -> std::optional<Pending> {
            return std::nullopt;
          },
      });
}

// The reference cast throws std::bad_cast when the value is not an integer. The pointer is
// dereferenced unchecked, so callers must rule out null first, as combine() does with its assert.
const IntStateVariableValue& asInt(const UniqueValue& value) {
  return dynamic_cast<const IntStateVariableValue&>(*value);
}

UniqueValue boolean(bool b) {
  return std::make_unique<BoolStateVariableValue>(b);
}

UniqueValue combine(Binary op, const UniqueValue& left, const UniqueValue& right) {
  assert(left != nullptr && right != nullptr && "valueless operands end the operator early");
  switch (op) {
    case Binary::IsEqualExpression:
      // Equality works on the base class, so it is not limited to integers as the ordering and
      // arithmetic cases below are.
      return boolean(*left == *right);
    case Binary::IsNotEqualExpression:
      return boolean(*left != *right);
    case Binary::IsLessExpression:
      return boolean(asInt(left) < asInt(right));
    case Binary::IsLessEqualExpression:
      return boolean(asInt(left) <= asInt(right));
    case Binary::IsGreaterExpression:
      return boolean(asInt(left) > asInt(right));
    case Binary::IsGreaterEqualExpression:
      return boolean(asInt(left) >= asInt(right));
    case Binary::PlusExpression:
      return std::make_unique<IntStateVariableValue>(asInt(left) + asInt(right));
    case Binary::MinusExpression:
      return std::make_unique<IntStateVariableValue>(asInt(left) - asInt(right));
    // evaluate() settles both of these itself, because the right operand may have to be skipped,
    // so they do not arrive here.
    case Binary::BooleanAndExpression:
    case Binary::BooleanOrExpression:
      break;
  }
  assert(false && "not a combining operator");
  return nullptr;
}

UniqueValue variableValue(const StateVector& state, const ozm::VariableReference& ref) {
  const StateVariableValue* value = state.getValue(ref.getDeclaration().getOid());
  // The clone gives the caller a value of its own, which evaluate() can move around without
  // touching the state. Null stands for a variable without a value.
  return value != nullptr ? value->clone() : nullptr;
}

UniqueValue enumTestValue(const StateVector& state, const ozm::EnumVariableValueExpression& test) {
  const StateVariableValue* value = state.getValue(test.getVariable().getDeclaration().getOid());
  // Unlike variableValue(), a missing value here gives false and not null, so the test does not
  // make the enclosing expression valueless, and "not" around it yields true.
  if (value == nullptr) return boolean(false);
  return boolean(*value == EnumStateVariableValue(test.getValue().getDeclaration()));
}

UniqueValue leafValue(const StateVector& state, const ozm::Expression& e) {
  return ozm::visit(
      e,
      ozm::Overloaded{
          [](const ozm::BooleanConstantExpression& constant) -> UniqueValue {
            return std::make_unique<BoolStateVariableValue>(constant.getValue());
          },
          [](const ozm::IntConstantExpression& constant) -> UniqueValue {
            return std::make_unique<IntStateVariableValue>(constant.getValue());
          },
          [](const ozm::EnumConstantExpression& constant) -> UniqueValue {
            return std::make_unique<EnumStateVariableValue>(constant.getValue().getDeclaration());
          },
          [&state](const ozm::EnumVariableValueExpression& test) -> UniqueValue {
            return enumTestValue(state, test);
          },
          [&state](const ozm::VariableExpression& variable) -> UniqueValue {
            return variableValue(state, variable.getVariable());
          },
          [](const ozm::FunctionCallExpression&) -> UniqueValue {
            throw std::runtime_error(
                "FunctionCallExpression must be executed. No in-place evaluation.");
          },
          [](const ozm::ActionExpression&) -> UniqueValue {
            throw std::runtime_error("ActionExpression must be executed. No in-place evaluation.");
          },
          [](const ozm::DataExpression&) -> UniqueValue {
            throw std::runtime_error("DataExpression can not be evaluated.");
          },
          [](const ozm::AnyOf<ozm::Expression, ozm::AssignmentExpression,
                              ozm::NameExpression> auto&) -> UniqueValue {
            throw std::runtime_error("Unhandled expression type");
          },
          [](const ozm::UnaryOperator auto&) -> UniqueValue {
            // evaluate() asks tryGetOperator() first and sends operators to the stack, so this
            // overload and the next one are not reached from there.
            throw std::runtime_error("Unhandled expression type");
          },
          [](const ozm::BinaryOperator auto&) -> UniqueValue {
            throw std::runtime_error("Unhandled expression type");
          },
      });
}

/// The known truth of a boolean variable, negated or not; none for a variable without a known
/// boolean, which the general evaluation then reports as it would.
std::optional<bool> variableTruth(const StateVector& state, OID variable, bool negated) {
  const StateVariableValue* value = state.getValue(variable);
  // Booleans have no subclass, so the exact type answers what a dynamic_cast would.
  if (value == nullptr || typeid(*value) != typeid(BoolStateVariableValue)) return std::nullopt;
  const auto& boolean = static_cast<const BoolStateVariableValue&>(*value);
  // An unknown boolean is left to the general evaluation, so that the failure comes from isTrue()
  // as for any other expression.
  if (boolean.bv == ozm::boolUnknown) return std::nullopt;
  // Inequality of two bools is an exclusive or: a true variable under one negation gives true !=
  // true, which is false.
  return boolean.getValue() != negated;
}

}  // namespace

// The guard keeps a pointer to the expression and does not own it, so the expression must outlive
// the guard.
CompiledGuard CompiledGuard::of(const ozm::Expression& expression) {
  CompiledGuard guard;
  guard.expression = &expression;
  const ozm::Expression* operand = &expression;
  // Nested negations reduce to their parity: for "not not x" the flag goes false, true, false and
  // the operand ends at x. If the operand turns out not to be a variable, `plain` stays false and
  // the flag goes unread.
  while (const ozm::BooleanNotExpression* negation = operand->asBooleanNotExpression()) {
    guard.negated = !guard.negated;
    operand = &negation->getExpr();
  }
  if (const ozm::VariableExpression* variable = operand->asVariableExpression()) {
    guard.plain = true;
    guard.variable = variable->getVariable().getDeclaration().getOid();
  }
  return guard;
}

bool ExpressionEvaluator::holds(const ozm::Expression& root) const {
  return holds(CompiledGuard::of(root));
}

bool ExpressionEvaluator::holds(const CompiledGuard& guard) const {
  if (guard.plain) {
    if (const std::optional<bool> truth = variableTruth(state, guard.variable, guard.negated))
      return *truth;
  }
  // This evaluates the whole original expression, including its leading negations, so `negated`
  // must not be applied again.
  return isTrue(evaluate(*guard.expression).get());
}

bool ExpressionEvaluator::isTrue(const StateVariableValue* value) {
  if (value == nullptr) throw std::runtime_error(UninitializedRead);
  return dynamic_cast<const BoolStateVariableValue&>(*value) == BoolStateVariableValue(true);
}

// `result` carries the value finished last up to the operator on top of the stack. For 1 + 2 < 4,
// "<" is pushed, then "+"; "+" stores 1 as its left value, receives 2 and leaves 3; "<" stores 3,
// receives 4 and leaves true.
UniqueValue ExpressionEvaluator::evaluate(const ozm::Expression& root) const {
  std::vector<Pending> stack;
  UniqueValue result;
  // A leaf sets `result` at once, while an operator is merely pushed and leaves `result` as it
  // was. That stale value does no harm, since a new operator starts at stage 0, which is handled
  // before `result` is read.
  auto descend = [&](const ozm::Expression& e) {
    if (std::optional<Pending> p = tryGetOperator(e)) {
      stack.push_back(std::move(*p));
    } else {
      result = leafValue(state, e);
    }
  };
  descend(root);
  while (!stack.empty()) {
    Pending& top = stack.back();
    if (top.stage == 0) {
      // The stage must be advanced before descending: descend() may grow the vector and leave
      // `top` dangling, which is also why the loop continues right after each call.
      top.stage = 1;
      descend(*top.first);
      continue;
    }
    if (result == nullptr) {
      // No value for an operand is no value for the operator; a right operand still waiting
      // is not evaluated.
      stack.pop_back();
      // The null stays in `result`, so the enclosing operators are popped in turn and null is
      // returned. "x and false" with x unset is therefore valueless, while "false and x" is false
      // without x being read.
      continue;
    }
    if (top.negation) {
      result = boolean(!isTrue(result.get()));
      stack.pop_back();
      continue;
    }
    if (top.op == Binary::BooleanAndExpression || top.op == Binary::BooleanOrExpression) {
      bool value = isTrue(result.get());
      // "and" is settled by a false left operand, "or" by a true one. With "true and false", stage
      // 1 is undecided and the right operand is started; at stage 2 `value` is the right operand's
      // truth, which is then the answer.
      bool decided = top.op == Binary::BooleanAndExpression ? !value : value;
      if (top.stage == 1 && !decided) {
        top.stage = 2;
        descend(*top.second);
        continue;
      }
      result = boolean(value);
      stack.pop_back();
      continue;
    }
    if (top.stage == 1) {
      top.stage = 2;
      // Moving leaves `result` null, but the null test above does not mistake this for a missing
      // value: a leaf overwrites it, and a pushed operator first passes through stage 0.
      top.left = std::move(result);
      descend(*top.second);
      continue;
    }
    // The left value lives in the stack entry, so it has to be combined before the entry is
    // popped.
    result = combine(top.op, top.left, result);
    stack.pop_back();
  }
  return result;
}
