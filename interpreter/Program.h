// The program counter of an interpreter state: a stack of scopes, the front one current, each
// a stack of statements still to run together with the statement that opened it.
#pragma once

#include <vector>

#include "ozm/AllClasses.g.h"

class ProgramScope {
 public:
  explicit ProgramScope(const ozm::BehaviourStatement& owner);

  /// The owner is a behaviour's top statement.
  bool IsMainProgram() const { return mainProgram; }
  /// The owner calls a function: a call statement, or a call as assigned or initial value.
  bool IsFunction() const;
  bool IsCompound() const { return compound; }

  /// Top of the stack is the back.
  std::vector<const ozm::BehaviourStatement*> statements;
  const ozm::BehaviourStatement* owner;

 private:
  /// Found when the scope opens: leaving a scope asks at every step that ends one.
  bool mainProgram;
  bool compound;
};

class Program {
 public:
  /// A model without behaviour gets no scope at all.
  explicit Program(const ozm::ModelDeclaration& model);

  void OpenScope(const ozm::BehaviourStatement& owner);
  /// Never closes the main program scope.
  void CloseScope();
  const ozm::BehaviourStatement* GetScopeOwner() const;
  void PushStatement(const ozm::BehaviourStatement& st);
  const ozm::BehaviourStatement* PopNextStatement();
  const ozm::BehaviourStatement* TopStatement() const;
  bool IsCurrentScopeDepleted() const;
  /// Runs the main program's owner again once the main scope has run empty.
  void MainProgramReturn();

  /// Null when no scope is open.
  const ProgramScope* CurrentScope() const { return scopes.empty() ? nullptr : &scopes.back(); }
  bool IsMainProgramScope() const;
  bool IsFunctionScope() const;
  bool IsCompoundScope() const;

  /// Back is the innermost scope, front the main program.
  std::vector<ProgramScope> scopes;
};
