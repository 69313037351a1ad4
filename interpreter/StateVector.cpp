// Frames, declarations, range checks, guards, the livelock order and rendering of the
// variables of one interpreter state.
#include "interpreter/StateVector.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "interpreter/ExpressionEvaluator.h"
#include "interpreter/StateKey.h"
#include "objectmodel/AsIs.h"
#include "ozm/Classification.h"
#include "ozm/Visit.g.h"

// Keeps the variables of one interpreter state in a chain of frames, which name the variables
// declared in each, and in a table of values ordered by variable OID and frame number. Declaring
// adds to the innermost frame, reading and assigning find the innermost entry of an OID, and
// closing a frame takes its entries away. Copies of a vector can share frames, so a shared frame
// is copied before it gains a variable. Comparisons, keys and rendering walk the frames from the
// innermost outwards. Construction opens the behaviour's top frame before declaring anything in
// it.
StateVector::StateVector(std::shared_ptr<const ModelInstance> instance)
    : instance(std::move(instance)) {
  const ozm::Behaviour* behaviour = this->instance->getModel().tryGetBehaviour();
  // Without a behaviour no frame is opened and innermost stays null, so nothing may be declared in
  // such a vector.
  if (behaviour == nullptr) return;
  OpenContext(behaviour->getStatement());
  for (const ozm::VariableDeclaration* decl : behaviour->getVariables()) {
    if (!ozm::IsStateVariable(*decl)) continue;
    const ozm::Expression* initial = decl->tryGetInitialValue();
    // The later declaration with range check reads these values, so order matters.
    UniqueValue value = initial != nullptr ? EvaluateExpression(*initial) : nullptr;
    // A variable without an initial value gets a null entry, which still counts as declared. No
    // range check happens here.
    declareInInnermost(decl->getOid(), std::move(value));
  }
}

// Lists the frames innermost first, an order on which the index arithmetic of operator<= depends.
std::vector<const FrameNode*> StateVector::frameNodes() const {
  std::vector<const FrameNode*> all;
  all.reserve(frameCount());
  for (const FrameNode* node = innermost.get(); node != nullptr; node = node->outer.get())
    all.push_back(node);
  return all;
}

// The new frame takes over the pointer to the old one as its outer frame.
void StateVector::OpenContext(const ozm::CompoundStatement& st) {
  innermost = std::make_shared<FrameNode>(st, std::move(innermost));
}

// A frame that holds a good part of all values goes in one pass over them, any other one value
// at a time: a path of the tree each.
void StateVector::CloseContext() {
  assert(frameCount() > 1 && "the behaviour's top frame is never closed");
  // Both numbers are read before innermost moves outwards, since they belong to the frame that is
  // closing.
  const std::size_t closed = innermost->count;
  const std::size_t leaving = innermost->declared.size();
  // The product avoids a division: the single pass is used when the frame holds at least one part
  // in kBulkShare of the values. The test for zero spares an empty frame that pass when no values
  // exist at all.
  if (leaving != 0 && kBulkShare * leaving >= valueCount) {
    values.eraseWhere([closed](const Slot& slot) { return slot.second == closed; });
  } else {
    innermost->declared.forEach([this, closed](OID oid) { values.erase({oid, closed}); });
  }
  valueCount -= leaving;
  // Only this vector's pointer moves; another vector that shares the closed frame keeps it.
  innermost = innermost->outer;
}

// Declaring a variable again in the same frame replaces its value and leaves valueCount and the
// frame alone. valueCount thus equals the sum of the declared variables over all frames, which
// CloseContext relies on when it subtracts.
void StateVector::declareInInnermost(OID oid, SharedValue value) {
  assert(innermost != nullptr);
  values.assign({oid, innermost->count}, std::move(value));
  if (innermost->declared.contains(oid)) return;
  ++valueCount;
  // Only the innermost frame gains variables, so only it is ever copied.
  if (innermost.use_count() != 1) innermost = std::make_shared<FrameNode>(*innermost);
  // Inserting comes after the copy, so a vector that shared the old frame does not gain the
  // variable.
  innermost->declared.insert(oid);
}

