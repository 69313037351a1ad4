// Mixing rules of statement lists: a list is either declarative or imperative as its first
// statement decides, function bodies are imperative, "illegal" stands alone and "otherwise"
// goes only with guarded statements. The rules call each other down the statement tree; one
// task stack runs them in the order of a recursive descent without using the native stack.
#include "parser/WellformednessMixing.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "objectmodel/ParentOfClass.h"
#include "ozm/BuiltinContent.h"
#include "ozm/Classification.h"
#include "ozm/Visit.g.h"
#include "parser/StatementOrder.h"
#include "parser/WellformednessChecker.h"
#include "parser/WellformednessTree.h"

namespace language {

namespace {

using mixing::ListFacts;
using mixing::Rule;
using mixing::Task;

/// The "illegal" rules of imperative statements that hold in interfaces only.
std::string illegalPlacementError(const ozm::BehaviourStatement& st) {
  const ozm::ActionStatement* action = st.asActionStatement();
  if (action == nullptr || !ozm::IsIllegal(action->getExpression().getEvent())) return "";
  if (!om::tryGetParentOfClass<ozm::InterfaceDeclaration>(st)) return "";
  if (om::tryGetParentOfClass<ozm::FunctionDeclaration>(st)) {
    return "Illegal is not allowed in functions";
  }
  if (om::tryGetParentOfClass<ozm::IfStatement>(st)) {
    return "Illegal is not allowed in if-then-else statements";
  }
  return "";
}

/// Reads the facts of every compound's list, by position, into the room of the last tree;
/// each compound is settled after the compounds below it, so that a deep nest costs time
/// linear in its depth.
void readListFacts(const StatementOrder& order, std::vector<ListFacts>& facts) {
  using K = ozm::BehaviourStatementKind;
  facts.assign(order.size(), ListFacts{});
  for (std::size_t position = order.size(); position-- > 0;) {
    if (order.kind(position) != K::CompoundStatement) continue;
    order.forEachChild(position, [&](std::size_t child) {
      if (order.kind(child) == K::CompoundStatement) {
        facts[position].add(facts[child]);
      } else {
        facts[position].add(order.at(child));
      }
    });
  }
}

class MixingWalk {
 public:
  /// Reads the order's list facts into the room, whose stack no other walk uses meanwhile.
  MixingWalk(WellformednessChecker& checker, const StatementOrder& order, mixing::Room& room)
      : m_Checker(checker), m_Order(order), m_Facts(room.facts), m_Stack(room.stack) {
    readListFacts(order, m_Facts);
    m_Stack.clear();
  }

  bool run(Task first) {
    m_Stack.push_back(first);
    while (!m_Stack.empty()) {
      const Task task = m_Stack.back();
      m_Stack.pop_back();
      step(task);
    }
    return m_Ok;
  }

 private:
  void step(const Task& task) {
    switch (task.rule) {
      case Rule::RelaxedVec:
        relaxedVec(task.position);
        break;
      case Rule::Relaxed:
        relaxed(task.position);
        break;
      case Rule::Declarative:
        declarative(task.position);
        break;
      case Rule::ImperativeVec:
        imperativeVec(task.position);
        break;
      case Rule::Imperative:
        imperative(task.position);
        break;
      case Rule::Illegal:
        illegal(task.position);
        break;
    }
  }

  /// Later pushes run first, so tasks are pushed in reverse of their order of running.
  void push(Rule rule, std::size_t position) { m_Stack.push_back(Task{rule, position}); }
  void pushChildren(Rule rule, std::size_t parent) {
    const std::size_t first = m_Stack.size();
    m_Order.forEachChild(parent, [&](std::size_t child) { push(rule, child); });
    std::reverse(m_Stack.begin() + static_cast<std::ptrdiff_t>(first), m_Stack.end());
  }
  /// The statement that a declarative statement holds comes right after it.
  static std::size_t inner(std::size_t position) { return position + 1; }

  void fail(const ozm::BehaviourStatement& st, const std::string& message) {
    m_Checker.error(ParserBase::getLocation(st), errorPrefix() + message);
    m_Ok = ParserBase::FALSE();
  }

  void relaxedVec(std::size_t list) {
    const ozm::BehaviourStatement* first = m_Facts[list].first;
    if (first == nullptr) return;
    if (const ozm::GuardedStatement* other = tryFindOtherwise(list)) {
      m_Ok = m_Checker.checkMixingRelaxedOtherwise(m_Order, list, *other) && m_Ok;
    }
    if (isDeclarativeStatement(*first)) {
      pushChildren(Rule::Declarative, list);
    } else {
      push(Rule::ImperativeVec, list);
    }
  }

  /// The first guarded statement of the list itself whose guard is "otherwise".
  const ozm::GuardedStatement* tryFindOtherwise(std::size_t list) const {
    const ozm::GuardedStatement* found = nullptr;
    m_Order.forEachChild(list, [&](std::size_t child) {
      const ozm::GuardedStatement* guarded = m_Order.at(child).asGuardedStatement();
      if (found == nullptr && guarded != nullptr && guarded->hasGuard() &&
          guarded->getGuard().asOtherwiseGuard())
        found = guarded;
    });
    return found;
  }

