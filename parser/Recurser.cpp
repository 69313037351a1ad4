// Recursion analysis. The walks over statements, expressions and call paths take no native stack,
// because nesting depth and call chains come from the model text.
#include "parser/Recurser.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "objectmodel/OMException.h"
#include "objectmodel/ObjectModel.h"
#include "ozm/StatementWalk.h"
#include "ozm/Visit.g.h"

namespace language {

namespace {

/// Meets every function call below root in the order of a left-to-right depth-first search: a
/// call before its arguments. Guards, triggers and action arguments are not searched. meet
/// returning true ends the walk with true.
template <class Meet>
bool forEachCall(const ozm::Location& root, Meet meet) {
  using ozm::Walk;
  return ozm::walkNodes(root, [&meet](const ozm::Location& node) {
    const ozm::Expression* expr = node.asExpression();
    if (expr == nullptr) return Walk::Into;
    return ozm::visit(
        *expr, ozm::Overloaded{
                   [&meet](const ozm::FunctionCallExpression& call) {
                     return meet(call) ? Walk::Stop : Walk::Into;
                   },
                   [](const ozm::UnaryOperator auto&) { return Walk::Into; },
                   [](const ozm::BinaryOperator auto&) { return Walk::Into; },
                   [](const ozm::AnyOf<ozm::VariableExpression, ozm::EnumVariableValueExpression,
                                       ozm::EnumConstantExpression, ozm::BooleanConstantExpression,
                                       ozm::IntConstantExpression, ozm::ActionExpression,
                                       ozm::DataExpression> auto&) { return Walk::Skip; },
                   [](const ozm::AnyOf<ozm::Expression, ozm::AssignmentExpression,
                                       ozm::NameExpression> auto& other) -> Walk {
                     throw om::OMException("unexpected expression type: " + other.getClassName());
                   },
               });
  });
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

Recurser::Recurser(const ozm::Behaviour& behaviour) : m_Model(behaviour.getOwner()) {}

bool Recurser::isRecursiveFunction(const ozm::FunctionDeclaration& f) const {
  return m_Cyclic[componentOf(f.getOid())];
}

bool Recurser::nodeReaches(const ozm::FunctionDeclaration& f, const ozm::Location& node) const {
  return forEachCall(node, [&](const ozm::FunctionCallExpression& call) {
    const ozm::FunctionDeclaration* callee = call.getFunction().tryGetDeclaration();
    return callee != nullptr && reaches(callee->getOid(), f.getOid());
  });
}

bool Recurser::containsRecursiveCallTo(const ozm::FunctionDeclaration& f,
                                       const ozm::BehaviourStatement& statement) const {
  return nodeReaches(f, statement);
}

bool Recurser::exprContainsRecursiveCallTo(const ozm::FunctionDeclaration& f,
                                           const ozm::Expression& expr) const {
  return nodeReaches(f, expr);
}

// Within one component every function reaches every other. A component reaches only
// components finished before it, so a callee whose component was finished earlier than the
// target's cannot reach the target: the case of every call inside the target's own body.
bool Recurser::reaches(OID from, OID target) const {
  if (from == target) return true;
  const std::size_t fromComponent = componentOf(from);
  const std::size_t targetComponent = componentOf(target);
  if (fromComponent == targetComponent) return true;
  if (fromComponent < targetComponent) return false;
  return searchReaches(from, target);
}

bool Recurser::searchReaches(OID from, OID target) const {
  const std::size_t targetComponent = componentOf(target);
  std::unordered_set<OID> entered{from};
  std::vector<OID> todo{from};
  while (!todo.empty()) {
    const OID function = todo.back();
    todo.pop_back();
    for (OID callee : callsOf(function)) {
      const std::size_t component = componentOf(callee);
      if (component == targetComponent) return true;
      if (component < targetComponent || !entered.insert(callee).second) continue;
      todo.push_back(callee);
    }
  }
  return false;
}

// A function that was searched once without reaching f cannot reach it on another path either:
// whatever it reaches is searched from the first visit. So each function is entered once,
// which keeps the search linear where the paths through a call graph can be exponentially many.
bool Recurser::containsRecursiveCallToFunction(const ozm::FunctionDeclaration& f,
                                               const ozm::FunctionDeclaration& local,
                                               const OidVec& stack) const {
  struct Frame {
    const OidVec* calls;
    std::size_t next = 0;
  };
  std::set<OID> entered(stack.begin(), stack.end());
  std::vector<Frame> path;
  path.push_back(Frame{&callsOf(local.getOid())});
  while (!path.empty()) {
    Frame& top = path.back();
    if (top.next == top.calls->size()) {
      path.pop_back();
      continue;
    }
    OID callee = (*top.calls)[top.next++];
    if (callee == f.getOid()) return true;
    if (!entered.insert(callee).second) continue;
    path.push_back(Frame{&callsOf(callee)});
  }
  return false;
}

const OidVec& Recurser::containingCalls(const ozm::FunctionDeclaration& function) const {
  return callsOf(function.getOid());
}

const OidVec& Recurser::callsOf(OID function) const {
  auto known = m_Calls.find(function);
  if (known != m_Calls.end()) return known->second;
  OidVec calls;
  addCalls(om::AsType<ozm::FunctionDeclaration>(m_Model.find(function)).getStatement(), calls);
  // Elements of an unordered map keep their place, so the reference outlives later entries.
  return m_Calls.emplace(function, std::move(calls)).first->second;
}

std::size_t Recurser::componentOf(OID function) const {
  auto known = m_Component.find(function);
  if (known == m_Component.end()) {
    settleComponents(function);
    known = m_Component.find(function);
  }
  return known->second;
}

void Recurser::settleComponents(OID root) const {
  struct Frame {
    OID function;
    std::size_t next = 0;
  };
  std::unordered_map<OID, std::size_t> order;  // of entering, for the functions under way
  std::unordered_map<OID, std::size_t> low;
  std::vector<OID> open;
  std::vector<Frame> path;
  auto enter = [&](OID function) {
    const std::size_t number = order.size();
    order.emplace(function, number);
    low.emplace(function, number);
    open.push_back(function);
    path.push_back(Frame{function});
  };
  enter(root);
  while (!path.empty()) {
    const OID function = path.back().function;
    const OidVec& calls = callsOf(function);
    if (path.back().next < calls.size()) {
      const OID callee = calls[path.back().next++];
      if (m_Component.count(callee) != 0) continue;
      const auto entered = order.find(callee);
      if (entered == order.end()) {
        enter(callee);
      } else {
        low[function] = std::min(low[function], entered->second);
      }
      continue;
    }
    path.pop_back();
    if (!path.empty()) {
      std::size_t& callerLow = low[path.back().function];
      callerLow = std::min(callerLow, low[function]);
    }
    if (low[function] != order[function]) continue;
    const std::size_t component = m_Cyclic.size();
    bool cyclic = open.back() != function;
    for (OID callee : calls) cyclic = cyclic || callee == function;
    for (OID member = NULL_OID; member != function;) {
      member = open.back();
      open.pop_back();
      m_Component.emplace(member, component);
    }
    m_Cyclic.push_back(cyclic);
  }
}

bool isRecursive(const ozm::FunctionDeclaration& function) {
  const auto& behaviour = function.getParentOfTypeAndCast<ozm::Behaviour>();
  return Recurser(behaviour).isRecursiveFunction(function);
}

}  // namespace language
