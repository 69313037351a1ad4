// Well-formedness of values: a produced value must be consumed, a consumed value must be plain
// (no action, call or stray "<-"), initial values of behaviour variables are constants, and a
// reply must stand where it can answer an event of its type.
#include "objectmodel/OMException.h"
#include "objectmodel/ParentOfClass.h"
#include "ozm/StatementWalk.h"
#include "ozm/Visit.g.h"
#include "parser/TypeChecker.h"
#include "parser/WellformednessChecker.h"

namespace language {

// Checks the expressions that statements use as values. checkValued picks the expression by
// statement kind and sends it, directly or through a helper that first deals with a whole action
// or call, to walkExpression, which reports each problem through error and turns the result false.
// Nested statements are not descended into, so a caller must present each statement of a tree
// itself. An absent expression counts as valid.
bool WellformednessChecker::checkValuedExpr(const ozm::Expression& expr) {
  return walkExpression(expr, false);
}

// With the constant flag set, the walk reports variables and enum variable values, while '<-',
// actions and calls are passed over; true therefore says only that no variable was met.
bool WellformednessChecker::checkConstExpr(const ozm::Expression& expr) {
  return walkExpression(expr, true);
}

bool WellformednessChecker::walkExpression(const ozm::Expression& top, bool constant) {
  bool ok = true;
  auto fail = [&](const ozm::Expression& at, const std::string& message) {
    error(getLocation(at), errorPrefix() + message);
    // The result only ever moves from true to false, and the walk goes on after a failure. A
    // binary operator over two variables, checked as a constant, thus yields two errors and one
    // false.
    ok = FALSE();
  };
  using ozm::Walk;
  ozm::walkOperands(top, [&](const ozm::Expression& expr) {
    return ozm::visit(
        expr,
        ozm::Overloaded{
            [&](const ozm::VariableExpression& variable) {
              if (constant)
                fail(expr, "Constant expression expected: " + q(variable.getVariable().getName()));
              return Walk::Skip;
            },
            [&](const ozm::EnumVariableValueExpression& value) {
              if (constant)
                fail(expr, "Constant expression expected: " + q(value.getVariable().getName()));
              return Walk::Skip;
            },
            [](const ozm::AnyOf<ozm::EnumConstantExpression, ozm::BooleanConstantExpression,
                                ozm::IntConstantExpression, ozm::DataExpression> auto&) {
              return Walk::Skip;
            },
            [&](const ozm::AssignmentExpression&) {
              // An '<-' is accepted when the parent lookup finds an EventInstance. Either way the
              // walk skips its operands, so they are not judged here.
              if (!constant && !om::tryGetParentOfClass<ozm::EventInstance>(expr)) {
                fail(expr, "'<-' not allowed here");
              }
              return Walk::Skip;
            },
            [&](const ozm::ActionExpression&) {
              if (!constant) fail(expr, "Actions are not allowed here");
              return Walk::Skip;
            },
            // The arguments are judged where a call may stand, not here.
            [&](const ozm::FunctionCallExpression&) {
              if (!constant) fail(expr, "Function calls are not allowed here");
              return Walk::Skip;
            },
            [](const ozm::UnaryOperator auto&) { return Walk::Into; },
            [](const ozm::BinaryOperator auto&) { return Walk::Into; },
            [](const ozm::AnyOf<ozm::Expression, ozm::NameExpression> auto& other) -> Walk {
              // These two types are not expected in a tree that reaches this check, so meeting one
              // ends the walk with an exception instead of an error on the model.
              throw om::OMException("unexpected expression type: " + other.getClassName());
            },
        });
  });
  return ok;
}

// An action or call may be the whole value but not part of a larger one: f(a) passes if a is
// plain, while 1 + f(a) goes to the walk and is reported. In f(g()) the outer call is fine, but
// g() is judged as an argument and fails.
bool WellformednessChecker::checkSimpleValued(const ozm::Expression& expr) {
  if (expr.asActionExpression() || expr.asDataExpression()) return true;
  if (const ozm::FunctionCallExpression* call = expr.asFunctionCallExpression()) {
    bool ok = true;
    // The check stands left of && so that it runs even after an earlier argument has failed;
    // swapping the two would hide later errors.
    for (const ozm::Expression* argument : call->getArguments())
      ok = checkValuedExpr(*argument) && ok;
    return ok;
  }
  return checkValuedExpr(expr);
}

namespace {

bool checkOptionalValue(WellformednessChecker& checker, const ozm::Expression* value) {
  // This goes straight to checkValuedExpr, not checkSimpleValued, so a reply or return whose whole
  // value is an action or call is reported.
  return value == nullptr || checker.checkValuedExpr(*value);
}

bool checkActionValue(WellformednessChecker& checker, const ozm::ActionStatement& action) {
  const ozm::EventReference& reference = action.getExpression().getEvent().getEvent();
  const ozm::EventDeclaration* event = reference.tryGetDeclaration();
  // Without a declaration the return type is unknown, so an unresolved event passes here without
  // an error.
  if (event == nullptr || !event->hasReturnType()) return true;
  checker.error(ParserBase::getLocation(action),
                errorPrefix() + "Action value discarded: " + ParserBase::q(reference.getName()));
  return ParserBase::FALSE();
}

bool checkCallValue(WellformednessChecker& checker, const ozm::FunctionCallStatement& callSt) {
  const ozm::FunctionCallExpression& call = callSt.getExpression();
  const ozm::FunctionDeclaration* function = call.getFunction().tryGetDeclaration();
  bool ok = true;
  // The discarded result and the arguments are judged independently: a valued function called with
  // one bad argument gives two errors, and an unresolved function still has its arguments checked.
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
  return ozm::visit(
      st,
      ozm::Overloaded{
          [this](const ozm::AssignmentStatement& assignment) {
            const ozm::Expression* value = assignment.tryGetValue();
            return value == nullptr || checkSimpleValued(*value);
          },
          [this](const ozm::VariableDeclarationStatement& declaration) {
            const ozm::Expression* value = declaration.getVariable().tryGetInitialValue();
            return value == nullptr || checkSimpleValued(*value);
          },
          [this](const ozm::ActionStatement& action) { return checkActionValue(*this, action); },
          [this](const ozm::IfStatement& ifSt) {
            // Only the condition is judged; the branches are statements of their own and need
            // their own checkValued call.
            const ozm::Expression* condition = ifSt.tryGetExpression();
            return condition == nullptr || checkValuedExpr(*condition);
          },
          [this](const ozm::FunctionCallStatement& call) { return checkCallValue(*this, call); },
          [this](const ozm::GuardedStatement& guarded) { return checkGuards(guarded); },
          [this](const ozm::ReplyStatement& reply) {
            return checkOptionalValue(*this, reply.tryGetExpression());
          },
          [this](const ozm::ReturnStatement& result) {
            return checkOptionalValue(*this, result.tryGetExpression());
          },
          [](const ozm::AnyOf<ozm::BehaviourStatement, ozm::CompoundStatement,
                              ozm::OnEventStatement, ozm::BlockingStatement,
                              ozm::NameStatement> auto&) { return true; },
      });
}

// The interpreter evaluates a guard in place, where an action or a call cannot run.
bool WellformednessChecker::checkGuards(const ozm::BehaviourStatement& st) {
  const ozm::GuardedStatement* guarded = st.asGuardedStatement();
  // Each step passes null on, so a statement that is not guarded, a missing guard and a guard that
  // is no ExpressionGuard all end as a null condition and count as valid.
  const ozm::Guard* guard = guarded ? guarded->tryGetGuard() : nullptr;
  const ozm::ExpressionGuard* condition = guard ? guard->asExpressionGuard() : nullptr;
  return condition == nullptr || checkValuedExpr(condition->getExpression());
}

}  // namespace language