// Entries are ordered by OID and then by frame number, so floor finds the latest declaration. With
// OID 7 declared in frames 1 and 3 of four, the search for {7, 4} gives {7, 3}. When the OID has
// no entry, floor may return one of a smaller OID, such as {5, 2}, hence the check of the OID.
const StateVector::Values::Entry* StateVector::innermostEntryOf(OID oid) const {
  const Values::Entry* entry = values.floor({oid, frameCount()});
  return entry != nullptr && entry->first.first == oid ? entry : nullptr;
}

// Null stands for two cases, a variable that is not declared and one that is declared but
// undefined.
const StateVariableValue* StateVector::getValue(OID oid) const {
  const Values::Entry* entry = innermostEntryOf(oid);
  return entry != nullptr ? entry->second.get() : nullptr;
}

bool StateVector::hasValue(OID oid) const {
  return getValue(oid) != nullptr;
}

// Does nothing for an undeclared variable; the range check that follows in the assigning methods
// then reports it, because getValue gives null.
void StateVector::setValue(OID oid, SharedValue value) {
  if (const Values::Entry* entry = innermostEntryOf(oid)) {
    // The key is copied out first: assigning may release the node that holds it.
    const Slot slot = entry->first;
    values.assign(slot, std::move(value));
  }
}

namespace {

/// Null for a data variable, which the state vector does not hold; the type is looked up in the
/// model once for a declaration and its range check.
const ozm::TypeDeclaration* stateVariableType(const ozm::VariableDeclaration& decl) {
  const ozm::TypeDeclaration& type = decl.getType().getDeclaration();
  return type.asDataTypeDeclaration() == nullptr ? &type : nullptr;
}

}  // namespace

// The value is stored first because checkRange reads it back from the vector. When
// std::out_of_range is thrown, the vector already holds the rejected value.
void StateVector::DeclareStateVariable(const ozm::VariableDeclaration& decl,
                                       const StateVariableValue& value) {
  const ozm::TypeDeclaration* type = stateVariableType(decl);
  if (type == nullptr) return;
  declareInInnermost(decl.getOid(), value.clone());
  checkRange(decl, *type);
}

void StateVector::DeclareStateVariable(const ozm::VariableDeclaration& decl, SharedValue value) {
  const ozm::TypeDeclaration* type = stateVariableType(decl);
  if (type == nullptr) return;
  declareInInnermost(decl.getOid(), std::move(value));
  checkRange(decl, *type);
}

// Leaves the variable undefined. There is no range check, since a null value would fail it.
void StateVector::DeclareStateVariable(const ozm::VariableDeclaration& decl) {
  if (!ozm::IsStateVariable(decl)) return;
  declareInInnermost(decl.getOid(), nullptr);
}

void StateVector::AssignStateVariable(const ozm::VariableDeclaration& decl,
                                      const StateVariableValue& value) {
  const ozm::TypeDeclaration* type = stateVariableType(decl);
  if (type == nullptr) return;
  setValue(decl.getOid(), value.clone());
  checkRange(decl, *type);
}

void StateVector::AssignStateVariable(const ozm::VariableDeclaration& decl, SharedValue value) {
  const ozm::TypeDeclaration* type = stateVariableType(decl);
  if (type == nullptr) return;
  AssignStateVariable(decl, *type, std::move(value));
}

// The expression is evaluated before anything is stored, so x + 1 assigned to x reads the old x.
// For a data variable the expression is not evaluated at all.
void StateVector::AssignStateVariable(const ozm::VariableDeclaration& decl,
                                      const ozm::Expression& expr) {
  const ozm::TypeDeclaration* type = stateVariableType(decl);
  if (type == nullptr) return;
  AssignStateVariable(decl, *type, EvaluateExpression(expr));
}

// The other overloads for a shared value and for an expression end here with the type already
// looked up. A null value is stored and then fails the check.
void StateVector::AssignStateVariable(const ozm::VariableDeclaration& decl,
                                      const ozm::TypeDeclaration& type, SharedValue value) {
  setValue(decl.getOid(), std::move(value));
  checkRange(decl, type);
}

