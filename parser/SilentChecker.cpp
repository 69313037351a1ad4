// Silentness analysis. Nested compound and if statements are combined bottom-up over an explicit
// list, since their depth comes from the model text.
#include "parser/SilentChecker.h"

#include <cassert>
#include <set>
#include <unordered_map>
#include <vector>

#include "objectmodel/ObjectModel.h"
#include "parser/Recurser.h"

namespace language {

namespace {

// Rows and columns by the enumerators' values; both tables are symmetric.
constexpr Silentness kSequence[6][6] = {
    {sSilent, sDynamic, sNoisy, sRecursive, sRecursiveNotSilent, sRecursiveNotNoisy},
    {sDynamic, sDynamic, sNoisy, sDynamic, sDynamic, sDynamic},
    {sNoisy, sNoisy, sNoisy, sNoisy, sNoisy, sNoisy},
    {sRecursive, sDynamic, sNoisy, sRecursive, sRecursiveNotSilent, sRecursiveNotNoisy},
    {sRecursiveNotSilent, sDynamic, sNoisy, sRecursiveNotSilent, sRecursiveNotSilent, sDynamic},
    {sRecursiveNotNoisy, sDynamic, sNoisy, sRecursiveNotNoisy, sDynamic, sRecursiveNotNoisy},
};

constexpr Silentness kChoice[6][6] = {
    {sSilent, sDynamic, sDynamic, sRecursiveNotNoisy, sDynamic, sRecursiveNotNoisy},
    {sDynamic, sDynamic, sDynamic, sDynamic, sDynamic, sDynamic},
    {sDynamic, sDynamic, sNoisy, sRecursiveNotSilent, sRecursiveNotSilent, sDynamic},
    {sRecursiveNotNoisy, sDynamic, sRecursiveNotSilent, sRecursive, sRecursiveNotSilent,
     sRecursiveNotNoisy},
    {sDynamic, sDynamic, sRecursiveNotSilent, sRecursiveNotSilent, sRecursiveNotSilent, sDynamic},
    {sRecursiveNotNoisy, sDynamic, sDynamic, sRecursiveNotNoisy, sDynamic, sRecursiveNotNoisy},
};

bool isCombining(const ozm::BehaviourStatement& st) {
  return st.asCompoundStatement() != nullptr || st.asIfStatement() != nullptr;
}

/// The compound and if statements at and below root, parents before their children.
std::vector<const ozm::BehaviourStatement*> combiningStatements(
    const ozm::BehaviourStatement& root) {
  std::vector<const ozm::BehaviourStatement*> order;
  std::vector<const ozm::BehaviourStatement*> todo{&root};
  while (!todo.empty()) {
    const ozm::BehaviourStatement* st = todo.back();
    todo.pop_back();
    if (!isCombining(*st)) continue;
    order.push_back(st);
    if (const auto* compound = st->asCompoundStatement()) {
      for (const ozm::BehaviourStatement* child : compound->getStatements()) todo.push_back(child);
    } else {
      const auto& ifSt = *st->asIfStatement();
      todo.push_back(&ifSt.getThenStatement());
      if (ifSt.hasElseStatement()) todo.push_back(&ifSt.getElseStatement());
    }
  }
  return order;
}

}  // namespace

SilentChecker::SilentChecker(const ozm::Behaviour&) {}

Silentness SilentChecker::isSilentSemicolon(Silentness a, Silentness b) {
  assert(a >= sSilent && a <= sRecursiveNotNoisy && b >= sSilent && b <= sRecursiveNotNoisy);
  return kSequence[a][b];
}

Silentness SilentChecker::isSilentIf(Silentness a, Silentness b) {
  assert(a >= sSilent && a <= sRecursiveNotNoisy && b >= sSilent && b <= sRecursiveNotNoisy);
  return kChoice[a][b];
}

Silentness SilentChecker::isSilentFunction(const ozm::FunctionDeclaration& function) {
  return m_FunctionSilentness.try_emplace(function.getOid(), sSilent).first->second;
}

Silentness SilentChecker::isSilentCall(const ozm::FunctionReference& function) {
  const ozm::FunctionDeclaration* callee = function.tryGetDeclaration();
  return callee == nullptr ? sDynamic : isSilentFunction(*callee);
}

Silentness SilentChecker::isSilent(const ozm::Expression& expr) {
  if (expr.asActionExpression() != nullptr) return sNoisy;
  if (const auto* call = expr.asFunctionCallExpression()) return isSilentCall(call->getFunction());
  return sSilent;
}

Silentness SilentChecker::isSilentSimple(const ozm::BehaviourStatement& st) {
  if (st.asActionStatement() != nullptr) return sNoisy;
  // Error recovery after a syntax error leaves assignments without a value; such an
  // assignment does nothing observable.
  if (const auto* assign = st.asAssignmentStatement()) {
    const ozm::Expression* value = assign->tryGetValue();
    return value == nullptr ? sSilent : isSilent(*value);
  }
  if (const auto* call = st.asFunctionCallStatement())
    return isSilentCall(call->getExpression().getFunction());
  if (st.asVariableDeclarationStatement() != nullptr || st.asReplyStatement() != nullptr ||
      st.asReturnStatement() != nullptr) {
    return sSilent;
  }
  if (st.asGuardedStatement() != nullptr || st.asBlockingStatement() != nullptr ||
      st.asOnEventStatement() != nullptr) {
    return sNoisy;
  }
  return sDynamic;
}

Silentness SilentChecker::isSilent(const ozm::BehaviourStatement& statement) {
  if (!isCombining(statement)) return isSilentSimple(statement);
  std::vector<const ozm::BehaviourStatement*> order = combiningStatements(statement);
  std::unordered_map<OID, Silentness> verdicts;
  auto verdictOf = [&](const ozm::BehaviourStatement& st) {
    if (!isCombining(st)) return isSilentSimple(st);
    auto found = verdicts.find(st.getOid());
    assert(found != verdicts.end());
    return found->second;
  };
  // Children come after their parents in the list, so going backwards finds them done.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const ozm::BehaviourStatement& st = **it;
    Silentness verdict = sSilent;
    if (const auto* compound = st.asCompoundStatement()) {
      for (const ozm::BehaviourStatement* child : compound->getStatements())
        verdict = isSilentSemicolon(verdict, verdictOf(*child));
    } else {
      const auto& ifSt = *st.asIfStatement();
      Silentness otherwise = ifSt.hasElseStatement() ? verdictOf(ifSt.getElseStatement()) : sSilent;
      verdict = isSilentIf(verdictOf(ifSt.getThenStatement()), otherwise);
    }
    verdicts[st.getOid()] = verdict;
  }
  return verdicts.at(statement.getOid());
}

