// The data of one interpreter state: variables in one frame per open scope and the instance's
// event queue; evaluates expressions, declares and assigns with a range check.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "interpreter/EventQueue.h"
#include "interpreter/ModelInstance.h"
#include "interpreter/PersistentMap.h"
#include "interpreter/StateVariableValue.h"
#include "objectmodel/OID.h"
#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"

using SharedValue = std::shared_ptr<const StateVariableValue>;

/// The variables a frame declares, by ascending OID. Copies share one list and each reads as
/// much of it as it holds: a variable declared after all the others joins the list in place,
/// unless another copy already went on from there, so that declaring costs what it adds, however
/// many copies the snapshots keep. The list is one block with its count of owners, which the
/// interpreter's one thread need not count atomically.
class DeclaredSet {
 public:
  DeclaredSet() = default;
  DeclaredSet(const DeclaredSet& other) : list(other.list), count(other.count) { retain(); }
  DeclaredSet& operator=(const DeclaredSet& other) {
    DeclaredSet copy(other);
    std::swap(list, copy.list);
    std::swap(count, copy.count);
    return *this;
  }
  ~DeclaredSet() { release(); }

  bool empty() const { return count == 0; }
  std::size_t size() const { return count; }
  bool contains(OID oid) const { return std::binary_search(begin(), end(), oid); }
  void insert(OID oid) {
    if (contains(oid)) return;
    const bool last = count == 0 || begin()[count - 1] < oid;
    if (last && list != nullptr && list->written == count && count < list->capacity) {
      list->oids()[list->written++] = oid;
    } else {
      List* own = List::make(count < 4 ? 4 : 2 * count);
      const OID* at = std::lower_bound(begin(), end(), oid);
      OID* out = std::copy(begin(), at, own->oids());
      *out++ = oid;
      std::copy(at, end(), out);
      own->written = count + 1;
      release();
      list = own;
    }
    ++count;
  }
  template <class Visit>
  void forEach(Visit&& visit) const {
    std::for_each(begin(), end(), visit);
  }
  template <class Holds>
  bool allOf(Holds&& holds) const {
    return std::all_of(begin(), end(), holds);
  }

 private:
  /// The entries follow the header; an entry below `written` never changes.
  struct List {
    std::size_t owners;
    std::size_t written;
    std::size_t capacity;

    OID* oids() { return reinterpret_cast<OID*>(this + 1); }
    static List* make(std::size_t capacity) {
      void* block = ::operator new(sizeof(List) + capacity * sizeof(OID));
      return new (block) List{1, 0, capacity};
    }
  };
  static_assert(sizeof(List) % alignof(OID) == 0);

  const OID* begin() const { return list != nullptr ? list->oids() : nullptr; }
  const OID* end() const { return begin() + count; }
  void retain() const {
    if (list != nullptr) ++list->owners;
  }
  void release() {
    if (list == nullptr || --list->owners != 0) return;
    ::operator delete(list);
    list = nullptr;
  }

  List* list = nullptr;
  std::size_t count = 0;
};

/// One open scope of a persistent stack: copies of a state vector share every frame, so a copy
/// or a step's snapshot costs the same at any depth. The values live beside the frames, so that
/// an assignment to an outer frame rewrites none of the frames inside it.
struct FrameNode {
  FrameNode(const ozm::CompoundStatement& st, std::shared_ptr<FrameNode> outer)
      : st(st), outer(std::move(outer)), count(this->outer ? this->outer->count + 1 : 1) {
    const FrameNode* next = this->outer.get();
    nearestWithVariables =
        next == nullptr || !next->declared.empty() ? next : next->nearestWithVariables;
  }
  FrameNode(const FrameNode& other) = default;

  const ozm::CompoundStatement& st;
  /// The variables declared in this frame so far.
  DeclaredSet declared;
  /// Never changed through a node that another stack shares (use count above one).
  std::shared_ptr<FrameNode> outer;
  /// Frames from this one out to the behaviour's top frame.
  std::size_t count;
  /// The nearest outer frame that declares a variable, so that walks over the variables pass
  /// the many frames that declare none at once; kept alive by `outer`.
  const FrameNode* nearestWithVariables;

  /// The frame itself when it declares a variable, else the nearest outer one that does.
  static const FrameNode* firstWithVariables(const FrameNode* node) {
    return node != nullptr && node->declared.empty() ? node->nearestWithVariables : node;
  }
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
  std::size_t queueLength() const { return eventQueue.size(); }
  const om::ObjectModel& getOwner() const { return instance->getModel().getOwner(); }

  void OpenContext(const ozm::CompoundStatement& st);
  void CloseContext();

  /// The innermost frame holding the OID decides; null when it holds no value.
  const StateVariableValue* getValue(OID oid) const;
  bool hasValue(OID oid) const;
  /// Discarded when no frame holds the OID.
  void setValue(OID oid, SharedValue value);