// A data variable counts as valid because the vector holds nothing that could be wrong for it.
bool StateVector::IsValid(const ozm::VariableDeclaration& decl) const {
  const ozm::TypeDeclaration* type = stateVariableType(decl);
  return type == nullptr || holdsValueOf(decl, *type);
}

bool StateVector::holdsValueOf(const ozm::VariableDeclaration& decl,
                               const ozm::TypeDeclaration& type) const {
  const StateVariableValue* value = getValue(decl.getOid());
  return value != nullptr && value->isTypeMatch(&type);
}

// Throws for an undeclared variable, an undefined one and a value that does not fit the type,
// without telling these apart.
void StateVector::checkRange(const ozm::VariableDeclaration& decl,
                             const ozm::TypeDeclaration& type) const {
  if (!holdsValueOf(decl, type))
    throw std::out_of_range("Range error for variable " + decl.getName());
}

UniqueValue StateVector::EvaluateExpression(const ozm::Expression& expr) const {
  return ExpressionEvaluator(*this).evaluate(expr);
}

// A plain variable gives the stored pointer itself and saves a clone, which works because values
// are immutable. The result is null for an undeclared or undefined variable.
SharedValue StateVector::EvaluateShared(const ozm::Expression& expr) const {
  const ozm::VariableExpression* variable = expr.asVariableExpression();
  if (variable == nullptr) return EvaluateExpression(expr);
  const Values::Entry* entry = innermostEntryOf(variable->getVariable().getDeclaration().getOid());
  return entry != nullptr ? entry->second : nullptr;
}

bool StateVector::BoolExpressionValue(const ozm::Expression& expr) const {
  return ExpressionEvaluator(*this).holds(expr);
}

ozm::ConstGuardedStatementVec StateVector::passableGuardedStatements(
    ozm::ConstBehaviourStatementVec statements) const {
  ozm::ConstGuardedStatementVec passable;
  DeclarativeChoice::of(statements)
      .appendPassable(
          [this](const CompiledGuard& guard) { return ExpressionEvaluator(*this).holds(guard); },
          passable);
  return passable;
}

namespace {

/// One item of the guard walk: a statement still to expand, or a guard to list.
struct GuardWork {
  // The walk tests guard first and reads statement only when guard is null.
  const ozm::BehaviourStatement* statement;
  const ozm::Guard* guard;
};

// An otherwise guard is not listed itself, only what lies under it. For an expression guard that
// holds, the statement comes before the guard, so with a around b and both true the list is b, a.
// A guard that does not hold contributes nothing, not even from its inner statements.
std::vector<GuardWork> guardedItems(const StateVector& sv, const ozm::GuardedStatement& guarded) {
  const ozm::Guard* guard = guarded.tryGetGuard();
  if (om::TryCast<ozm::OtherwiseGuard>(guard) != nullptr) {
    return {{&guarded.getStatement(), nullptr}};
  }
  const auto* expressionGuard = om::TryCast<ozm::ExpressionGuard>(guard);
  if (expressionGuard != nullptr && sv.BoolExpressionValue(expressionGuard->getExpression())) {
    return {{&guarded.getStatement(), nullptr}, {nullptr, guard}};
  }
  return {};
}

// Lists the passable guards first, then what lies under them, then the unguarded statements. For
// [a] A, [b] B and C with a and b true, the order is a, b, the guards within A, within B and
// within C. Guarded statements are left out of the last loop because the choice has already
// decided on them.
std::vector<GuardWork> compoundItems(const StateVector& sv,
                                     const ozm::CompoundStatement& compound) {
  if (!ozm::IsDeclarative(compound)) return {};
  const ozm::ConstBehaviourStatementVec statements = compound.getStatements();
  const ozm::ConstGuardedStatementVec passable = sv.passableGuardedStatements(statements);
  std::vector<GuardWork> items;
  for (const ozm::GuardedStatement* gs : passable) items.push_back({nullptr, gs->tryGetGuard()});
  for (const ozm::GuardedStatement* gs : passable) items.push_back({&gs->getStatement(), nullptr});
  for (const ozm::BehaviourStatement* other : statements) {
    if (other->asGuardedStatement() == nullptr) items.push_back({other, nullptr});
  }
  return items;
}

/// The items that one statement contributes, in listing order.
std::vector<GuardWork> expandForGuards(const StateVector& sv, const ozm::BehaviourStatement& st) {
  using Items = std::vector<GuardWork>;
  // Blocking and event statements only pass the walk on to the statement inside. Simple
  // statements, if statements and names end it, so guards below an if are not listed.
  return ozm::visit(
      st, ozm::Overloaded{
              [](const ozm::AnyOf<ozm::BlockingStatement, ozm::OnEventStatement> auto& outer) {
                return Items{{&outer.getStatement(), nullptr}};
              },
              [&sv](const ozm::GuardedStatement& guarded) { return guardedItems(sv, guarded); },
              [&sv](const ozm::CompoundStatement& compound) { return compoundItems(sv, compound); },
              [](const ozm::SimpleStatement auto&) { return Items{}; },
              [](const ozm::AnyOf<ozm::BehaviourStatement, ozm::IfStatement,
                                  ozm::NameStatement> auto&) { return Items{}; },
          });
}

}  // namespace

