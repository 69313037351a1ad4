// Silentness analysis. Nested compound and if statements are combined bottom-up by a walk that
// takes no native stack, since their depth comes from the model text.
#include "parser/SilentChecker.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <vector>

#include "objectmodel/ObjectModel.h"
#include "ozm/StatementWalk.h"
#include "ozm/Visit.g.h"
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

/// A random-looking word per position and verdict; a table's fingerprint is the exclusive or
/// of its entries' words.
std::uint64_t fingerprintOf(std::size_t position, Silentness verdict) {
  std::uint64_t word = position * 8 + static_cast<std::uint64_t>(verdict) + 1;
  word = (word ^ (word >> 30)) * 0xbf58476d1ce4e5b9ULL;
  word = (word ^ (word >> 27)) * 0x94d049bb133111ebULL;
  return word ^ (word >> 31);
}

bool isCombining(const ozm::BehaviourStatement& st) {
  return st.asCompoundStatement() != nullptr || st.asIfStatement() != nullptr;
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
  return ozm::visit(
      st, ozm::Overloaded{
              [](const ozm::ActionStatement&) { return sNoisy; },
              // Error recovery after a syntax error leaves assignments without a value; such an
              // assignment does nothing observable.
              [this](const ozm::AssignmentStatement& assign) {
                const ozm::Expression* value = assign.tryGetValue();
                return value == nullptr ? sSilent : isSilent(*value);
              },
              [this](const ozm::FunctionCallStatement& call) {
                return isSilentCall(call.getExpression().getFunction());
              },
              [](const ozm::AnyOf<ozm::VariableDeclarationStatement, ozm::ReplyStatement,
                                  ozm::ReturnStatement> auto&) { return sSilent; },
              [](const ozm::DeclarativeStatement auto&) { return sNoisy; },
              [](const ozm::AnyOf<ozm::BehaviourStatement, ozm::CompoundStatement, ozm::IfStatement,
                                  ozm::NameStatement> auto&) { return sDynamic; },
          });
}

Silentness SilentChecker::isSilent(const ozm::BehaviourStatement& statement) {
  if (!isCombining(statement)) return isSilentSimple(statement);
  std::unordered_map<OID, Silentness> verdicts;
  auto verdictOf = [&](const ozm::BehaviourStatement& st) {
    if (!isCombining(st)) return isSilentSimple(st);
    auto found = verdicts.find(st.getOid());
    assert(found != verdicts.end());
    return found->second;
  };
  // Only compound and if statements are entered; each is judged after its children.
  auto enter = [](const ozm::BehaviourStatement& st) {
    return isCombining(st) ? ozm::Walk::Into : ozm::Walk::Skip;
  };
  auto judge = [&](const ozm::BehaviourStatement& st) {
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
  };
  ozm::walkStatements(statement, enter, judge);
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
  Functions recursive;
  for (const ozm::FunctionDeclaration* function : functions) {
    if (recurser.isRecursiveFunction(*function)) {
      recursive.push_back(function);
      m_FunctionSilentness[function->getOid()] = sRecursive;
    }
  }
  buildTable(recursive, nonRecursiveCalleesFirst(behaviour, recurser), recurser);
  const std::size_t end = m_Order.size();
  judge(m_RecursiveCount, end);
  iterate();
  for (std::size_t position = 0; position < m_RecursiveCount; ++position) {
    const Silentness verdict = verdictAt(position);
    if (verdict == sRecursive || verdict == sRecursiveNotNoisy) setVerdict(position, sSilent);
    if (verdict == sRecursiveNotSilent) setVerdict(position, sNoisy);
  }
  judge(m_RecursiveCount, end);
}

void SilentChecker::buildTable(const Functions& recursive, const Functions& plain,
                               const Recurser& recurser) {
  m_Order = recursive;
  m_Order.insert(m_Order.end(), plain.begin(), plain.end());
  m_RecursiveCount = recursive.size();
  for (std::size_t position = 0; position < m_Order.size(); ++position) {
    m_Position.emplace(m_Order[position]->getOid(), position);
    m_ToJudge.insert(m_ToJudge.end(), position);
  }
  m_Callers.assign(m_Order.size(), {});
  m_Pinned.assign(m_Order.size(), false);
  for (std::size_t position = 0; position < m_Order.size(); ++position) {
    for (OID callee : recurser.containingCalls(*m_Order[position])) {
      const auto known = m_Position.find(callee);
      if (known != m_Position.end()) m_Callers[known->second].push_back(position);
    }
  }
  for (std::size_t position = 0; position < m_RecursiveCount; ++position)
    m_Fingerprint ^= fingerprintOf(position, sRecursive);
}