// Non-recursive functions are judged callee first, so that a call of a function declared later
// sees that function's verdict instead of a placeholder. They are judged again in every
// iteration, so that a recursive function calling a plain function that calls another recursive
// one sees that one's progress, and once more after the recursive ones are settled, so that no
// function keeps a value that only the iteration knows.
void SilentChecker::getFixedPoint(const ozm::Behaviour& behaviour) {
  ozm::ConstFunctionDeclarationVec functions = behaviour.getFunctions();
  if (functions.size() == 0) return;
  Recurser recurser(behaviour);
  std::vector<const ozm::FunctionDeclaration*> recursive;
  for (const ozm::FunctionDeclaration* function : functions) {
    if (recurser.isRecursiveFunction(*function)) {
      recursive.push_back(function);
      m_FunctionSilentness[function->getOid()] = sRecursive;
    }
  }
  std::vector<const ozm::FunctionDeclaration*> calleesFirst =
      nonRecursiveCalleesFirst(behaviour, recurser);
  judge(calleesFirst);
  iterate(recursive, calleesFirst);
  for (const ozm::FunctionDeclaration* function : recursive) {
    Silentness& verdict = m_FunctionSilentness[function->getOid()];
    if (verdict == sRecursive || verdict == sRecursiveNotNoisy) verdict = sSilent;
    if (verdict == sRecursiveNotSilent) verdict = sNoisy;
  }
  judge(calleesFirst);
}

