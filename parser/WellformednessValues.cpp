// Well-formedness of values: a produced value must be consumed, a consumed value must be plain
// (no action, call or stray "<-"), initial values of behaviour variables are constants, and a
// reply must stand where it can answer an event of its type.
#include <vector>

#include "objectmodel/OMException.h"
#include "ozm/Operators.h"
#include "parser/TypeChecker.h"
#include "parser/WellformednessChecker.h"

namespace language {

bool WellformednessChecker::checkValuedExpr(const ozm::Expression& expr) {
  return walkExpression(expr, false);
}

bool WellformednessChecker::checkConstExpr(const ozm::Expression& expr) {
  return walkExpression(expr, true);
}

bool WellformednessChecker::walkExpression(const ozm::Expression& top, bool constant) {
  bool ok = true;
  auto fail = [&](const ozm::Expression& at, const std::string& message) {
    error(getLocation(at), errorPrefix() + message);
    ok = FALSE();
  };
  std::vector<const ozm::Expression*> stack{&top};
  while (!stack.empty()) {
    const ozm::Expression& expr = *stack.back();
    stack.pop_back();
    using K = ozm::ExpressionKind;
    switch (ozm::kindOf(expr)) {
      case K::VariableExpression:
        if (constant) {
          const auto& variable = static_cast<const ozm::VariableExpression&>(expr);
          fail(expr, "Constant expression expected: " + q(variable.getVariable().getName()));
        }
        continue;
      case K::EnumVariableValueExpression:
        if (constant) {
          const auto& value = static_cast<const ozm::EnumVariableValueExpression&>(expr);
          fail(expr, "Constant expression expected: " + q(value.getVariable().getName()));
        }
        continue;
      case K::EnumConstantExpression:
      case K::BooleanConstantExpression:
      case K::IntConstantExpression:
      case K::DataExpression:
        continue;
      case K::AssignmentExpression:
        if (!constant && !expr.tryGetParentOfType(ozm::EventInstance::ClassName)) {
          fail(expr, "'<-' not allowed here");
        }
        continue;
      case K::ActionExpression:
        if (!constant) fail(expr, "Actions are not allowed here");
        continue;
      case K::FunctionCallExpression:
        if (!constant) fail(expr, "Function calls are not allowed here");
        continue;
      // The operands are pushed so that the first is checked first.
      case K::BooleanNotExpression:
        stack.push_back(&static_cast<const ozm::BooleanNotExpression&>(expr).getExpr());
        continue;
        OZM_BINARY_OPERATOR_CLASSES(OZM_EXPRESSION_CASE) {
          const ozm::BinaryOperands operands = ozm::getBinaryOperands(expr);
          stack.push_back(&operands.second);
          stack.push_back(&operands.first);
          continue;
        }
      case K::Expression:
      case K::NameExpression:
        break;
    }
    throw om::OMException("unexpected expression type: " + expr.getClassName());
  }
  return ok;
}

bool WellformednessChecker::checkSimpleValued(const ozm::Expression& expr) {
  if (expr.asActionExpression() || expr.asDataExpression()) return true;
  if (const ozm::FunctionCallExpression* call = expr.asFunctionCallExpression()) {
    bool ok = true;
    for (const ozm::Expression* argument : call->getArguments())
      ok = checkValuedExpr(*argument) && ok;
    return ok;
  }
  return checkValuedExpr(expr);
}

namespace {

bool checkOptionalValue(WellformednessChecker& checker, const ozm::Expression* value) {
  return value == nullptr || checker.checkValuedExpr(*value);
}

bool checkActionValue(WellformednessChecker& checker, const ozm::ActionStatement& action) {
  const ozm::EventReference& reference = action.getExpression().getEvent().getEvent();
  const ozm::EventDeclaration* event = reference.tryGetDeclaration();
  if (event == nullptr || !event->hasReturnType()) return true;
  checker.error(ParserBase::getLocation(action),
                errorPrefix() + "Action value discarded: " + ParserBase::q(reference.getName()));
  return ParserBase::FALSE();
}

bool checkCallValue(WellformednessChecker& checker, const ozm::FunctionCallStatement& callSt) {
  const ozm::FunctionCallExpression& call = callSt.getExpression();
  const ozm::FunctionDeclaration* function = call.getFunction().tryGetDeclaration();
  bool ok = true;
  if (function != nullptr && function->hasReturnType()) {
    checker.error(ParserBase::getLocation(callSt), errorPrefix() + "Function value discarded: " +
                                                       ParserBase::q(call.getFunction().getName()));
    ok = ParserBase::FALSE();
  }
  for (const ozm::Expression* argument : call.getArguments())
    ok = checker.checkValuedExpr(*argument) && ok;
  return ok;
}

}  // namespace

bool WellformednessChecker::checkValued(const ozm::BehaviourStatement& st) {
  using K = ozm::BehaviourStatementKind;
  switch (ozm::kindOf(st)) {
    case K::AssignmentStatement: {
      const ozm::Expression* value = static_cast<const ozm::AssignmentStatement&>(st).tryGetValue();
      return value == nullptr || checkSimpleValued(*value);
    }
    case K::VariableDeclarationStatement: {
      const auto& declaration = static_cast<const ozm::VariableDeclarationStatement&>(st);
      const ozm::Expression* value = declaration.getVariable().tryGetInitialValue();
      return value == nullptr || checkSimpleValued(*value);
    }
    case K::ActionStatement:
      return checkActionValue(*this, static_cast<const ozm::ActionStatement&>(st));
    case K::IfStatement: {
      const ozm::Expression* condition =
          static_cast<const ozm::IfStatement&>(st).tryGetExpression();
      return condition == nullptr || checkValuedExpr(*condition);
    }
    case K::FunctionCallStatement:
      return checkCallValue(*this, static_cast<const ozm::FunctionCallStatement&>(st));
    case K::GuardedStatement:
      return checkGuards(st);
    case K::ReplyStatement:
      return checkOptionalValue(*this,
                                static_cast<const ozm::ReplyStatement&>(st).tryGetExpression());
    case K::ReturnStatement:
      return checkOptionalValue(*this,
                                static_cast<const ozm::ReturnStatement&>(st).tryGetExpression());
    case K::BehaviourStatement:
    case K::CompoundStatement:
    case K::OnEventStatement:
    case K::BlockingStatement:
    case K::NameStatement:
      return true;
  }
  ozm::unreachableKind();
}

// The interpreter evaluates a guard in place, where an action or a call cannot run.
bool WellformednessChecker::checkGuards(const ozm::BehaviourStatement& st) {
  const ozm::GuardedStatement* guarded = st.asGuardedStatement();
  const ozm::Guard* guard = guarded ? guarded->tryGetGuard() : nullptr;
  const ozm::ExpressionGuard* condition = guard ? guard->asExpressionGuard() : nullptr;
  return condition == nullptr || checkValuedExpr(condition->getExpression());
}

}  // namespace language
