// Silentness analysis: whether a statement, expression or function of one behaviour performs an
// observable action, performs none, or cannot be told; recursive functions by a fixed point.
#pragma once

#include <map>
#include <set>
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
  /// Judges each function's body in order, except the pinned ones; true when a verdict changed
  /// or was new.
  bool judge(const Functions& functions, const std::set<OID>& pinned = {});
  /// Judges the recursive functions, then the plain ones, until no verdict changes.
  void iterate(const Functions& recursive, const Functions& plain);
  /// From a table that the iteration has met before: pins every recursive function whose
  /// verdict changes on the way round to sDynamic.
  void pinChanging(const Functions& recursive, const Functions& plain, std::set<OID>& pinned);
  std::vector<Silentness> verdicts(const Functions& recursive, const Functions& plain) const;
  std::vector<const ozm::FunctionDeclaration*> nonRecursiveCalleesFirst(
      const ozm::Behaviour& behaviour, const Recurser& recurser) const;

  std::map<OID, Silentness> m_FunctionSilentness;
};

}  // namespace language
