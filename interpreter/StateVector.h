// The data of one interpreter state: variables in one frame per open scope and the instance's
// event queue; evaluates expressions, declares and assigns with a range check.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/ModelInstance.h"
#include "interpreter/StateVariableValue.h"
#include "objectmodel/OID.h"
#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"

/// Variables declared in one scope so far; a null value is declared without a value yet.
using VariableMap = std::map<OID, UniqueValue>;

struct VariableFrame {
  explicit VariableFrame(const ozm::CompoundStatement& st) : st(st) {}
  const ozm::CompoundStatement& st;
  VariableMap map;
};

/// Front is the innermost scope, back the behaviour's top compound statement.
using FrameStack = std::deque<VariableFrame>;
using VarValPair = std::pair<std::string, std::string>;
using VarValPairVec = std::vector<VarValPair>;

class StateVector {
 public:
  /// Opens the top frame and evaluates the initial values of the state variables, without
  /// range check.
  explicit StateVector(std::shared_ptr<const ModelInstance> instance);
  StateVector(const StateVector& other);
  StateVector& operator=(const StateVector& other);
  StateVector(StateVector&& other) noexcept = default;
  ~StateVector();

  const std::shared_ptr<const ModelInstance>& getModelInstance() const { return instance; }
  const FrameStack& getFrames() const { return variables; }
  const std::deque<std::string>& getEventQueue() const { return eventQueue; }
  const om::ObjectModel& getOwner() const { return instance->getModel().getOwner(); }

  void OpenContext(const ozm::CompoundStatement& st);
  void CloseContext();

  /// The innermost frame holding the OID decides; null when it holds no value.
  const StateVariableValue* getValue(OID oid) const;
  bool hasValue(OID oid) const;
  /// Takes ownership; discarded when no frame holds the OID.
  void setValue(OID oid, UniqueValue value);

  // Data variables are ignored by all four; those with a value throw std::out_of_range
  // ("Range error for variable <name>") when the stored value is outside the type.
  void DeclareStateVariable(const ozm::VariableDeclaration& decl, const StateVariableValue& value);
  void DeclareStateVariable(const ozm::VariableDeclaration& decl);
  void AssignStateVariable(const ozm::VariableDeclaration& decl, const StateVariableValue& value);
  void AssignStateVariable(const ozm::VariableDeclaration& decl, const ozm::Expression& expr);
  bool IsValid(const ozm::VariableDeclaration& decl) const;

  /// A new value, or null when a variable that the expression reads has no value.
  UniqueValue EvaluateExpression(const ozm::Expression& expr) const;
  /// True exactly when the expression evaluates to the boolean true.
  bool BoolExpressionValue(const ozm::Expression& expr) const;

  ozm::ConstGuardedStatementVec passableGuardedStatements(
      ozm::ConstBehaviourStatementVec statements) const;
  std::vector<const ozm::Guard*> ArmedGuards(const ozm::BehaviourStatement& st) const;
  /// The armed guards under the behaviour's top statement.
  std::vector<const ozm::Location*> ArmedGuards() const;

  /// The order of the livelock test: other equals this with at most as many of this
  /// vector's innermost frames opened once more. Queues take no part.
  bool operator<=(const StateVector& other) const;
  bool IsEqualFrame(const VariableFrame& f1, const VariableFrame& f2) const;

  /// The queue (when the instance has one), then every variable innermost frame first.
  VarValPairVec ToVarValPairVec() const;

  bool hasQueue() const;
  bool isQueued() const { return !eventQueue.empty(); }
  std::string getQueueName() const;
  void enqueue(const std::string& name) { eventQueue.push_back(name); }
  void dequeue();
  std::string getQueueFront() const;

 private:
  void swap(StateVector& other) noexcept;
  void checkRange(const ozm::VariableDeclaration& decl) const;

  std::shared_ptr<const ModelInstance> instance;
  FrameStack variables;
  std::deque<std::string> eventQueue;
};