bool SilentChecker::judge(const Functions& functions, const std::set<OID>& pinned) {
  bool changed = false;
  for (const ozm::FunctionDeclaration* function : functions) {
    if (pinned.count(function->getOid()) != 0) continue;
    Silentness verdict = isSilent(function->getStatement());
    auto [entry, added] = m_FunctionSilentness.try_emplace(function->getOid(), verdict);
    if (!added && entry->second != verdict) {
      entry->second = verdict;
      changed = true;
    }
    changed = changed || added;
  }
  return changed;
}

// The tables are not monotone: verdicts can chase each other round a ring of calls for ever. A
// table met twice means they go round; the functions whose verdict keeps changing cannot be
// told and are pinned to sDynamic. Each round pins one at least, so the iteration ends.
void SilentChecker::iterate(const Functions& recursive, const Functions& plain) {
  std::set<std::vector<Silentness>> seen;
  std::set<OID> pinned;
  for (;;) {
    bool changed = judge(recursive, pinned);
    changed = judge(plain) || changed;
    if (!changed) return;
    if (seen.insert(verdicts(recursive, plain)).second) continue;
    pinChanging(recursive, plain, pinned);
    seen.clear();
  }
}

void SilentChecker::pinChanging(const Functions& recursive, const Functions& plain,
                                std::set<OID>& pinned) {
  const std::vector<Silentness> start = verdicts(recursive, plain);
  std::vector<bool> changing(recursive.size(), false);
  do {
    judge(recursive, pinned);
    judge(plain);
    for (std::size_t i = 0; i < recursive.size(); ++i)
      if (m_FunctionSilentness.at(recursive[i]->getOid()) != start[i]) changing[i] = true;
  } while (verdicts(recursive, plain) != start);
  bool pinnedOne = false;
  for (std::size_t i = 0; i < recursive.size(); ++i) {
    if (!changing[i]) continue;
    pinned.insert(recursive[i]->getOid());
    m_FunctionSilentness[recursive[i]->getOid()] = sDynamic;
    pinnedOne = true;
  }
  assert(pinnedOne);
}

std::vector<Silentness> SilentChecker::verdicts(const Functions& recursive,
                                                const Functions& plain) const {
  std::vector<Silentness> result;
  for (const Functions* group : {&recursive, &plain})
    for (const ozm::FunctionDeclaration* function : *group)
      result.push_back(m_FunctionSilentness.at(function->getOid()));
  return result;
}

// Among non-recursive functions calls form no cycle, so a depth-first post-order exists.
std::vector<const ozm::FunctionDeclaration*> SilentChecker::nonRecursiveCalleesFirst(
    const ozm::Behaviour& behaviour, const Recurser& recurser) const {
  const om::ObjectModel& model = behaviour.getOwner();
  std::vector<const ozm::FunctionDeclaration*> order;
  std::set<OID> seen;
  struct Frame {
    const ozm::FunctionDeclaration* function;
    OidVec calls;
    std::size_t next = 0;
  };
  auto enter = [&](const ozm::FunctionDeclaration& f, std::vector<Frame>& path) {
    if (!seen.insert(f.getOid()).second) return;
    if (m_FunctionSilentness.count(f.getOid()) != 0) return;  // recursive
    path.push_back(Frame{&f, recurser.containingCalls(f)});
  };
  for (const ozm::FunctionDeclaration* root : behaviour.getFunctions()) {
    std::vector<Frame> path;
    enter(*root, path);
    while (!path.empty()) {
      Frame& top = path.back();
      if (top.next == top.calls.size()) {
        order.push_back(top.function);
        path.pop_back();
        continue;
      }
      enter(om::AsType<ozm::FunctionDeclaration>(model.find(top.calls[top.next++])), path);
    }
  }
  return order;
}

}  // namespace language