// Statement nesting comes from the model text, so the walk keeps its own stack; items are
// pushed in reverse so that they are taken in the order of the nested description.
std::vector<const ozm::Guard*> StateVector::ArmedGuards(const ozm::BehaviourStatement& st) const {
  std::vector<const ozm::Guard*> armed;
  std::vector<GuardWork> work{{&st, nullptr}};
  while (!work.empty()) {
    // The item is copied before the pop, and the vector may also grow below.
    GuardWork item = work.back();
    work.pop_back();
    if (item.guard != nullptr) {
      armed.push_back(item.guard);
      continue;
    }
    std::vector<GuardWork> next = expandForGuards(*this, *item.statement);
    // For next = {x, y} the stack receives y and then x, so x with everything under it is finished
    // before y.
    work.insert(work.end(), next.rbegin(), next.rend());
  }
  return armed;
}

std::vector<const ozm::Location*> StateVector::ArmedGuards() const {
  std::vector<const ozm::Location*> locations;
  const ozm::Behaviour* behaviour = instance->getModel().tryGetBehaviour();
  if (behaviour == nullptr) return locations;
  for (const ozm::Guard* guard : ArmedGuards(behaviour->getStatement())) {
    locations.push_back(guard);
  }
  return locations;
}

// Compares only the variables that mine declares; a caller that needs full equality compares the
// number of declarations first, as holdsAlike does.
bool StateVector::isEqualFrame(const FrameNode& mine, const StateVector& other,
                               const FrameNode& theirs) const {
  // The same frame node may have different values in two vectors, so the node alone proves
  // nothing: the value tables must be shared too.
  if (&mine == &theirs && values.sharesAllWith(other.values)) return true;
  if (mine.st.getOid() != theirs.st.getOid()) return false;
  return mine.declared.allOf([&](OID oid) {
    // Each declared variable has an entry under its own frame's number, so this find succeeds. The
    // two frame numbers may differ, because operator<= compares frames at different depths.
    const SharedValue* value = values.find({oid, mine.count});
    const SharedValue* other_value = other.values.find({oid, theirs.count});
    if (other_value == nullptr) return false;
    // Two undefined values are equal, and an undefined one differs from any defined one. Both
    // pointers are non-null once the values are compared.
    if ((*value == nullptr) != (*other_value == nullptr)) return false;
    return *value == nullptr || **value == **other_value;
  });
}

// Equal frame counts are established first, so theirs cannot run out before mine in the loop.
// Equal numbers of declarations make the one-sided test of isEqualFrame a full one.
bool StateVector::holdsAlike(const StateVector& other) const {
  if (instance != other.instance || frameCount() != other.frameCount() ||
      !eventQueue.sameEntries(other.eventQueue))
    return false;
  const FrameNode* theirs = other.innermost.get();
  for (const FrameNode* mine = innermost.get(); mine != nullptr; mine = mine->outer.get()) {
    if (mine->declared.size() != theirs->declared.size() || !isEqualFrame(*mine, other, *theirs))
      return false;
    theirs = theirs->outer.get();
  }
  return true;
}

