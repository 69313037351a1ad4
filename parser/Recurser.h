// Recursion analysis of the functions of one behaviour: which functions reach themselves through
// calls, and which statements hold a call that leads back to a given function.
#pragma once

#include "objectmodel/OID.h"
#include "ozm/AllClasses.g.h"

namespace language {

/// Reads resolved function references only; keeps nothing of the behaviour it is made for.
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
  OidVec containingCalls(const ozm::FunctionDeclaration& function) const;
  void addContainingCalls(const ozm::FunctionDeclaration& f,
                          const ozm::BehaviourStatement& statement, OidVec& calls) const;
  void addContainingCallsInExpr(const ozm::FunctionDeclaration& f, const ozm::Expression& expr,
                                OidVec& calls) const;

 private:
  /// True when a call below node leads back to f.
  bool nodeReaches(const ozm::FunctionDeclaration& f, const ozm::Location& node) const;
  bool callReaches(const ozm::FunctionDeclaration& f,
                   const ozm::FunctionCallExpression& call) const;
};

/// Asks a Recurser made for the function's behaviour; a function outside a behaviour throws.
bool isRecursive(const ozm::FunctionDeclaration& function);

}  // namespace language
