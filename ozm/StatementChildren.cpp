// One switch over the statement classes; the walks differ only in whether values are kept.
#include "ozm/StatementChildren.h"

namespace ozm {

namespace {

template <bool WithValues, class Node>
class ChildAdder {
 public:
  explicit ChildAdder(std::vector<const Node*>& children) : m_Children(children) {}

  void value(const Expression* expr) {
    if constexpr (WithValues) {
      if (expr != nullptr) m_Children.push_back(expr);
    }
  }
  void statement(const BehaviourStatement* st) {
    if (st != nullptr) m_Children.push_back(st);
  }

 private:
  std::vector<const Node*>& m_Children;
};

template <class Adder>
void addChildren(const BehaviourStatement& st, Adder add) {
  using K = BehaviourStatementKind;
  switch (kindOf(st)) {
    case K::AssignmentStatement:
      return add.value(static_cast<const AssignmentStatement&>(st).tryGetValue());
    case K::VariableDeclarationStatement:
      return add.value(
          static_cast<const VariableDeclarationStatement&>(st).getVariable().tryGetInitialValue());
    case K::ReplyStatement:
      return add.value(static_cast<const ReplyStatement&>(st).tryGetExpression());
    case K::ReturnStatement:
      return add.value(static_cast<const ReturnStatement&>(st).tryGetExpression());
    case K::FunctionCallStatement:
      return add.value(&static_cast<const FunctionCallStatement&>(st).getExpression());
    case K::CompoundStatement:
      for (const BehaviourStatement* each :
           static_cast<const CompoundStatement&>(st).getStatements())
        add.statement(each);
      return;
    case K::GuardedStatement:
      return add.statement(&static_cast<const GuardedStatement&>(st).getStatement());
    case K::BlockingStatement:
      return add.statement(&static_cast<const BlockingStatement&>(st).getStatement());
    case K::OnEventStatement:
      return add.statement(&static_cast<const OnEventStatement&>(st).getStatement());
    case K::IfStatement: {
      const auto& ifSt = static_cast<const IfStatement&>(st);
      add.value(ifSt.tryGetExpression());
      add.statement(&ifSt.getThenStatement());
      return add.statement(ifSt.tryGetElseStatement());
    }
    case K::BehaviourStatement:
    case K::ActionStatement:
    case K::NameStatement:
      return;
  }
}

}  // namespace

void addChildStatements(const BehaviourStatement& st,
                        std::vector<const BehaviourStatement*>& children) {
  addChildren(st, ChildAdder<false, BehaviourStatement>(children));
}

void addChildNodes(const BehaviourStatement& st, std::vector<const Location*>& children) {
  addChildren(st, ChildAdder<true, Location>(children));
}

}  // namespace ozm
