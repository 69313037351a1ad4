// Mixing rules of statement lists: a list is either declarative or imperative as its first
// statement decides, function bodies are imperative, "illegal" stands alone and "otherwise"
// goes only with guarded statements. The rules call each other down the statement tree; one
// task stack runs them in the order of a recursive descent without using the native stack.
#include <map>
#include <vector>

#include "objectmodel/ParentOfClass.h"
#include "ozm/BuiltinContent.h"
#include "ozm/Classification.h"
#include "ozm/StatementWalk.h"
#include "ozm/Visit.g.h"
#include "parser/WellformednessChecker.h"
#include "parser/WellformednessTree.h"

namespace language {

namespace {

enum class Rule { RelaxedVec, Relaxed, Declarative, ImperativeVec, Imperative, Illegal };

struct Task {
  Rule rule;
  const ozm::BehaviourStatement* statement = nullptr;
  ozm::ConstBehaviourStatementVec list;
};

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

/// What the rules ask of a statement list, with nested compounds seen through: the count of
/// statements, the first non-compound statement and the first action on "illegal".
struct ListFacts {
  std::size_t size = 0;
  const ozm::BehaviourStatement* first = nullptr;
  const ozm::ActionStatement* illegal = nullptr;

  void add(const ListFacts& nested) {
    size += nested.size;
    if (first == nullptr) first = nested.first;
    if (illegal == nullptr) illegal = nested.illegal;
  }
  void add(const ozm::BehaviourStatement& st) {
    ListFacts single{1, &st, ozm::IsIllegal(st) ? st.asActionStatement() : nullptr};
    add(single);
  }
};

/// Facts of nested lists, each compound settled once: asking every level of a deep nest for its
/// contents would otherwise take time quadratic in the depth.
class ListFactsCache {
 public:
  ListFacts of(const ozm::ConstBehaviourStatementVec& list) {
    ListFacts facts;
    for (const ozm::BehaviourStatement* st : list) {
      if (const ozm::CompoundStatement* compound = st->asCompoundStatement()) {
        facts.add(of(*compound));
      } else {
        facts.add(*st);
      }
    }
    return facts;
  }

 private:
  const ListFacts& of(const ozm::CompoundStatement& top) {
    if (auto known = m_Facts.find(&top); known != m_Facts.end()) return known->second;
    // Only the nested compounds not settled yet are entered; each is settled after its
    // children, so that it finds their facts in place.
    auto enter = [this](const ozm::BehaviourStatement& st) {
      const ozm::CompoundStatement* compound = st.asCompoundStatement();
      return compound != nullptr && !m_Facts.count(compound) ? ozm::Walk::Into : ozm::Walk::Skip;
    };
    auto settle = [this](const ozm::BehaviourStatement& st) {
      ListFacts facts;
      for (const ozm::BehaviourStatement* child : st.asCompoundStatement()->getStatements()) {
        if (const ozm::CompoundStatement* nested = child->asCompoundStatement()) {
          facts.add(m_Facts.at(nested));
        } else {
          facts.add(*child);
        }
      }
      m_Facts[st.asCompoundStatement()] = facts;
    };
    ozm::walkStatements(top, enter, settle);
    return m_Facts.at(&top);
  }

  std::map<const ozm::CompoundStatement*, ListFacts> m_Facts;
};

class MixingWalk {
 public:
  explicit MixingWalk(WellformednessChecker& checker) : m_Checker(checker) {}

  bool run(Task first) {
    m_Stack.push_back(std::move(first));
    while (!m_Stack.empty()) {
      Task task = std::move(m_Stack.back());
      m_Stack.pop_back();
      step(task);
    }
    return m_Ok;
  }

 private:
  void step(const Task& task) {
    switch (task.rule) {
      case Rule::RelaxedVec:
        relaxedVec(task.list);
        break;
      case Rule::Relaxed:
        relaxed(*task.statement);
        break;
      case Rule::Declarative:
        declarative(*task.statement);
        break;
      case Rule::ImperativeVec:
        imperativeVec(task.list);
        break;
      case Rule::Imperative:
        imperative(*task.statement);
        break;
      case Rule::Illegal:
        illegal(task.list);
        break;
    }
  }

