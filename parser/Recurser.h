// Recursion analysis of the functions of one behaviour: which functions reach themselves through
// calls, and which statements hold a call that leads back to a given function.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "objectmodel/OID.h"
#include "ozm/AllClasses.g.h"

namespace language {

/// Reads resolved function references only. It remembers each function's call list and the
/// strongly connected components of the call graph as it meets them, so that every query costs
/// little more than its own statement: make a new one after a function body changes.
class Recurser {
 public:
  explicit Recurser(const ozm::Behaviour& behaviour);

  /// True when f's body holds a call that leads back to f.
  bool isRecursiveFunction(const ozm::FunctionDeclaration& f) const;
  /// Guards, triggers and action arguments are not searched.
  bool containsRecursiveCallTo(const ozm::FunctionDeclaration& f,
                               const ozm::BehaviourStatement& statement) const;
  bool exprContainsRecursiveCallTo(const ozm::FunctionDeclaration& f,
                                   const ozm::Expression& expr) const;
  /// True when local's body reaches f without entering a function of stack again.
  bool containsRecursiveCallToFunction(const ozm::FunctionDeclaration& f,
                                       const ozm::FunctionDeclaration& local,
                                       const OidVec& stack) const;
  /// The functions called in the body, each once, in order of first call.
  const OidVec& containingCalls(const ozm::FunctionDeclaration& function) const;
  void addContainingCalls(const ozm::FunctionDeclaration& f,
                          const ozm::BehaviourStatement& statement, OidVec& calls) const;
  void addContainingCallsInExpr(const ozm::FunctionDeclaration& f, const ozm::Expression& expr,
                                OidVec& calls) const;

 private:
  /// True when a call below node leads back to f.
  bool nodeReaches(const ozm::FunctionDeclaration& f, const ozm::Location& node) const;
  /// True when from is target or calls lead from it to target.
  bool reaches(OID from, OID target) const;
  /// The search for the rare query whose callee's component was finished after the target's.
  bool searchReaches(OID from, OID target) const;
  const OidVec& callsOf(OID function) const;
  /// The number of the function's strongly connected component. Components are numbered as
  /// they are finished, so a component that calls into another has the higher number.
  std::size_t componentOf(OID function) const;
  /// Tarjan's algorithm from root, over the functions that no earlier search finished.
  void settleComponents(OID root) const;

  const om::ObjectModel& m_Model;
  mutable std::unordered_map<OID, OidVec> m_Calls;
  mutable std::unordered_map<OID, std::size_t> m_Component;
  /// Per component: it holds a cycle of calls (more than one function, or a self call).
  mutable std::vector<bool> m_Cyclic;
};

/// Asks a Recurser made for the function's behaviour; a function outside a behaviour throws.
bool isRecursive(const ozm::FunctionDeclaration& function);

}  // namespace language