// Holds when the other vector is this one with its innermost m - n frames repeated on top. With
// own frames c, b, a, innermost first, and m = 5, the other must read c, b, c, b, a. The event
// queues take no part.
bool StateVector::operator<=(const StateVector& other) const {
  if (&other == this) return true;
  if (other.innermost == innermost && values.sharesAllWith(other.values)) return true;
  const std::size_t n = frameCount();
  const std::size_t m = other.frameCount();
  // At most all n frames can be repeated, so m lies between n and 2n; the second loop would
  // otherwise index past the end of own.
  if (m < n || 2 * n < m) return false;
  const std::vector<const FrameNode*> own = frameNodes();
  const std::vector<const FrameNode*> theirs = other.frameNodes();
  // Matches all own frames with the outermost n of the other; for n = 3 and m = 5 these are its
  // indexes 2 to 4.
  for (std::size_t i = 0; i < n; ++i) {
    if (!isEqualFrame(*own[i], other, *theirs[m - n + i])) return false;
  }
  // Matches the frames on top with the own innermost ones, indexes 0 and 1 in the same example.
  for (std::size_t i = 0; i < m - n; ++i) {
    if (!isEqualFrame(*own[i], other, *theirs[i])) return false;
  }
  return true;
}

// The number of frames and the number of variables in each go before the items they count, so that
// lists of different lengths cannot run into each other. An undefined variable adds a null
// pointer.
void StateVector::appendKey(StateKey& key) const {
  key.add(std::uint64_t{frameCount()});
  for (const FrameNode* node = innermost.get(); node != nullptr; node = node->outer.get()) {
    key.add(&node->st);
    key.add(std::uint64_t{node->declared.size()});
    node->declared.forEach([&](OID oid) {
      key.add(static_cast<std::uint64_t>(oid));
      key.add(values.find({oid, node->count})->get());
    });
  }
  appendQueueKey(key);
}

void StateVector::appendQueueKey(StateKey& key) const {
  key.add(instance->queueIdentities().of(eventQueue));
}

namespace {

/// What the key says of a frame but its values: the frame outside it by number, the statement
/// that opened it and the variables it declares.
std::string frameContent(const FrameNode& node, std::uint64_t outerNumber) {
  StateKey content;
  content.add(outerNumber);
  content.add(&node.st);
  content.add(std::uint64_t{node.declared.size()});
  node.declared.forEach([&content](OID oid) { content.add(static_cast<std::uint64_t>(oid)); });
  // The move is written out because returning a member of a local object would copy it.
  return std::move(content.bytes);
}

// Writes the key's number of the frame with everything outside it. A frame new to the key is
// written first, after a marker; one whose node alone is new gets the number of its content.
void appendFrameNumber(const FrameNode* node, StateKey& key) {
  std::vector<const FrameNode*> unnumbered;
  // Zero stands for having no outer frame; given numbers start at one.
  std::uint64_t number = 0;
  for (; node != nullptr; node = node->outer.get()) {
    // Nodes are remembered by address, so a numbered node must stay alive and unchanged as long as
    // the key is in use.
    auto known = key.frameNodeNumbers.find(node);
    if (known != key.frameNodeNumbers.end()) {
      number = known->second;
      break;
    }
    unnumbered.push_back(node);
  }
  // Goes from the outermost unnumbered frame inwards, since the content of each frame includes the
  // number of the one outside it.
  for (auto it = unnumbered.rbegin(); it != unnumbered.rend(); ++it) {
    std::string content = frameContent(**it, number);
    const std::uint64_t next = key.frameNumbers.size() + 1;
    // Content already known keeps its number and next is dropped, so separate nodes with equal
    // content and equal outer frames share one number.
    auto [entry, added] = key.frameNumbers.try_emplace(content, next);
    if (added) {
      key.addFlag(true);
      key.bytes += content;
    }
    number = entry->second;
    key.frameNodeNumbers.emplace(*it, number);
  }
  // The false flag ends the list of new frames. For two frames on a fresh key the output is true,
  // content with outer 0, true, content with outer 1, false, 2.
  key.addFlag(false);
  key.add(number);
}

}  // namespace