  /// Later pushes run first, so tasks are pushed in reverse of their order of running.
  void push(Rule rule, const ozm::BehaviourStatement& st) {
    m_Stack.push_back(Task{rule, &st, {}});
  }
  void push(Rule rule, const ozm::ConstBehaviourStatementVec& list) {
    m_Stack.push_back(Task{rule, nullptr, list});
  }
  void pushEach(Rule rule, const std::vector<const ozm::BehaviourStatement*>& statements) {
    for (auto it = statements.rbegin(); it != statements.rend(); ++it) push(rule, **it);
  }

  void fail(const ozm::BehaviourStatement& st, const std::string& message) {
    m_Checker.error(ParserBase::getLocation(st), errorPrefix() + message);
    m_Ok = ParserBase::FALSE();
  }

  void relaxedVec(const ozm::ConstBehaviourStatementVec& list) {
    const ozm::BehaviourStatement* first = m_Cache.of(list).first;
    if (first == nullptr) return;
    if (const ozm::GuardedStatement* other = WellformednessChecker::tryFindOtherwise(list)) {
      m_Ok = m_Checker.checkMixingRelaxedOtherwise(list, *other) && m_Ok;
    }
    if (isDeclarativeStatement(*first)) {
      pushEach(Rule::Declarative, {list.begin(), list.end()});
    } else {
      push(Rule::ImperativeVec, list);
    }
  }

  void relaxed(const ozm::BehaviourStatement& st) {
    ozm::visit(st,
               ozm::Overloaded{
                   [&](const ozm::CompoundStatement& compound) {
                     push(Rule::RelaxedVec, compound.getStatements());
                   },
                   [&](const ozm::DeclarativeStatement auto& declarative) {
                     push(Rule::Relaxed, declarative.getStatement());
                   },
                   [&](const ozm::IfStatement&) { pushEach(Rule::Relaxed, childStatements(st)); },
                   [](const ozm::SimpleStatement auto&) {},
                   [](const ozm::AnyOf<ozm::BehaviourStatement, ozm::NameStatement> auto&) {},
               });
  }

  void declarative(const ozm::BehaviourStatement& st) {
    ozm::visit(st, ozm::Overloaded{
                       [&](const ozm::CompoundStatement&) {
                         pushEach(Rule::Declarative, childStatements(st));
                       },
                       [&](const ozm::DeclarativeStatement auto& declarative) {
                         push(Rule::Relaxed, declarative.getStatement());
                       },
                       [&](const ozm::SimpleStatement auto&) { notDeclarative(st); },
                       [&](const ozm::AnyOf<ozm::BehaviourStatement, ozm::IfStatement,
                                            ozm::NameStatement> auto&) { notDeclarative(st); },
                   });
  }
  void notDeclarative(const ozm::BehaviourStatement& st) {
    fail(st, "Only declarative Statement allowed here");
  }

  /// The rule of checkMixingIllegal, over the cached facts.
  void illegal(const ozm::ConstBehaviourStatementVec& list) {
    const ListFacts facts = m_Cache.of(list);
    if (facts.size > 1 && facts.illegal != nullptr) {
      fail(*facts.illegal, "Illegal must be the only Statement in a compound");
    }
  }

  void imperativeVec(const ozm::ConstBehaviourStatementVec& list) {
    // The "illegal" rule of the list runs after every statement of it.
    push(Rule::Illegal, list);
    pushEach(Rule::Imperative, {list.begin(), list.end()});
  }

