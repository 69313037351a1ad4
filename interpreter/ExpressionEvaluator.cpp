// The evaluator walks the expression tree with an explicit stack of pending operators; each
// operator evaluates its left operand before its right one, and "and"/"or" short-circuit. An
// operand without value makes the whole result valueless, so that the stepping code reports the
// uninitialized read as a program error of the run instead of ending the run.
#include "interpreter/ExpressionEvaluator.h"

#include <cassert>
#include <stdexcept>
#include <typeinfo>
#include <vector>

#include "interpreter/StateVector.h"

namespace {

const char* const UninitializedRead =
    "expression could not be evaluated due to uninitialized variable";

enum class Op {
  Leaf,
  Not,
  And,
  Or,
  Equal,
  NotEqual,
  Less,
  LessEqual,
  Greater,
  GreaterEqual,
  Plus,
  Minus
};

/// An operator still waiting for operand values; `second` is null for "not".
struct Pending {
  Op op;
  const ozm::Expression* first;
  const ozm::Expression* second;
  int stage = 0;
  UniqueValue left;
};

template <class T>
const T* as(const ozm::Expression& e) {
  return om::TryCast<T>(&e);
}

template <class T>
bool matchBinary(const ozm::Expression& e, Op op, Pending& out) {
  const T* binary = as<T>(e);
  if (binary == nullptr) return false;
  out = Pending{op, &binary->getExpr1(), &binary->getExpr2(), 0, nullptr};
  return true;
}

/// Fills in the operator of an expression with its operands; false for a leaf.
bool matchOperator(const ozm::Expression& e, Pending& out) {
  if (const auto* negation = as<ozm::BooleanNotExpression>(e)) {
    out = Pending{Op::Not, &negation->getExpr(), nullptr, 0, nullptr};
    return true;
  }
  return matchBinary<ozm::BooleanAndExpression>(e, Op::And, out) ||
         matchBinary<ozm::BooleanOrExpression>(e, Op::Or, out) ||
         matchBinary<ozm::IsEqualExpression>(e, Op::Equal, out) ||
         matchBinary<ozm::IsNotEqualExpression>(e, Op::NotEqual, out) ||
         matchBinary<ozm::IsLessExpression>(e, Op::Less, out) ||
         matchBinary<ozm::IsLessEqualExpression>(e, Op::LessEqual, out) ||
         matchBinary<ozm::IsGreaterExpression>(e, Op::Greater, out) ||
         matchBinary<ozm::IsGreaterEqualExpression>(e, Op::GreaterEqual, out) ||
         matchBinary<ozm::PlusExpression>(e, Op::Plus, out) ||
         matchBinary<ozm::MinusExpression>(e, Op::Minus, out);
}

const IntStateVariableValue& asInt(const UniqueValue& value) {
  return dynamic_cast<const IntStateVariableValue&>(*value);
}

UniqueValue boolean(bool b) {
  return std::make_unique<BoolStateVariableValue>(b);
}

UniqueValue combine(Op op, const UniqueValue& left, const UniqueValue& right) {
  assert(left != nullptr && right != nullptr && "valueless operands end the operator early");
  switch (op) {
    case Op::Equal:
      return boolean(*left == *right);
    case Op::NotEqual:
      return boolean(*left != *right);
    case Op::Less:
      return boolean(asInt(left) < asInt(right));
    case Op::LessEqual:
      return boolean(asInt(left) <= asInt(right));
    case Op::Greater:
      return boolean(asInt(left) > asInt(right));
    case Op::GreaterEqual:
      return boolean(asInt(left) >= asInt(right));
    case Op::Plus:
      return std::make_unique<IntStateVariableValue>(asInt(left) + asInt(right));
    case Op::Minus:
      return std::make_unique<IntStateVariableValue>(asInt(left) - asInt(right));
    default:
      break;
  }
  assert(false && "not a combining operator");
  return nullptr;
}

UniqueValue variableValue(const StateVector& state, const ozm::VariableReference& ref) {
  const StateVariableValue* value = state.getValue(ref.getDeclaration().getOid());
  return value != nullptr ? value->clone() : nullptr;
}

UniqueValue leafValue(const StateVector& state, const ozm::Expression& e) {
  if (auto* c = as<ozm::BooleanConstantExpression>(e)) {
    return std::make_unique<BoolStateVariableValue>(c->getValue());
  }
  if (auto* c = as<ozm::IntConstantExpression>(e)) {
    return std::make_unique<IntStateVariableValue>(c->getValue());
  }
  if (auto* c = as<ozm::EnumConstantExpression>(e)) {
    return std::make_unique<EnumStateVariableValue>(c->getValue().getDeclaration());
  }
  if (auto* test = as<ozm::EnumVariableValueExpression>(e)) {
    const StateVariableValue* value = state.getValue(test->getVariable().getDeclaration().getOid());
    if (value == nullptr) return boolean(false);
    return boolean(*value == EnumStateVariableValue(test->getValue().getDeclaration()));
  }
  if (auto* v = as<ozm::VariableExpression>(e)) return variableValue(state, v->getVariable());
  if (as<ozm::FunctionCallExpression>(e)) {
    throw std::runtime_error("FunctionCallExpression must be executed. No in-place evaluation.");
  }
  if (as<ozm::ActionExpression>(e)) {
    throw std::runtime_error("ActionExpression must be executed. No in-place evaluation.");
  }
  if (as<ozm::DataExpression>(e)) throw std::runtime_error("DataExpression can not be evaluated.");
  throw std::runtime_error("Unhandled expression type");
}

}  // namespace

bool ExpressionEvaluator::isTrue(const StateVariableValue* value) {
  if (value == nullptr) throw std::runtime_error(UninitializedRead);
  return dynamic_cast<const BoolStateVariableValue&>(*value) == BoolStateVariableValue(true);
}

UniqueValue ExpressionEvaluator::evaluate(const ozm::Expression& root) const {
  std::vector<Pending> stack;
  UniqueValue result;
  auto descend = [&](const ozm::Expression& e) {
    Pending p{Op::Leaf, nullptr, nullptr, 0, nullptr};
    if (matchOperator(e, p)) {
      stack.push_back(std::move(p));
    } else {
      result = leafValue(state, e);
    }
  };
  descend(root);
  while (!stack.empty()) {
    Pending& top = stack.back();
    if (top.stage == 0) {
      top.stage = 1;
      descend(*top.first);
      continue;
    }
    if (result == nullptr) {
      // No value for an operand is no value for the operator; a right operand still waiting
      // is not evaluated.
      stack.pop_back();
      continue;
    }
    if (top.op == Op::Not) {
      result = boolean(!isTrue(result.get()));
      stack.pop_back();
      continue;
    }
    if (top.op == Op::And || top.op == Op::Or) {
      bool value = isTrue(result.get());
      bool decided = top.op == Op::And ? !value : value;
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
      top.left = std::move(result);
      descend(*top.second);
      continue;
    }
    result = combine(top.op, top.left, result);
    stack.pop_back();
  }
  return result;
}
