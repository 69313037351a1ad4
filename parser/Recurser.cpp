// Recursion analysis. The walks over statements, expressions and call paths use explicit stacks,
// because nesting depth and call chains come from the model text.
#include "parser/Recurser.h"

#include <set>
#include <vector>

#include "objectmodel/OMException.h"
#include "objectmodel/ObjectModel.h"
#include "ozm/Operators.h"
#include "ozm/StatementChildren.h"

namespace language {

namespace {

using Nodes = std::vector<const ozm::Location*>;

/// Operands searched below an operator; action arguments are not among them.
void addExpressionChildren(const ozm::Expression& expr, Nodes& children) {
  using K = ozm::ExpressionKind;
  switch (ozm::kindOf(expr)) {
    case K::FunctionCallExpression:
      for (const ozm::Expression* arg :
           static_cast<const ozm::FunctionCallExpression&>(expr).getArguments())
        children.push_back(arg);
      return;
    case K::BooleanNotExpression:
      children.push_back(&static_cast<const ozm::BooleanNotExpression&>(expr).getExpr());
      return;
    OZM_BINARY_OPERATOR_CLASSES(OZM_EXPRESSION_CASE) {
      const ozm::BinaryOperands operands = ozm::getBinaryOperands(expr);
      children.push_back(&operands.first);
      children.push_back(&operands.second);
      return;
    }
    case K::VariableExpression:
    case K::EnumVariableValueExpression:
    case K::EnumConstantExpression:
    case K::BooleanConstantExpression:
    case K::IntConstantExpression:
    case K::ActionExpression:
    case K::DataExpression:
      return;
    case K::Expression:
    case K::AssignmentExpression:
    case K::NameExpression:
      break;
  }
  throw om::OMException("unexpected expression type: " + expr.getClassName());
}

/// Meets every function call below root in the order of a left-to-right depth-first search: a
/// call before its arguments. visit returning true ends the walk with true.
template <class Visit>
bool forEachCall(const ozm::Location& root, Visit visit) {
  Nodes todo{&root};
  Nodes children;
  while (!todo.empty()) {
    const ozm::Location* node = todo.back();
    todo.pop_back();
    children.clear();
    if (const ozm::Expression* expr = node->asExpression()) {
      const auto* call = expr->asFunctionCallExpression();
      if (call != nullptr && visit(*call)) return true;
      addExpressionChildren(*expr, children);
    } else {
      // Guards and triggers are not searched.
      ozm::addChildNodes(om::AsType<ozm::BehaviourStatement>(*node), children);
    }
    todo.insert(todo.end(), children.rbegin(), children.rend());
  }
  return false;
}

/// The resolved callees of the calls below root, each once, in order of first call.
void addCalls(const ozm::Location& root, OidVec& calls) {
  std::set<OID> known(calls.begin(), calls.end());
  forEachCall(root, [&](const ozm::FunctionCallExpression& call) {
    const ozm::FunctionDeclaration* callee = call.getFunction().tryGetDeclaration();
    if (callee != nullptr && known.insert(callee->getOid()).second)
      calls.push_back(callee->getOid());
    return false;
  });
}

}  // namespace

Recurser::Recurser(const ozm::Behaviour&) {}

bool Recurser::isRecursiveFunction(const ozm::FunctionDeclaration& f) const {
  return containsRecursiveCallTo(f, f.getStatement());
}

bool Recurser::callReaches(const ozm::FunctionDeclaration& f,
                           const ozm::FunctionCallExpression& call) const {
  const ozm::FunctionDeclaration* callee = call.getFunction().tryGetDeclaration();
  if (callee == nullptr) return false;
  if (callee->getOid() == f.getOid()) return true;
  return containsRecursiveCallToFunction(f, *callee, OidVec{callee->getOid()});
}

bool Recurser::nodeReaches(const ozm::FunctionDeclaration& f, const ozm::Location& node) const {
  return forEachCall(node,
                     [&](const ozm::FunctionCallExpression& call) { return callReaches(f, call); });
}

bool Recurser::containsRecursiveCallTo(const ozm::FunctionDeclaration& f,
                                       const ozm::BehaviourStatement& statement) const {
  return nodeReaches(f, statement);
}

bool Recurser::exprContainsRecursiveCallTo(const ozm::FunctionDeclaration& f,
                                           const ozm::Expression& expr) const {
  return nodeReaches(f, expr);
}

// A function that was searched once without reaching f cannot reach it on another path either:
// whatever it reaches is searched from the first visit. So each function is entered once,
// which keeps the search linear where the paths through a call graph can be exponentially many.
bool Recurser::containsRecursiveCallToFunction(const ozm::FunctionDeclaration& f,
                                               const ozm::FunctionDeclaration& local,
                                               const OidVec& stack) const {
  struct Frame {
    OidVec calls;
    std::size_t next = 0;
  };
  const om::ObjectModel& model = f.getOwner();
  std::set<OID> entered(stack.begin(), stack.end());
  std::vector<Frame> path;
  path.push_back(Frame{containingCalls(local)});
  while (!path.empty()) {
    Frame& top = path.back();
    if (top.next == top.calls.size()) {
      path.pop_back();
      continue;
    }
    OID callee = top.calls[top.next++];
    if (callee == f.getOid()) return true;
    if (!entered.insert(callee).second) continue;
    const auto& function = om::AsType<ozm::FunctionDeclaration>(model.find(callee));
    path.push_back(Frame{containingCalls(function)});
  }
  return false;
}

OidVec Recurser::containingCalls(const ozm::FunctionDeclaration& function) const {
  OidVec calls;
  addContainingCalls(function, function.getStatement(), calls);
  return calls;
}

void Recurser::addContainingCalls(const ozm::FunctionDeclaration&,
                                  const ozm::BehaviourStatement& statement, OidVec& calls) const {
  addCalls(statement, calls);
}

void Recurser::addContainingCallsInExpr(const ozm::FunctionDeclaration&,
                                        const ozm::Expression& expr, OidVec& calls) const {
  addCalls(expr, calls);
}

bool isRecursive(const ozm::FunctionDeclaration& function) {
  const auto& behaviour = function.getParentOfTypeAndCast<ozm::Behaviour>();
  return Recurser(behaviour).isRecursiveFunction(function);
}

}  // namespace language
