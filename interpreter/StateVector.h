// The data of one interpreter state: variables in one frame per open scope and the instance's
// event queue; evaluates expressions, declares and assigns with a range check.
#pragma once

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

using SharedValue = std::shared_ptr<const StateVariableValue>;

/// Variables declared in one scope so far, by ascending OID; a null value is declared without a
/// value yet. Values are immutable, so copies of a frame share them.
class VariableMap {
 public:
  using Entry = std::pair<OID, SharedValue>;
  using const_iterator = std::vector<Entry>::const_iterator;

  const_iterator begin() const { return entries.begin(); }
  const_iterator end() const { return entries.end(); }
  /// Null when the OID is not declared here.
  const Entry* find(OID oid) const;
  /// Declares the OID when it is not declared yet.
  void set(OID oid, SharedValue value);
  bool empty() const { return entries.empty(); }
  std::size_t size() const { return entries.size(); }

 private:
  std::vector<Entry> entries;
};

struct VariableFrame {
  explicit VariableFrame(const ozm::CompoundStatement& st) : st(st) {}
  const ozm::CompoundStatement& st;
  VariableMap map;
};

/// One frame of a persistent stack: copies of a state vector share every frame that neither
/// changed since, so a copy or a step's snapshot costs the same at any depth of calls.
struct FrameNode {
  FrameNode(const ozm::CompoundStatement& st, std::shared_ptr<FrameNode> outer)
      : frame(st), outer(std::move(outer)), count(this->outer ? this->outer->count + 1 : 1) {}
  FrameNode(const FrameNode& other) = default;

  VariableFrame frame;
  /// Never changed through a node that another stack shares (use count above one).
  std::shared_ptr<FrameNode> outer;
  /// Frames from this one out to the behaviour's top frame.
  std::size_t count;
};

using VarValPair = std::pair<std::string, std::string>;
using VarValPairVec = std::vector<VarValPair>;

class StateVector {
 public:
  /// Opens the top frame and evaluates the initial values of the state variables, without
  /// range check.
  explicit StateVector(std::shared_ptr<const ModelInstance> instance);
  /// Copies share the frames and the queue until either side changes them.
  StateVector(const StateVector& other) = default;
  StateVector& operator=(const StateVector& other) = default;
  StateVector(StateVector&& other) noexcept = default;
  StateVector& operator=(StateVector&& other) noexcept = default;
  ~StateVector() = default;

  const std::shared_ptr<const ModelInstance>& getModelInstance() const { return instance; }
  /// Open frames, the behaviour's top frame included.
  std::size_t frameCount() const { return innermost ? innermost->count : 0; }
  /// Innermost first.
  std::vector<const VariableFrame*> frames() const;
  const std::vector<std::string>& getEventQueue() const;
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

  /// Appends the frames and the queue to a state's identity.
  void appendKey(class StateKey& key) const;

  /// The queue (when the instance has one), then every variable innermost frame first.
  VarValPairVec ToVarValPairVec() const;

  bool hasQueue() const;
  bool isQueued() const { return eventQueue != nullptr && !eventQueue->empty(); }
  std::string getQueueName() const;
  void enqueue(const std::string& name);
  void dequeue();
  std::string getQueueFront() const;

 private:
  /// Whether the variable holds a value of its type, in range.
  bool holdsValueOf(const ozm::VariableDeclaration& decl, const ozm::TypeDeclaration& type) const;
  void checkRange(const ozm::VariableDeclaration& decl, const ozm::TypeDeclaration& type) const;
  /// The frame that holds the OID, made this vector's own; null when no frame holds it.
  VariableFrame* ownFrameHolding(OID oid);
  VariableFrame& ownInnermostFrame();
  std::vector<std::string>& ownQueue();

  std::shared_ptr<const ModelInstance> instance;
  std::shared_ptr<FrameNode> innermost;
  /// Null while nothing was queued.
  std::shared_ptr<std::vector<std::string>> eventQueue;
};
