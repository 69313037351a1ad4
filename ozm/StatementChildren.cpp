// One switch over the statement classes, one over the expression classes; the walks differ only
// in whether values are kept.
#include "ozm/StatementChildren.h"

#include "ozm/Lists.h"
#include "ozm/Visit.g.h"

namespace ozm {

namespace {

// Appends the direct children of one statement or expression to the caller's vector, neither
// clearing it nor descending further. Statements go through addChildren, where the adder's
// WithValues flag decides whether the expressions they hold are kept; expressions go through
// addOperandsOf. addNodeChildren joins the two, so a walk over Location nodes can pass from a
// statement into its expressions and on to their operands.
template <bool WithValues, class Node>
class ChildAdder {
 public:
  explicit ChildAdder(std::vector<const Node*>& children) : m_Children(children) {}

  /// The value is asked for only by a walk that keeps values.
  template <class Get>
  void value(Get get) {
    // Decided at compile time, because an expression pointer could not be pushed into the vector
    // of statements that the other instantiation fills.
    if constexpr (WithValues) {
      if (const Expression* expr = get()) m_Children.push_back(expr);
    }
  }
  void statement(const BehaviourStatement* st) {
    // A missing else branch arrives as null and is dropped here, so callers need no test.
    if (st != nullptr) m_Children.push_back(st);
  }

 private:
  std::vector<const Node*>& m_Children;
};

// The adder is passed by value but refers to the caller's vector, so what a copy adds still
// arrives there.
template <class Adder>
void addChildren(const BehaviourStatement& st, Adder add) {
  visit(st, Overloaded{
                [&](const AssignmentStatement& assign) {
                  add.value([&] { return assign.tryGetValue(); });
                },
                [&](const VariableDeclarationStatement& declaration) {
                  // The declaration itself is not reported as a child, only its initial value if
                  // it has one.
                  add.value([&] { return declaration.getVariable().tryGetInitialValue(); });
                },
                [&](const ReplyStatement& reply) {
                  add.value([&] { return reply.tryGetExpression(); });
                },
                [&](const ReturnStatement& result) {
                  add.value([&] { return result.tryGetExpression(); });
                },
                [&](const FunctionCallStatement& call) {
                  add.value([&]() -> const Expression* { return &call.getExpression(); });
                },
                [&](const CompoundStatement& compound) {
                  for (const BehaviourStatement* each : statementsOf(compound)) add.statement(each);
                },
                [&](const DeclarativeStatement auto& declarative) {
                  // Only the nested statement is added, nothing else that such a class may hold.
                  add.statement(&declarative.getStatement());
                },
                [&](const IfStatement& ifSt) {
                  // Condition, then branch, else branch. An if with a condition but no else gives
                  // two children when values are kept, and one when they are not.
                  add.value([&] { return ifSt.tryGetExpression(); });
                  add.statement(&ifSt.getThenStatement());
                  add.statement(ifSt.tryGetElseStatement());
                },
                [](const AnyOf<BehaviourStatement, ActionStatement, NameStatement> auto&) {},
            });
}

template <class Node>
void addOperandsOf(const Expression& expr, std::vector<const Node*>& operands) {
  visit(expr,
        Overloaded{
            [&](const BooleanNotExpression& negation) { operands.push_back(&negation.getExpr()); },
            [&](const BinaryOperator auto& binary) {
              // The first operand goes in before the second, so a walk that takes nodes from the
              // back of the vector meets the second one first.
              operands.push_back(&binary.getExpr1());
              operands.push_back(&binary.getExpr2());
            },
            [&](const FunctionCallExpression& call) {
              for (const Expression* argument : argumentsOf(call)) operands.push_back(argument);
            },
            [](const AnyOf<Expression, AssignmentExpression, EnumVariableValueExpression,
                           VariableExpression, BooleanConstantExpression, EnumConstantExpression,
                           IntConstantExpression, ActionExpression, DataExpression,
                           NameExpression> auto&) {},
        });
}

}  // namespace

void addChildStatements(const BehaviourStatement& st,
                        std::vector<const BehaviourStatement*>& children) {
  addChildren(st, ChildAdder<false, BehaviourStatement>(children));
}

// Location serves as the common base that lets statements and expressions share one vector.
void addChildNodes(const BehaviourStatement& st, std::vector<const Location*>& children) {
  addChildren(st, ChildAdder<true, Location>(children));
}

void addOperands(const Expression& expr, std::vector<const Expression*>& operands) {
  addOperandsOf(expr, operands);
}

void addNodeChildren(const Location& node, std::vector<const Location*>& children) {
  // A node that is no expression must be a behaviour statement, since the next cast is
  // dereferenced without a test; other Location objects must not be passed.
  if (const Expression* expr = node.asExpression()) return addOperandsOf(*expr, children);
  addChildNodes(*node.asBehaviourStatement(), children);
}

}  // namespace ozm