  // Data variables are ignored by all four; those with a value throw std::out_of_range
  // ("Range error for variable <name>") when the stored value is outside the type.
  void DeclareStateVariable(const ozm::VariableDeclaration& decl, const StateVariableValue& value);
  /// The same, keeping the value itself instead of a clone.
  void DeclareStateVariable(const ozm::VariableDeclaration& decl, SharedValue value);
  void DeclareStateVariable(const ozm::VariableDeclaration& decl);
  void AssignStateVariable(const ozm::VariableDeclaration& decl, const StateVariableValue& value);
  /// The same, keeping the value itself instead of a clone.
  void AssignStateVariable(const ozm::VariableDeclaration& decl, SharedValue value);
  void AssignStateVariable(const ozm::VariableDeclaration& decl, const ozm::Expression& expr);
  /// The same for a state variable whose type the caller has looked up; the value is shared.
  void AssignStateVariable(const ozm::VariableDeclaration& decl, const ozm::TypeDeclaration& type,
                           SharedValue value);
  bool IsValid(const ozm::VariableDeclaration& decl) const;

  /// A new value, or null when a variable that the expression reads has no value.
  UniqueValue EvaluateExpression(const ozm::Expression& expr) const;
  /// The same, sharing the value held where the expression reads one variable: values never
  /// change, so that the holders need no clones of their own.
  SharedValue EvaluateShared(const ozm::Expression& expr) const;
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

  /// Appends the frames and the queue to a state's identity.
  void appendKey(class StateKey& key) const;
  /// The same for a recorded step's snapshot, which shares most frames with the other
  /// snapshots of the key: a frame the key already holds is written as its number, so that
  /// the bytes still tell two vectors apart exactly when they differ. A queue is one word in
  /// both: its identity among the instance's queues.
  void appendSnapshotKey(class StateKey& key) const;

  /// What the entries of ToVarValPairVec show, as identities rather than texts: equal bytes
  /// show equal entries.
  void appendShownKey(class StateKey& key) const;

  /// The queue (when the instance has one), then every variable innermost frame first.
  VarValPairVec ToVarValPairVec() const;
  /// Hands `shown(name, value)` every entry of ToVarValPairVec, in its order, without copying
  /// the names: each lives as long as the model, the queue's as long as the process.
  template <typename Shown>
  void forEachShown(Shown&& shown) const {
    using Callee = std::remove_reference_t<Shown>;
    forEachShownEntry(
        [](const void* callee, const std::string& name, std::string_view value) {
          (*static_cast<Callee*>(const_cast<void*>(callee)))(name, value);
        },
        std::addressof(shown));
  }

  /// Whether this vector shows what `other` shows because both hold the same frames with
  /// variables, values and queue: one is a copy of the other that changed no variable.
  bool showsSharedWith(const StateVector& other) const;
  /// Whether both hold equal values in the same frames, and the same queue: whatever reads
  /// them finds the same, though each may have been changed since they were copies.
  bool holdsAlike(const StateVector& other) const;
  /// Whether both are the very same version: copies that neither changed since, so that they
  /// surely hold, show and key alike.
  bool isSameVersion(const StateVector& other) const {
    return innermost == other.innermost && values.sharesAllWith(other.values) &&
           valueCount == other.valueCount && eventQueue.sharesAllWith(other.eventQueue) &&
           instance == other.instance;
  }

  bool hasQueue() const;
  bool isQueued() const { return queueLength() != 0; }
  /// Lives as long as the process.
  const std::string& getQueueName() const;
  void enqueue(const std::string& name);
  void dequeue();
  std::string getQueueFront() const;

 private:
  using ShownEntry = void (*)(const void* callee, const std::string& name, std::string_view value);
  void forEachShownEntry(ShownEntry shown, const void* callee) const;
  /// Whether the variable holds a value of its type, in range.
  bool holdsValueOf(const ozm::VariableDeclaration& decl, const ozm::TypeDeclaration& type) const;
  void checkRange(const ozm::VariableDeclaration& decl, const ozm::TypeDeclaration& type) const;
  /// A variable and the number of the frame that holds it.
  using Slot = std::pair<OID, std::size_t>;
  /// The innermost frame's slot of the OID; the frame holds no value yet when `value` is null.
  void declareInInnermost(OID oid, SharedValue value);
  using Values = PersistentMap<Slot, SharedValue>;
  /// The slot and value of the innermost frame that holds the OID; null when none does.
  const Values::Entry* innermostEntryOf(OID oid) const;
  bool isEqualFrame(const FrameNode& mine, const StateVector& other, const FrameNode& theirs) const;
  void appendQueueKey(class StateKey& key) const;
  /// Innermost first.
  std::vector<const FrameNode*> frameNodes() const;

  std::shared_ptr<const ModelInstance> instance;
  std::shared_ptr<FrameNode> innermost;
  /// Every open frame's variables: a lookup finds the innermost frame that holds a variable
  /// without walking the frames inside it.
  Values values;
  /// The entries of `values`.
  std::size_t valueCount = 0;
  /// A frame closes in one pass over the values when it holds at least this part of them.
  static constexpr std::size_t kBulkShare = 4;
  EventQueue eventQueue;
};
