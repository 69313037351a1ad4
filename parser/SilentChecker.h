// Silentness analysis: whether a statement, expression or function of one behaviour performs an
// observable action, performs none, or cannot be told; recursive functions by a fixed point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "objectmodel/OID.h"
#include "ozm/AllClasses.g.h"

namespace language {

class Recurser;

enum Silentness {
  sSilent = 0,
  sDynamic = 1,
  sNoisy = 2,
  // Only while the fixed point is computed: the verdict depends on a recursive function.
  sRecursive = 3,
  sRecursiveNotSilent = 4,
  sRecursiveNotNoisy = 5,
};

/// One checker per behaviour: run getFixedPoint, then ask isSilent of the statements of interest.
class SilentChecker {
 public:
  explicit SilentChecker(const ozm::Behaviour& behaviour);

  /// Gives every function of the behaviour its verdict; recursive ones end settled.
  void getFixedPoint(const ozm::Behaviour& behaviour);
  Silentness isSilent(const ozm::BehaviourStatement& statement);
  /// Only the expression itself counts: calls and actions nested in operands do not.
  Silentness isSilent(const ozm::Expression& expr);
  /// A function without a verdict yet is entered as sSilent.
  Silentness isSilentFunction(const ozm::FunctionDeclaration& function);
  /// The verdict of a followed by b.
  static Silentness isSilentSemicolon(Silentness a, Silentness b);
  /// The verdict of a choice between a and b.
  static Silentness isSilentIf(Silentness a, Silentness b);

 private:
  Silentness isSilentCall(const ozm::FunctionReference& function);
  /// Verdict of a statement that holds no compound or if statement to combine.
  Silentness isSilentSimple(const ozm::BehaviourStatement& statement);

  using Functions = std::vector<const ozm::FunctionDeclaration*>;
  /// Numbers the functions, recursive ones first, and notes who calls whom; every function
  /// starts out to be judged.
  void buildTable(const Functions& recursive, const Functions& plain, const Recurser& recurser);
  /// Judges, in order, the functions of the positions [begin, end) whose callees changed since
  /// they were last judged, except the pinned ones; the others would come out as they are. True
  /// when a verdict changed or was new.
  bool judge(std::size_t begin, std::size_t end);
  bool judgeAt(std::size_t position);
  /// Enters a verdict that differs from the one held, and marks the callers to be judged again.
  void setVerdict(std::size_t position, Silentness verdict);
  /// Marks the callers of the function at `position` for judging again.
  void markCallers(std::size_t position);
  Silentness verdictAt(std::size_t position) const;
  /// Judges the recursive functions, then the plain ones, until no verdict changes.
  void iterate();
  /// Whether the table is the one held when the change log had the given length.
  bool sameTableAsAt(std::size_t logLength) const;
  /// From a table that the iteration has met before: pins every recursive function whose
  /// verdict changes on the way round to sDynamic.
  void pinChanging();
  Functions nonRecursiveCalleesFirst(const ozm::Behaviour& behaviour,
                                     const Recurser& recurser) const;

  /// A verdict as it was before a change: the log since a table was met tells whether the
  /// iteration is back at that table, without a copy of the table per round.
  struct Change {
    std::size_t position;
    Silentness before;
  };

  Functions m_Order;  // recursive, then plain callees first: the positions of the table
  std::size_t m_RecursiveCount = 0;
  std::unordered_map<OID, std::size_t> m_Position;
  std::vector<std::vector<std::size_t>> m_Callers;
  std::set<std::size_t> m_ToJudge;
  std::vector<bool> m_Pinned;
  std::uint64_t m_Fingerprint = 0;  // of the table, changed with each verdict
  std::vector<Change> m_Log;
  std::map<OID, Silentness> m_FunctionSilentness;
};

}  // namespace language