  void relaxed(std::size_t position) {
    ozm::visit(
        m_Order.at(position),
        ozm::Overloaded{
            [&](const ozm::CompoundStatement&) { push(Rule::RelaxedVec, position); },
            [&](const ozm::DeclarativeStatement auto&) { push(Rule::Relaxed, inner(position)); },
            [&](const ozm::IfStatement&) { pushChildren(Rule::Relaxed, position); },
            [](const ozm::SimpleStatement auto&) {},
            [](const ozm::AnyOf<ozm::BehaviourStatement, ozm::NameStatement> auto&) {},
        });
  }

  void declarative(std::size_t position) {
    const ozm::BehaviourStatement& st = m_Order.at(position);
    ozm::visit(
        st,
        ozm::Overloaded{
            [&](const ozm::CompoundStatement&) { pushChildren(Rule::Declarative, position); },
            [&](const ozm::DeclarativeStatement auto&) { push(Rule::Relaxed, inner(position)); },
            [&](const ozm::SimpleStatement auto&) { notDeclarative(st); },
            [&](const ozm::AnyOf<ozm::BehaviourStatement, ozm::IfStatement,
                                 ozm::NameStatement> auto&) { notDeclarative(st); },
        });
  }
  void notDeclarative(const ozm::BehaviourStatement& st) {
    fail(st, "Only declarative Statement allowed here");
  }

  void illegal(std::size_t list) {
    const ListFacts& facts = m_Facts[list];
    if (facts.size > 1 && facts.illegal != nullptr) {
      fail(*facts.illegal, "Illegal must be the only Statement in a compound");
    }
  }

  void imperativeVec(std::size_t list) {
    // The "illegal" rule of the list runs after every statement of it.
    push(Rule::Illegal, list);
    pushChildren(Rule::Imperative, list);
  }

  void imperative(std::size_t position) {
    const ozm::BehaviourStatement& st = m_Order.at(position);
    ozm::visit(st, ozm::Overloaded{
                       [&](const ozm::CompoundStatement&) { push(Rule::ImperativeVec, position); },
                       [&](const ozm::IfStatement&) { pushChildren(Rule::Imperative, position); },
                       [&](const ozm::SimpleStatement auto&) {
                         const std::string message = illegalPlacementError(st);
                         if (!message.empty()) fail(st, message);
                       },
                       [&](const ozm::DeclarativeStatement auto&) { notImperative(st); },
                       [&](const ozm::AnyOf<ozm::BehaviourStatement, ozm::NameStatement> auto&) {
                         notImperative(st);
                       },
                   });
  }
  void notImperative(const ozm::BehaviourStatement& st) {
    fail(st, "Only imperative Statement allowed here");
  }

  WellformednessChecker& m_Checker;
  const StatementOrder& m_Order;
  std::vector<ListFacts>& m_Facts;
  std::vector<Task>& m_Stack;
  bool m_Ok = true;
};

}  // namespace

void mixing::ListFacts::add(const ListFacts& nested) {
  size += nested.size;
  if (first == nullptr) first = nested.first;
  if (illegal == nullptr) illegal = nested.illegal;
}

void mixing::ListFacts::add(const ozm::BehaviourStatement& st) {
  ListFacts single{1, &st, ozm::IsIllegal(st) ? st.asActionStatement() : nullptr};
  add(single);
}

bool WellformednessChecker::checkMixingRelaxedVec(const StatementOrder& order) {
  return MixingWalk(*this, order, m_Mixing).run(Task{Rule::RelaxedVec, 0});
}

bool WellformednessChecker::checkMixingImperative(const StatementOrder& order) {
  return MixingWalk(*this, order, m_Mixing).run(Task{Rule::Imperative, 0});
}

bool WellformednessChecker::checkMixingRelaxedOtherwise(const StatementOrder& order,
                                                        std::size_t list,
                                                        const ozm::GuardedStatement& other) {
  bool ok = true;
  order.forEachChild(list, [&](std::size_t child) {
    const ozm::BehaviourStatement& st = order.at(child);
    const ozm::GuardedStatement* guarded = st.asGuardedStatement();
    if (guarded != nullptr && guarded->hasGuard()) {
      if (!guarded->getGuard().asOtherwiseGuard() || st.getOid() == other.getOid()) return;
      error(getLocation(other),
            errorPrefix() + "Otherwise guard combined with second otherwise is not allowed");
      error(getLocation(st), errorPrefix() + "Second otherwise defined here");
    } else {
      error(getLocation(other),
            errorPrefix() + "Otherwise guard combined with non GuardedStatement is not allowed");
      error(getLocation(st), errorPrefix() + "non GuardedStatement defined here");
    }
    ok = FALSE();
  });
  return ok;
}

}  // namespace language
