// Well-formedness of recursive functions: a statement that makes a recursive call must be the
// last one that does something in its compound, and the same holds inside that statement.
#include <unordered_map>
#include <vector>

#include "objectmodel/OMException.h"
#include "ozm/Classification.h"
#include "ozm/Visit.g.h"
#include "parser/Recurser.h"
#include "parser/WellformednessChecker.h"
#include "parser/WellformednessTree.h"

namespace language {

namespace {

/// The compounds inside a statement that makes a recursive call, to which the rule applies.
std::vector<const ozm::CompoundStatement*> tailCompounds(const ozm::BehaviourStatement& st) {
  using Compounds = std::vector<const ozm::CompoundStatement*>;
  return ozm::visit(
      st, ozm::Overloaded{
              [](const ozm::CompoundStatement& compound) { return Compounds{&compound}; },
              [](const ozm::DeclarativeStatement auto& declarative) {
                if (const ozm::CompoundStatement* compound =
                        declarative.getStatement().asCompoundStatement())
                  return Compounds{compound};
                return Compounds{};
              },
              [](const ozm::IfStatement& ifSt) {
                Compounds branches;
                if (const ozm::CompoundStatement* then =
                        ifSt.getThenStatement().asCompoundStatement()) {
                  branches.push_back(then);
                }
                const ozm::BehaviourStatement* elseSt = ifSt.tryGetElseStatement();
                if (const ozm::CompoundStatement* other =
                        elseSt ? elseSt->asCompoundStatement() : nullptr) {
                  branches.push_back(other);
                }
                return branches;
              },
              [](const ozm::SimpleStatement auto&) { return Compounds{}; },
              [](const ozm::AnyOf<ozm::BehaviourStatement, ozm::NameStatement> auto& other)
                  -> Compounds {
                throw om::OMException("unexpected statement type in checkTailRecursive: " +
                                      other.getClassName());
              },
          });
}

/// Whether the statement's own part, without its child statements, holds a call that reaches
/// the function: the condition of an if, nothing of a compound, guarded, on-event or blocking
/// statement, the whole of any other.
bool ownPartReaches(const ozm::BehaviourStatement& st, const ozm::FunctionDeclaration& function,
                    const Recurser& recurser) {
  return ozm::visit(st,
                    ozm::Overloaded{
                        [&](const ozm::IfStatement& ifSt) {
                          const ozm::Expression* condition = ifSt.tryGetExpression();
                          return condition != nullptr &&
                                 recurser.exprContainsRecursiveCallTo(function, *condition);
                        },
                        [](const ozm::CompoundStatement&) { return false; },
                        [](const ozm::DeclarativeStatement auto&) { return false; },
                        [&](const ozm::SimpleStatement auto&) {
                          return recurser.containsRecursiveCallTo(function, st);
                        },
                        [&](const ozm::AnyOf<ozm::BehaviourStatement, ozm::NameStatement> auto&) {
                          return recurser.containsRecursiveCallTo(function, st);
                        },
                    });
}

/// Whether each statement of the compound holds a call that reaches the function, settled
/// bottom-up in one pass: asking the analyser afresh at every level of a deep nest would take
/// time quadratic in the depth.
std::unordered_map<const ozm::BehaviourStatement*, bool> recursiveCalls(
    const ozm::CompoundStatement& compound, const ozm::FunctionDeclaration& function,
    const Recurser& recurser) {
  const std::vector<const ozm::BehaviourStatement*> order = preorder(compound);
  std::unordered_map<const ozm::BehaviourStatement*, bool> contains;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const ozm::BehaviourStatement& st = **it;
    bool answer = ownPartReaches(st, function, recurser);
    for (const ozm::BehaviourStatement* child : childStatements(st)) {
      answer = answer || contains.at(child);
    }
    contains[&st] = answer;
  }
  return contains;
}

struct TailFrame {
  ozm::ConstBehaviourStatementVec statements;
  std::size_t next = 0;
  bool recFound = false;
};

}  // namespace

bool WellformednessChecker::checkRecursion(const ozm::Behaviour& behaviour) {
  Recurser recurser(behaviour);
  bool ok = true;
  for (const ozm::FunctionDeclaration* function : behaviour.getFunctions()) {
    if (!recurser.isRecursiveFunction(*function)) continue;
    ok = checkTailRecursive(function->getStatement(), *function, recurser) && ok;
  }
  return ok;
}

bool WellformednessChecker::checkTailRecursive(const ozm::CompoundStatement& compound,
                                               const ozm::FunctionDeclaration& function,
                                               Recurser& recurser) {
  return checkTailRecursiveFrames(compound, function, recurser);
}

bool WellformednessChecker::checkTailRecursiveFrames(const ozm::CompoundStatement& compound,
                                                     const ozm::FunctionDeclaration& function,
                                                     Recurser& recurser) {
  bool ok = true;
  const std::unordered_map<const ozm::BehaviourStatement*, bool> contains =
      recursiveCalls(compound, function, recurser);
  // One frame per compound under way; a nested compound is finished before its parent goes on.
  std::vector<TailFrame> stack{TailFrame{compound.getStatements()}};
  while (!stack.empty()) {
    TailFrame& frame = stack.back();
    if (frame.next == frame.statements.size()) {
      stack.pop_back();
      continue;
    }
    const ozm::BehaviourStatement& st = *frame.statements[frame.next++];
    if (!isNonEmpty(st) || st.asReturnStatement()) continue;
    if (frame.recFound) {
      error(getLocation(st),
            "Well-formedness error: Statement violates tail recursion in recursive Function");
      ok = FALSE();
      continue;
    }
    frame.recFound = contains.at(&st);
    if (!frame.recFound) continue;
    const std::vector<const ozm::CompoundStatement*> inner = tailCompounds(st);
    for (auto it = inner.rbegin(); it != inner.rend(); ++it) {
      stack.push_back(TailFrame{(*it)->getStatements()});
    }
  }
  return ok;
}

}  // namespace language
