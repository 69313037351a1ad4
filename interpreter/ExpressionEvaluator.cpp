// The evaluator walks the expression tree with an explicit stack of pending operators; each
// operator evaluates its left operand before its right one, and "and"/"or" short-circuit.
#include "interpreter/ExpressionEvaluator.h"

#include <cassert>
#include <stdexcept>
#include <typeinfo>
#include <vector>

#include "interpreter/StateVector.h"

namespace {

const char* const UninitializedRead = "expression could not be evaluated due to uninitialized variable";

enum class Op { Leaf, Not, And, Or, Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Plus, Minus };

struct Pending {
  const ozm::Expression* expr;
  Op op;
  int stage = 0;
  UniqueValue left;
};

template <class T>
const T* as(const ozm::Expression& e) {
  return dynamic_cast<const T*>(&e);
}

/// The operator of an expression with operands; Leaf for everything else.
Op operatorOf(const ozm::Expression& e) {
  if (as<ozm::BooleanNotExpression>(e)) return Op::Not;
  if (as<ozm::BooleanAndExpression>(e)) return Op::And;
  if (as<ozm::BooleanOrExpression>(e)) return Op::Or;
  if (as<ozm::IsEqualExpression>(e)) return Op::Equal;
  if (as<ozm::IsNotEqualExpression>(e)) return Op::NotEqual;
  if (as<ozm::IsLessExpression>(e)) return Op::Less;
  if (as<ozm::IsLessEqualExpression>(e)) return Op::LessEqual;
  if (as<ozm::IsGreaterExpression>(e)) return Op::Greater;
  if (as<ozm::IsGreaterEqualExpression>(e)) return Op::GreaterEqual;
  if (as<ozm::PlusExpression>(e)) return Op::Plus;
  if (as<ozm::MinusExpression>(e)) return Op::Minus;
  return Op::Leaf;
}

template <class T>
std::pair<const ozm::Expression*, const ozm::Expression*> operandsOf(const ozm::Expression& e) {
  const T& binary = *as<T>(e);
  return {&binary.getExpr1(), &binary.getExpr2()};
}

std::pair<const ozm::Expression*, const ozm::Expression*> binaryOperands(const Pending& p) {
  switch (p.op) {
    case Op::And: return operandsOf<ozm::BooleanAndExpression>(*p.expr);
    case Op::Or: return operandsOf<ozm::BooleanOrExpression>(*p.expr);
    case Op::Equal: return operandsOf<ozm::IsEqualExpression>(*p.expr);
    case Op::NotEqual: return operandsOf<ozm::IsNotEqualExpression>(*p.expr);
    case Op::Less: return operandsOf<ozm::IsLessExpression>(*p.expr);
    case Op::LessEqual: return operandsOf<ozm::IsLessEqualExpression>(*p.expr);
    case Op::Greater: return operandsOf<ozm::IsGreaterExpression>(*p.expr);
    case Op::GreaterEqual: return operandsOf<ozm::IsGreaterEqualExpression>(*p.expr);
    case Op::Plus: return operandsOf<ozm::PlusExpression>(*p.expr);
    case Op::Minus: return operandsOf<ozm::MinusExpression>(*p.expr);
    default: break;
  }
  assert(false && "not a binary operator");
  return {nullptr, nullptr};
}

const StateVariableValue& present(const UniqueValue& value) {
  if (value == nullptr) throw std::runtime_error(UninitializedRead);
  return *value;
}

const IntStateVariableValue& asInt(const UniqueValue& value) {
  return dynamic_cast<const IntStateVariableValue&>(present(value));
}

UniqueValue boolean(bool b) { return std::make_unique<BoolStateVariableValue>(b); }

UniqueValue combine(Op op, const UniqueValue& left, const UniqueValue& right) {
  switch (op) {
    case Op::Equal: return boolean(present(left) == present(right));
    case Op::NotEqual: return boolean(present(left) != present(right));
    case Op::Less: return boolean(asInt(left) < asInt(right));
    case Op::LessEqual: return boolean(asInt(left) <= asInt(right));
    case Op::Greater: return boolean(asInt(left) > asInt(right));
    case Op::GreaterEqual: return boolean(asInt(left) >= asInt(right));
    case Op::Plus: return std::make_unique<IntStateVariableValue>(asInt(left) + asInt(right));
    case Op::Minus: return std::make_unique<IntStateVariableValue>(asInt(left) - asInt(right));
    default: break;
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
    Op op = operatorOf(e);
    if (op == Op::Leaf) {
      result = leafValue(state, e);
    } else {
      stack.push_back(Pending{&e, op, 0, nullptr});
    }
  };
  descend(root);
  while (!stack.empty()) {
    Pending& top = stack.back();
    if (top.op == Op::Not) {
      if (top.stage++ == 0) {
        descend(as<ozm::BooleanNotExpression>(*top.expr)->getExpr());
        continue;
      }
      result = boolean(!isTrue(result.get()));
      stack.pop_back();
      continue;
    }
    auto [left, right] = binaryOperands(top);
    if (top.stage == 0) {
      top.stage = 1;
      descend(*left);
      continue;
    }
    if (top.op == Op::And || top.op == Op::Or) {
      bool value = isTrue(result.get());
      bool decided = top.op == Op::And ? !value : value;
      if (top.stage == 1 && !decided) {
        top.stage = 2;
        descend(*right);
        continue;
      }
      result = boolean(value);
      stack.pop_back();
      continue;
    }
    if (top.stage == 1) {
      top.stage = 2;
      top.left = std::move(result);
      descend(*right);
      continue;
    }
    result = combine(top.op, top.left, result);
    stack.pop_back();
  }
  return result;
}
