// Typing rules of behaviour statements. Each statement has its own problem flag; statements are
// visited in the order of a recursive descent, without native stack.
#include "objectmodel/OMException.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ParentOfClass.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Lists.h"
#include "ozm/StatementWalk.h"
#include "ozm/Visit.g.h"
#include "parser/StatementOrders.h"
#include "parser/TypeChecker.h"

namespace language {

// Applies the typing rules to a behaviour statement and to everything inside it, following a kept
// statement order where there is one and walking the tree otherwise. checkStatementItself picks
// the rule by the statement's class, and the rules get their types from tryGetAndCheckType. Each
// statement starts with a fresh flag, so a problem in one does not silence the next. A null type
// with the flag still true means an expression without a value; assignments, declarations, guards,
// replies and returns add their own message for a null type only in that case.
bool TypeChecker::checkExpressionTypes(const ozm::BehaviourStatement& statement) {
  bool result = true;
  auto check = [&](const ozm::BehaviourStatement& st) {
    // The check stands left of &&; the other way round, the first problem would stop all later
    // statements from being checked.
    result = checkStatementItself(st) && result;
  };
  // Empty both when no orders were given and when they do not hold this statement; either way the
  // tree itself is walked.
  const std::optional<StatementOrder> order =
      m_Orders == nullptr ? std::nullopt : m_Orders->find(statement.getOid());
  if (!order) {
    ozm::walkStatements(statement, check);
    return result;
  }
  using K = ozm::BehaviourStatementKind;
  for (std::size_t position = 0; position < order->size(); ++position) {
    // Told by the kinds read with the order: these only hold statements, or are not rewritten.
    const K kind = order->kind(position);
    // checkStatementItself answers true for these three kinds, so skipping them changes no result
    // and saves fetching the statement.
    if (kind == K::CompoundStatement || kind == K::BlockingStatement || kind == K::NameStatement)
      continue;
    check(order->at(position));
  }
  return result;
}

namespace {

/// The expression an action or call statement is made of, checked on its own.
bool checkOwnExpression(TypeChecker& checker, const ozm::Expression& expr) {
  // The type is dropped on purpose: a call of a function without a return type gives null with the
  // flag still true, and that is fine for a statement.
  bool correct = true;
  checker.tryGetAndCheckType(expr, correct);
  return correct;
}

}  // namespace

// The rules called here convert the statement to its class without testing for null, so they must
// be reached only through the matching overload.
bool TypeChecker::checkStatementItself(const ozm::BehaviourStatement& st) {
  return ozm::visit(
      st, ozm::Overloaded{
              // A name statement is not rewritten by resolution.
              [](const ozm::AnyOf<ozm::NameStatement, ozm::BlockingStatement,
                                  ozm::CompoundStatement> auto&) { return true; },
              [this](const ozm::AssignmentStatement& s) { return checkAssignment(s); },
              [this](const ozm::VariableDeclarationStatement& s) {
                return checkVariableDeclaration(s);
              },
              [this](const ozm::GuardedStatement& s) { return checkGuard(s); },
              [this](const ozm::ActionStatement& s) {
                return checkOwnExpression(*this, s.getExpression());
              },
              [this](const ozm::OnEventStatement& s) { return checkTriggers(s); },
              [this](const ozm::IfStatement& s) { return checkCondition(s); },
              [this](const ozm::ReplyStatement& s) { return checkReply(s); },
              [this](const ozm::ReturnStatement& s) { return checkReturn(s); },
              [this](const ozm::FunctionCallStatement& s) {
                return checkOwnExpression(*this, s.getExpression());
              },
              [](const ozm::BehaviourStatement& s) -> bool {
                // A statement class without a rule ends the pass with an exception instead of
                // counting as correct.
                throw om::OMException("unexpected statement type in checkExpressionTypes: " +
                                      s.getClassName());
              },
          });
}

namespace {

/// The rule shared by assignment statements and assignment arguments of triggers; correct is
/// the flag of the whole statement.
bool checkAssignedValue(TypeChecker& checker, const ozm::VariableReference& variable,
                        const ozm::Expression& value, const ozm::Location& where, bool& correct) {
  const ozm::VariableDeclaration* decl = variable.tryGetDeclaration();
  // True because nothing was reported here. The value is not typed in this case.
  if (decl == nullptr) return true;
  const ozm::TypeDeclaration* declared = decl->getType().tryGetDeclaration();
  const ozm::TypeDeclaration* type = checker.tryGetAndCheckType(value, correct);
  const std::string name = ParserBase::q(decl->getName());
  // If the declared type is unresolved the comparison is skipped, but the value has been typed by
  // then and its inner problems are reported.
  if (declared != nullptr && type != nullptr && !ParserBase::isEqualType(*declared, *type)) {
    checker.error(ParserBase::getLocation(where),
                  "Variable and expression types do not match: " + name);
    return ParserBase::FALSE();
  }
  // The flag separates two reasons for a null type. If it is false, the cause has been dealt with
  // inside the value; if it is still true, the value simply has no type and that must be said
  // here.
  if (type == nullptr && correct) {
    checker.error(ParserBase::getLocation(where), "Expression not properly typed: " + name);
    return ParserBase::FALSE();
  }
  // False when the types match but something inside the value was wrong, as in an int variable
  // assigned `true + 1`.
  return correct;
}

}  // namespace

bool TypeChecker::checkAssignment(const ozm::BehaviourStatement& st) {
  const auto& assign = *st.asAssignmentStatement();
  // Without a value there is nothing to compare.
  if (!assign.hasValue()) return true;
  bool correct = true;
  // The assignment is passed a second time as the location, so messages point at the whole
  // statement.
  return checkAssignedValue(*this, assign.getVariable(), assign.getValue(), assign, correct);
}

bool TypeChecker::checkVariableDeclaration(const ozm::BehaviourStatement& st) {
  const ozm::VariableDeclaration& variable = st.asVariableDeclarationStatement()->getVariable();
  if (!variable.hasInitialValue()) return true;
  bool correct = true;
  const ozm::TypeDeclaration* declared = variable.getType().tryGetDeclaration();
  const ozm::TypeDeclaration* type = tryGetAndCheckType(variable.getInitialValue(), correct);
  // Needs both types. An unresolved declared type gives no mismatch, though the initial value has
  // still been checked.
  if (declared != nullptr && type != nullptr && !isEqualType(*declared, *type)) {
    error(getLocation(variable),
          "type mismatch: " + q(declared->getName()) + " expected, found: " + q(type->getName()));
    return FALSE();
  }
  // Same test as for assignments, but the message also names the expected type when that is known.
  if (type == nullptr && correct) {
    error(getLocation(st),
          declared != nullptr
              ? "cannot determine type of right hand side, expected: " + q(declared->getName())
              : "cannot determine type of right hand side");
    return FALSE();
  }
  return correct;
}

bool TypeChecker::checkGuard(const ozm::BehaviourStatement& st) {
  const auto& guarded = *st.asGuardedStatement();
  if (!guarded.hasGuard()) return true;
  const auto* guard = guarded.getGuard().asExpressionGuard();
  // Guards of another class hold no expression to type.
  if (guard == nullptr) return true;
  bool correct = true;
  const ozm::TypeDeclaration* type = tryGetAndCheckType(guard->getExpression(), correct);
  // Asked only while nothing is wrong inside. An unresolved name gives null with the flag false
  // and gets no second message, whereas a guard `1 + 2` is correct in itself, has type int and is
  // reported here.
  if (correct && (type == nullptr || !isBooleanType(*type))) {
    error(getLocation(*guard), "Boolean guard expected");
    return FALSE();
  }
  return correct;
}

bool TypeChecker::checkTriggers(const ozm::BehaviourStatement& st) {
  bool result = true;
  // One flag serves all triggers of the statement. Once it is false, later arguments get no
  // message about a missing type, but type mismatches are still reported.
  bool correct = true;
  for (const ozm::EventInstance* trigger : ozm::triggersOf(*st.asOnEventStatement())) {
    for (const ozm::Expression* arg : ozm::argumentsOf(*trigger)) {
      const auto* assign = arg->asAssignmentExpression();
      // Only arguments written as an assignment carry a value to compare with a variable.
      if (assign == nullptr) continue;
      // The call comes before `&& result`, so every assignment argument is checked even after a
      // problem.
      result =
          checkAssignedValue(*this, assign->getVariable(), assign->getValue(), *assign, correct) &&
          result;
    }
  }
  return result;
}

// Unlike a guard, a condition is reported also after a problem inside it.
bool TypeChecker::checkCondition(const ozm::BehaviourStatement& st) {
  const auto& ifSt = *st.asIfStatement();
  if (!ifSt.hasExpression()) return true;
  bool correct = true;
  const ozm::TypeDeclaration* type = tryGetAndCheckType(ifSt.getExpression(), correct);
  if (type == nullptr || !isBooleanType(*type)) {
    error(getLocation(ifSt.getExpression()), "Boolean guard expected");
    return FALSE();
  }
  return correct;
}

bool TypeChecker::checkReply(const ozm::BehaviourStatement& st) {
  const auto& reply = *st.asReplyStatement();
  // A reply without a value has nothing to type and is accepted here.
  if (!reply.hasExpression()) return true;
  const ozm::Expression& value = reply.getExpression();
  bool correct = true;
  const ozm::TypeDeclaration* type = tryGetAndCheckType(value, correct);
  if (type == nullptr) {
    // The cause was met while typing the value, so only the result is passed on.
    if (!correct) return false;
    error(getLocation(value), "Typed Expression expected in reply");
    return FALSE();
  }
  // The enum counts as local when a Behaviour is found among its parents; an enum declared outside
  // any behaviour has none and passes.
  if (type->asEnumTypeDeclaration() != nullptr &&
      om::tryGetParentOfClass<ozm::Behaviour>(*type) != nullptr) {
    error(getLocation(value), "Behaviour-local Enum value is not allowed in reply");
    return FALSE();
  }
  return correct;
}

bool TypeChecker::checkReturn(const ozm::BehaviourStatement& st) {
  const auto& ret = *st.asReturnStatement();
  // Found by going up the parents, so a return nested in blocks or ifs still finds its function.
  // One outside any function is not judged here.
  const auto* owner = om::tryGetParentOfClass<ozm::FunctionDeclaration>(ret);
  if (owner == nullptr) return true;
  const ozm::FunctionDeclaration& function = *owner;
  if (!ret.hasExpression()) {
    // A bare return fits only a function without a return type.
    if (!function.hasReturnType()) return true;
    error(getLocation(ret), "Valued function must return a value.");
    return FALSE();
  }
  const ozm::Expression& value = ret.getExpression();
  bool correct = true;
  const ozm::TypeDeclaration* type = tryGetAndCheckType(value, correct);
  // Tested before the function's own return type: returning the result of a valueless call gets
  // this message even in a function that itself returns nothing.
  if (type == nullptr) {
    if (!correct) return false;
    error(getLocation(value), "Typed Expression expected in return.");
    return FALSE();
  }
  // For `return 1` in a function without a return type the value is typed as int first, so
  // problems inside the value are reported as well.
  if (!function.hasReturnType()) {
    error(getLocation(value), "Return expression not allowed in void function.");
    return FALSE();
  }
  const ozm::TypeDeclaration* expected = function.getReturnType().tryGetDeclaration();
  // An unresolved return type makes the comparison impossible and is passed over.
  if (expected != nullptr && !isEqualType(*expected, *type)) {
    error(getLocation(value), "Return type does not match function type.");
    return FALSE();
  }
  return correct;
}

}  // namespace language
