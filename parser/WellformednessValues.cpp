// Well-formedness of values: a produced value must be consumed, a consumed value must be plain
// (no action, call or stray "<-"), initial values of behaviour variables are constants, and a
// reply must stand where it can answer an event of its type.
#include <vector>

#include "objectmodel/OMException.h"
#include "parser/TypeChecker.h"
#include "parser/WellformednessChecker.h"

namespace language {

namespace {

const std::string Prefix = "Well-formedness error: ";

template <class T>
bool pushOperands(const ozm::Expression& expr, std::vector<const ozm::Expression*>& stack) {
  if (!om::IsType<T>(expr)) return false;
  const T& binary = om::AsType<T>(expr);
  stack.push_back(&binary.getExpr2());
  stack.push_back(&binary.getExpr1());
  return true;
}

/// Pushes the operands of an operator, the first on top; false for any other expression.
bool pushOperands(const ozm::Expression& expr, std::vector<const ozm::Expression*>& stack) {
  if (const ozm::BooleanNotExpression* negation = expr.asBooleanNotExpression()) {
    stack.push_back(&negation->getExpr());
    return true;
  }
  return pushOperands<ozm::BooleanAndExpression>(expr, stack) ||
         pushOperands<ozm::BooleanOrExpression>(expr, stack) ||
         pushOperands<ozm::IsEqualExpression>(expr, stack) ||
         pushOperands<ozm::IsNotEqualExpression>(expr, stack) ||
         pushOperands<ozm::PlusExpression>(expr, stack) ||
         pushOperands<ozm::MinusExpression>(expr, stack) ||
         pushOperands<ozm::IsLessExpression>(expr, stack) ||
         pushOperands<ozm::IsLessEqualExpression>(expr, stack) ||
         pushOperands<ozm::IsGreaterExpression>(expr, stack) ||
         pushOperands<ozm::IsGreaterEqualExpression>(expr, stack);
}

bool isLiteral(const ozm::Expression& expr) {
  return expr.asEnumConstantExpression() || expr.asBooleanConstantExpression() ||
         expr.asIntConstantExpression() || expr.asDataExpression();
}

}  // namespace

bool WellformednessChecker::checkValuedExpr(const ozm::Expression& expr) {
  return walkExpression(expr, false);
}

bool WellformednessChecker::checkConstExpr(const ozm::Expression& expr) {
  return walkExpression(expr, true);
}

bool WellformednessChecker::walkExpression(const ozm::Expression& top, bool constant) {
  bool ok = true;
  auto fail = [&](const ozm::Expression& at, const std::string& message) {
    error(getLocation(at), Prefix + message);
    ok = FALSE();
  };
  std::vector<const ozm::Expression*> stack{&top};
  while (!stack.empty()) {
    const ozm::Expression& expr = *stack.back();
    stack.pop_back();
    if (const ozm::VariableExpression* variable = expr.asVariableExpression()) {
      if (constant) fail(expr, "Constant expression expected: " + q(variable->getVariable().getName()));
    } else if (const ozm::EnumVariableValueExpression* value = expr.asEnumVariableValueExpression()) {
      if (constant) fail(expr, "Constant expression expected: " + q(value->getVariable().getName()));
    } else if (isLiteral(expr)) {
      continue;
    } else if (expr.asAssignmentExpression()) {
      if (!constant && !expr.tryGetParentOfType(ozm::EventInstance::ClassName)) {
        fail(expr, "'<-' not allowed here");
      }
    } else if (expr.asActionExpression()) {
      if (!constant) fail(expr, "Actions are not allowed here");
    } else if (expr.asFunctionCallExpression()) {
      if (!constant) fail(expr, "Function calls are not allowed here");
    } else if (!pushOperands(expr, stack)) {
      throw om::OMException("unexpected expression type: " + expr.getClassName());
    }
  }
  return ok;
}

bool WellformednessChecker::checkSimpleValued(const ozm::Expression& expr) {
  if (expr.asActionExpression() || expr.asDataExpression()) return true;
  if (const ozm::FunctionCallExpression* call = expr.asFunctionCallExpression()) {
    bool ok = true;
    for (const ozm::Expression* argument : call->getArguments()) ok = checkValuedExpr(*argument) && ok;
    return ok;
  }
  return checkValuedExpr(expr);
}

bool WellformednessChecker::checkValued(const ozm::BehaviourStatement& st) {
  if (const ozm::AssignmentStatement* assignment = st.asAssignmentStatement()) {
    const ozm::Expression* value = assignment->tryGetValue();
    return value == nullptr || checkSimpleValued(*value);
  }
  if (const ozm::VariableDeclarationStatement* declaration = st.asVariableDeclarationStatement()) {
    const ozm::Expression* value = declaration->getVariable().tryGetInitialValue();
    return value == nullptr || checkSimpleValued(*value);
  }
  if (const ozm::ActionStatement* action = st.asActionStatement()) {
    const ozm::EventReference& reference = action->getExpression().getEvent().getEvent();
    const ozm::EventDeclaration* event = reference.tryGetDeclaration();
    if (event == nullptr || !event->hasReturnType()) return true;
    error(getLocation(st), Prefix + "Action value discarded: " + q(reference.getName()));
    return FALSE();
  }
  if (const ozm::IfStatement* ifSt = st.asIfStatement()) {
    const ozm::Expression* condition = ifSt->tryGetExpression();
    return condition == nullptr || checkValuedExpr(*condition);
  }
  if (const ozm::FunctionCallStatement* callSt = st.asFunctionCallStatement()) {
    const ozm::FunctionCallExpression& call = callSt->getExpression();
    const ozm::FunctionDeclaration* function = call.getFunction().tryGetDeclaration();
    bool ok = true;
    if (function != nullptr && function->hasReturnType()) {
      error(getLocation(st), Prefix + "Function value discarded: " + q(call.getFunction().getName()));
      ok = FALSE();
    }
    for (const ozm::Expression* argument : call.getArguments()) ok = checkValuedExpr(*argument) && ok;
    return ok;
  }
  if (st.asGuardedStatement()) return checkGuards(st);
  const ozm::Expression* value = nullptr;
  if (const ozm::ReplyStatement* reply = st.asReplyStatement()) value = reply->tryGetExpression();
  if (const ozm::ReturnStatement* ret = st.asReturnStatement()) value = ret->tryGetExpression();
  return value == nullptr || checkValuedExpr(*value);
}

// The interpreter evaluates a guard in place, where an action or a call cannot run.
bool WellformednessChecker::checkGuards(const ozm::BehaviourStatement& st) {
  const ozm::GuardedStatement* guarded = st.asGuardedStatement();
  const ozm::Guard* guard = guarded ? guarded->tryGetGuard() : nullptr;
  const ozm::ExpressionGuard* condition = guard ? guard->asExpressionGuard() : nullptr;
  return condition == nullptr || checkValuedExpr(condition->getExpression());
}

}  // namespace language