// The numbered frames already say which variables each one holds, so the values follow alone,
// innermost frame first.
void StateVector::appendSnapshotKey(StateKey& key) const {
  // The frame number has to come first, because it tells how many values follow and whose they
  // are.
  appendFrameNumber(innermost.get(), key);
  for (const FrameNode* node = FrameNode::firstWithVariables(innermost.get()); node != nullptr;
       node = node->nearestWithVariables) {
    node->declared.forEach([&](OID oid) { key.add(values.find({oid, node->count})->get()); });
  }
  appendQueueKey(key);
}

// A variable's name follows from its OID, and a value's text from its kind and word. A queue's
// identity is its instance's own: the key begins with that instance, else with zero.
void StateVector::appendShownKey(StateKey& key) const {
  if (hasQueue()) {
    key.add(instance.get());
    appendQueueKey(key);
  } else {
    key.add(std::uint64_t{0});
  }
  // Here the frames are not numbered, so each value carries its OID. Frames without variables
  // leave no trace, and vectors that differ only in those get the same key.
  for (const FrameNode* node = FrameNode::firstWithVariables(innermost.get()); node != nullptr;
       node = node->nearestWithVariables) {
    node->declared.forEach([&](OID oid) {
      key.add(static_cast<std::uint64_t>(oid));
      key.add(values.find({oid, node->count})->get());
    });
  }
}

VarValPairVec StateVector::ToVarValPairVec() const {
  VarValPairVec pairs;
  forEachShown([&pairs](const std::string& name, std::string_view value) {
    pairs.emplace_back(name, value);
  });
  return pairs;
}

// The queue comes first, even when empty, and then the variables from the innermost frame
// outwards. A variable declared in several frames is shown once for each. callee is handed back to
// shown unread.
void StateVector::forEachShownEntry(ShownEntry shown, const void* callee) const {
  if (hasQueue()) {
    std::string entries;
    eventQueue.forEach([&entries](const std::string& name) {
      if (!entries.empty()) entries += ", ";
      entries += name;
    });
    shown(callee, getQueueName(), entries);
  }
  const om::ObjectModel& owner = getOwner();
  for (const FrameNode* node = FrameNode::firstWithVariables(innermost.get()); node != nullptr;
       node = node->nearestWithVariables) {
    node->declared.forEach([&](OID oid) {
      const auto& decl = om::AsType<ozm::VariableDeclaration>(owner.find(oid));
      const StateVariableValue* value = values.find({oid, node->count})->get();
      // The value's text is a temporary that ends with the call, so a receiver that keeps it must
      // copy it.
      shown(callee, decl.getName(), value != nullptr ? value->str() : "undefined");
    });
  }
}

// Answers by shared storage alone: false does not mean that the shown texts differ.
bool StateVector::showsSharedWith(const StateVector& other) const {
  // Frames and queues are copied before a change once another vector holds them.
  return instance == other.instance && values.sharesAllWith(other.values) &&
         eventQueue.sharesAllWith(other.eventQueue) &&
         FrameNode::firstWithVariables(innermost.get()) ==
             FrameNode::firstWithVariables(other.innermost.get());
}

bool StateVector::hasQueue() const {
  return instance->isComponent() || instance->isExternalPort();
}

// The names are static, so the returned reference stays valid after the vector is gone.
const std::string& StateVector::getQueueName() const {
  static const std::string receive = "receive.queue";
  static const std::string delay = "external.delay";
  static const std::string none = "no.queue";
  if (instance->isComponent()) return receive;
  if (instance->isExternalPort()) return delay;
  return none;
}

void StateVector::enqueue(const std::string& name) {
  eventQueue.push(name);
}

// The caller has to check isQueued first; the assertion is absent in builds with NDEBUG.
void StateVector::dequeue() {
  assert(isQueued() && "dequeue from an empty queue");
  eventQueue.pop();
}

// Returns a copy, and an empty string when the instance has no queue or nothing is queued, so
// front is not called on an empty queue.
std::string StateVector::getQueueFront() const {
  return hasQueue() && isQueued() ? eventQueue.front() : std::string();
}