bool SilentChecker::judge(std::size_t begin, std::size_t end) {
  bool changed = false;
  // A function marked while its group is judged comes in this round when it is still ahead.
  for (auto next = m_ToJudge.lower_bound(begin); next != m_ToJudge.end() && *next < end;
       next = m_ToJudge.lower_bound(begin)) {
    begin = *next + 1;
    const std::size_t position = *next;
    m_ToJudge.erase(next);
    if (!m_Pinned[position]) changed = judgeAt(position) || changed;
  }
  return changed;
}

bool SilentChecker::judgeAt(std::size_t position) {
  const OID oid = m_Order[position]->getOid();
  const Silentness verdict = isSilent(m_Order[position]->getStatement());
  const auto [entry, added] = m_FunctionSilentness.try_emplace(oid, verdict);
  if (added) {
    m_Fingerprint ^= fingerprintOf(position, verdict);
    markCallers(position);
    return true;
  }
  if (entry->second == verdict) return false;
  setVerdict(position, verdict);
  return true;
}

void SilentChecker::setVerdict(std::size_t position, Silentness verdict) {
  Silentness& held = m_FunctionSilentness.at(m_Order[position]->getOid());
  m_Log.push_back(Change{position, held});
  m_Fingerprint ^= fingerprintOf(position, held) ^ fingerprintOf(position, verdict);
  held = verdict;
  markCallers(position);
}

void SilentChecker::markCallers(std::size_t position) {
  for (std::size_t caller : m_Callers[position]) m_ToJudge.insert(caller);
}

Silentness SilentChecker::verdictAt(std::size_t position) const {
  return m_FunctionSilentness.at(m_Order[position]->getOid());
}

// The tables are not monotone: verdicts can chase each other round a ring of calls for ever. A
// table met twice means they go round; the functions whose verdict keeps changing cannot be
// told and are pinned to sDynamic. Each round pins one at least, so the iteration ends.
void SilentChecker::iterate() {
  // Fingerprints of the tables met, with the length of the change log then.
  std::unordered_multimap<std::uint64_t, std::size_t> seen;
  m_Log.clear();
  for (;;) {
    bool changed = judge(0, m_RecursiveCount);
    changed = judge(m_RecursiveCount, m_Order.size()) || changed;
    if (!changed) return;
    const auto [first, last] = seen.equal_range(m_Fingerprint);
    const bool met =
        std::any_of(first, last, [this](const auto& table) { return sameTableAsAt(table.second); });
    if (!met) {
      seen.emplace(m_Fingerprint, m_Log.size());
      continue;
    }
    pinChanging();
    seen.clear();
    m_Log.clear();
  }
}

bool SilentChecker::sameTableAsAt(std::size_t logLength) const {
  std::unordered_map<std::size_t, Silentness> then;
  for (std::size_t i = logLength; i < m_Log.size(); ++i)
    then.try_emplace(m_Log[i].position, m_Log[i].before);
  return std::all_of(then.begin(), then.end(),
                     [this](const auto& entry) { return verdictAt(entry.first) == entry.second; });
}

void SilentChecker::pinChanging() {
  const std::size_t start = m_Log.size();
  const std::uint64_t startFingerprint = m_Fingerprint;
  do {
    judge(0, m_RecursiveCount);
    judge(m_RecursiveCount, m_Order.size());
  } while (m_Fingerprint != startFingerprint || !sameTableAsAt(start));
  // Each function is judged once per round, so one that changed on the way round differed from
  // its start at the end of some round.
  std::vector<bool> changing(m_RecursiveCount, false);
  for (std::size_t i = start; i < m_Log.size(); ++i)
    if (m_Log[i].position < m_RecursiveCount) changing[m_Log[i].position] = true;
  bool pinnedOne = false;
  for (std::size_t position = 0; position < m_RecursiveCount; ++position) {
    if (!changing[position]) continue;
    m_Pinned[position] = true;
    if (verdictAt(position) != sDynamic) setVerdict(position, sDynamic);
    pinnedOne = true;
  }
  assert(pinnedOne);
}

// Among non-recursive functions calls form no cycle, so a depth-first post-order exists.
SilentChecker::Functions SilentChecker::nonRecursiveCalleesFirst(const ozm::Behaviour& behaviour,
                                                                 const Recurser& recurser) const {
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
