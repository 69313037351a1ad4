// The semantic pass TypeChecker: the types of the expressions of a resolved model and the typing
// rules of declarations, bindings and behaviour statements.
#pragma once

#include "parser/ParserBase.h"

namespace ozm {
class Behaviour;
class BehaviourStatement;
class Expression;
class Namespace;
class TypeDeclaration;
}  // namespace ozm

namespace language {

class StatementOrders;

/// Every check returns true when it reported nothing and goes on after a problem. Unresolved
/// references give no message here: the resolver has reported them.
class TypeChecker : public ParserBase {
 public:
  /// The driver's pass, on its model and file register.
  TypeChecker(om::ObjectModel& om, Files* files);
  /// Only for asking the types of expressions; its error list is not meant to be read.
  explicit TypeChecker(om::ObjectModel& om);
  ~TypeChecker();

  /// The statement trees are read from `orders` where it holds them.
  void readOrdersFrom(const StatementOrders& orders) { m_Orders = &orders; }

  /// Every root namespace.
  bool checkAllExpressionTypes();
  /// The namespaces inside ns first, then ns itself.
  bool checkAllExpressionTypes(const ozm::Namespace& ns);
  bool checkAllEventDeclarationTypes(const ozm::Namespace& ns);
  bool checkAllFunctionDeclarationTypes(const ozm::Namespace& ns);
  /// The bindings of the systems of the namespace's components.
  bool checkAllConstructorExpressionTypes(const ozm::Namespace& ns);
  bool checkAllBehaviourExpressionTypes(const ozm::Namespace& ns);
  bool checkBehaviourExpressionTypes(const ozm::Behaviour& behaviour);
  /// The statement and every statement inside it.
  bool checkExpressionTypes(const ozm::BehaviourStatement& statement);

  /// The type of expr, null when unknown, checking every operator inside it. Sets correct to
  /// false on a problem (and on an unresolved reference), never back to true.
  const ozm::TypeDeclaration* tryGetAndCheckType(const ozm::Expression& expr, bool& correct);

 private:
  /// The checks of one statement itself, not of the statements inside it.
  bool checkStatementItself(const ozm::BehaviourStatement& statement);
  bool checkAssignment(const ozm::BehaviourStatement& statement);
  bool checkVariableDeclaration(const ozm::BehaviourStatement& statement);
  bool checkGuard(const ozm::BehaviourStatement& statement);
  bool checkTriggers(const ozm::BehaviourStatement& statement);
  bool checkCondition(const ozm::BehaviourStatement& statement);
  bool checkReply(const ozm::BehaviourStatement& statement);
  bool checkReturn(const ozm::BehaviourStatement& statement);
  bool checkStateVariables(const ozm::Behaviour& behaviour);

  /// The built-in bool type, found on first demand.
  const ozm::TypeDeclaration* m_BoolType = nullptr;
  /// The orders of statement trees that the resolver kept, or null.
  const StatementOrders* m_Orders = nullptr;
};

}  // namespace language