  void imperative(const ozm::BehaviourStatement& st) {
    ozm::visit(
        st, ozm::Overloaded{
                [&](const ozm::CompoundStatement& compound) {
                  push(Rule::ImperativeVec, compound.getStatements());
                },
                [&](const ozm::IfStatement&) { pushEach(Rule::Imperative, childStatements(st)); },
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
  ListFactsCache m_Cache;
  std::vector<Task> m_Stack;
  bool m_Ok = true;
};

}  // namespace

bool WellformednessChecker::checkMixingRelaxedVec(const ozm::ConstBehaviourStatementVec& list) {
  return MixingWalk(*this).run(Task{Rule::RelaxedVec, nullptr, list});
}

bool WellformednessChecker::checkMixingRelaxed(const ozm::BehaviourStatement& st) {
  return MixingWalk(*this).run(Task{Rule::Relaxed, &st, {}});
}

bool WellformednessChecker::checkMixingRelaxedDeclarative(const ozm::BehaviourStatement& st) {
  return MixingWalk(*this).run(Task{Rule::Declarative, &st, {}});
}

bool WellformednessChecker::checkMixingRelaxedDeclarative(
    const ozm::ConstBehaviourStatementVec& list) {
  bool ok = true;
  for (const ozm::BehaviourStatement* st : list) ok = checkMixingRelaxedDeclarative(*st) && ok;
  return ok;
}

bool WellformednessChecker::checkMixingImperative(const ozm::BehaviourStatement& st) {
  return MixingWalk(*this).run(Task{Rule::Imperative, &st, {}});
}

bool WellformednessChecker::checkMixingImperative(const ozm::ConstBehaviourStatementVec& list) {
  return MixingWalk(*this).run(Task{Rule::ImperativeVec, nullptr, list});
}

bool WellformednessChecker::checkMixingRelaxedOtherwise(const ozm::ConstBehaviourStatementVec& list,
                                                        const ozm::GuardedStatement& other) {
  bool ok = true;
  for (const ozm::BehaviourStatement* st : list) {
    const ozm::GuardedStatement* guarded = st->asGuardedStatement();
    if (guarded != nullptr && guarded->hasGuard()) {
      if (!guarded->getGuard().asOtherwiseGuard() || st->getOid() == other.getOid()) continue;
      error(getLocation(other),
            errorPrefix() + "Otherwise guard combined with second otherwise is not allowed");
      error(getLocation(*st), errorPrefix() + "Second otherwise defined here");
    } else {
      error(getLocation(other),
            errorPrefix() + "Otherwise guard combined with non GuardedStatement is not allowed");
      error(getLocation(*st), errorPrefix() + "non GuardedStatement defined here");
    }
    ok = FALSE();
  }
  return ok;
}

bool WellformednessChecker::checkMixingIllegal(const ozm::ConstBehaviourStatementVec& list) {
  if (getSize(list) <= 1) return true;
  const ozm::ActionStatement* illegal = findIllegal(list);
  if (illegal == nullptr) return true;
  error(getLocation(*illegal), errorPrefix() + "Illegal must be the only Statement in a compound");
  return FALSE();
}

const ozm::BehaviourStatement* WellformednessChecker::tryFindFirstStatement(
    const ozm::ConstBehaviourStatementVec& list) {
  const ozm::BehaviourStatement* first = nullptr;
  ozm::walkStatements(list, [&first](const ozm::BehaviourStatement& st) {
    if (st.asCompoundStatement()) return ozm::Walk::Into;
    first = &st;
    return ozm::Walk::Stop;
  });
  return first;
}

const ozm::GuardedStatement* WellformednessChecker::tryFindOtherwise(
    const ozm::ConstBehaviourStatementVec& list) {
  for (const ozm::BehaviourStatement* st : list) {
    const ozm::GuardedStatement* guarded = st->asGuardedStatement();
    if (guarded != nullptr && guarded->hasGuard() && guarded->getGuard().asOtherwiseGuard()) {
      return guarded;
    }
  }
  return nullptr;
}

bool WellformednessChecker::isImperative(const ozm::ConstBehaviourStatementVec& list) {
  const ozm::BehaviourStatement* first = tryFindFirstStatement(list);
  return first == nullptr || !isDeclarativeStatement(*first);
}

const ozm::ActionStatement* findIllegal(const ozm::ConstBehaviourStatementVec& list) {
  const ozm::ActionStatement* illegal = nullptr;
  ozm::walkStatements(list, [&illegal](const ozm::BehaviourStatement& st) {
    if (st.asCompoundStatement()) return ozm::Walk::Into;
    if (!ozm::IsIllegal(st)) return ozm::Walk::Skip;
    illegal = st.asActionStatement();
    return ozm::Walk::Stop;
  });
  return illegal;
}

std::size_t getSize(const ozm::ConstBehaviourStatementVec& list) {
  std::size_t size = 0;
  ozm::walkStatements(list, [&size](const ozm::BehaviourStatement& st) {
    if (st.asCompoundStatement()) return ozm::Walk::Into;
    ++size;
    return ozm::Walk::Skip;
  });
  return size;
}

}  // namespace language
