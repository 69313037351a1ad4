// Construction and copies of interpreter states, their verdicts, the recording of steps, the
// trace position, the queries shared by the stepping code, and the debug dump.
#include "interpreter/ModelState.h"

#include <stdexcept>

#include "interpreter/StateKey.h"
#include "objectmodel/TextStream.h"
#include "ozm/Classification.h"
#include "ozm/EventSets.h"

// Builds and copies interpreter states and carries out the parts of their work that do not step
// statements. A root state evaluates its global variables and records an initialisation step. A
// copy takes a new identity and the source's identity as its parent, and then its members by the
// roles in the member list, which also drives the merge key and the dump. Verdicts set flags and a
// message on the state, and errors go through `trace` as well, which keeps the recorded steps, the
// silent stretch and the newest-step marker in agreement. Trace entries are not removed when
// consumed; only an index moves over them.
std::int32_t ModelState::next_oid = 0;

namespace {

// Counts in unsigned arithmetic, so that passing the largest identity wraps instead of
// overflowing; the identities read back as the same signed numbers.
std::int32_t takeNextOid() {
  // After 2147483647 the counter goes on at -2147483648, so a later state does not necessarily
  // have a larger identity.
  const std::int32_t taken = ModelState::next_oid;
  ModelState::next_oid = static_cast<std::int32_t>(static_cast<std::uint32_t>(taken) + 1u);
  return taken;
}

}  // namespace

ModelState::ModelState(std::shared_ptr<const ModelInstance> instance_,
                       const std::vector<std::string>& trace_)
    : ModelState(std::move(instance_), SharedTrace(trace_)) {}

// Members are initialised in declaration order, not in the order written here. `instance` must
// stay ahead of `variables` and `programCounter` in the member list, because both are built from
// the member and not from the moved-from parameter.
ModelState::ModelState(std::shared_ptr<const ModelInstance> instance_, SharedTrace trace_)
    : oid(takeNextOid()),
      parent_oid(oid),
      instance(std::move(instance_)),
      variables(instance),
      programCounter(instance->getModel()),
      namedEventTrace(std::move(trace_)) {
  if (GetModel().tryGetBehaviour() == nullptr) {
    // The constructor does not throw: the caller gets a state that is already a dead end with a
    // recorded error. Returning here matters, since the declarations below need the behaviour.
    programError("model has no behaviour: " + GetModel().getName());
    return;
  }
  declareGlobalVariables();
}

namespace {

// How a copy takes a member: a value owned by pointer is cloned, every other one copied.
template <class T>
const T& copyOf(const T& value) {
  // Handing back a reference leaves the copying to the member's own copy constructor, so a shared
  // pointer shares its target.
  return value;
}

// Without this overload the general template would be chosen, and a unique pointer cannot be
// copy-constructed. Null stays null.
std::unique_ptr<StateVariableValue> copyOf(const std::unique_ptr<StateVariableValue>& value) {
  return value ? std::unique_ptr<StateVariableValue>(value->clone()) : nullptr;
}

ChoiceCache copyOf(const ChoiceCache& cache) {
  return cache.forCopy();
}

}  // namespace

#define OZM_COPY_copied(name) , name(copyOf(other.name))
// A fresh member gets no initialiser in the copy constructor, so it takes the default from its
// declaration; for `continuations` that is an empty list.
#define OZM_COPY_fresh(name)
#define OZM_COPY_MEMBER(type, name, init, copy, key, dump) OZM_COPY_##copy(name)

// The expansion supplies its own leading commas, which is why none follows `parent_oid`. The
// parent is `other.oid`, not `other.parent_oid`: copying state 4 when the counter stands at 9
// gives oid 9 and parent 4.
ModelState::ModelState(const ModelState& other)
    : oid(takeNextOid()), parent_oid(other.oid) OZM_MODEL_STATE_MEMBERS(OZM_COPY_MEMBER) {}

#undef OZM_COPY_MEMBER
#undef OZM_COPY_fresh
#undef OZM_COPY_copied

// The delegated copy is complete before the body runs, so the activation steps the new state and
// leaves `other` as it was.
ModelState::ModelState(const ModelState& other, ozm::PortEvent activation_event)
    : ModelState(other) {
  singleStepActivate(activation_event);
}

ModelState::ModelState(const ModelState& other, const ozm::BehaviourStatement& st)
    : ModelState(other) {
  programCounter.PushStatement(st);
}

ModelState::ModelState(const ModelState& other, const std::string& traceExtension)
    : ModelState(other) {
  // The trace index was copied unchanged, so the new entry is reached only after the entries that
  // `other` still had to consume. Appending builds a new tail and does not alter the trace of
  // `other`.
  namedEventTrace.push_back(internText(traceExtension));
}

ModelState::~ModelState() = default;

// With the counter at 7, skipping 3 makes the next state take identity 10. The sum wraps in the
// same way as `takeNextOid`.
void ModelState::skipIdentities(std::size_t count) {
  next_oid = static_cast<std::int32_t>(static_cast<std::uint32_t>(next_oid) +
                                       static_cast<std::uint32_t>(count));
}

void ModelState::takeChildIdentity() {
  // The old identity must be saved before it is replaced. With oid 4 and the counter at 9, the
  // state goes on as 9 with parent 4, just as a real copy would.
  parent_oid = oid;
  oid = takeNextOid();
}

// The state vector already holds the initial values; declaring them again applies the range
// check, whose failure still leaves the initialisation on record.
void ModelState::declareGlobalVariables() {
  const ozm::Behaviour& behaviour = GetModel().getBehaviour();
  for (const ozm::VariableDeclaration* decl : behaviour.getVariables()) {
    if (!ozm::IsStateVariable(*decl)) continue;
    try {
      std::unique_ptr<StateVariableValue> value(
          variables.EvaluateExpression(decl->getInitialValue()));
      // An initial value that evaluates to null selects the declaration without a value.
      if (value)
        variables.DeclareStateVariable(*decl, SharedValue(std::move(value)));
      else
        variables.DeclareStateVariable(*decl);
    } catch (const std::out_of_range& e) {
      // The initialisation is recorded before the error so that the error is the newest step. The
      // return then keeps the step after the loop from being recorded a second time, and leaves
      // the remaining variables undeclared.
      trace(StepFacts::Initialize(*instance));
      programError(std::string("Global variable declaration failed. ") + e.what(), decl);
      return;
    }
  }
  trace(StepFacts::Initialize(*instance));
}

// Unlike `programError`, this records no step and leaves `isProgramError` alone.
void ModelState::deadend(const std::string& msg) {
  message = msg;
  isDeadEnd = true;
}

void ModelState::programError(const std::string& msg, const ozm::Location* place) {
  isDeadEnd = true;
  isProgramError = true;
  message = msg;
  trace(StepFacts::Error(msg, place));
}

void ModelState::tauLoop() {
  isDeadEnd = true;
  isTauLoop = true;
  message = "hidden loop found in program execution";
  // In a component the loop becomes a program error, which replaces the message and records a
  // step; `isTauLoop` stays set. For other instances it remains a plain dead end.
  if (instance->isComponent()) programError("livelock in model " + instance->getName());
}

// On a provided port, an illegal call only ends this path, without an error step. `PromoteToError`
// can turn it into an error later.
void ModelState::illegal(const ozm::Location* place) {
  if (instance->isProvidedPort()) {
    message = "illegal";
    isDeadEnd = true;
  } else {
    programError("illegal", place);
  }
}

bool ModelState::IsIllegal() const {
  // The verdict is recognised by its exact text, so this string must match the one that `illegal`
  // sets.
  return (isProgramError || isDeadEnd) && message == "illegal";
}

void ModelState::PromoteToError() {
  if (message == "illegal") {
    // The argument is the member itself, so `programError` assigns the string to itself, which is
    // harmless. If an illegal error was the newest step, `trace` replaces it, and the new one has
    // no place.
    programError(message);
    return;
  }
  const ozm::BehaviourStatement* top = programCounter.TopStatement();
  // An acting state with a declarative statement on top was still choosing how to handle an event,
  // so the error can name that event. In other cases only the general message fits.
  if (IsActing() && top != nullptr && !ozm::IsImperative(*top)) {
    programError(implicitlyIllegalName() + " (implicitly) illegal");
    return;
  }
  programError("Invalid event trace");
}

// The event that a state waiting at a declarative choice failed to handle.
std::string ModelState::implicitlyIllegalName() const {
  if (activationEvent.event != nullptr && !ozm::IsBuiltin(*activationEvent.event))
    return activationEvent.str();
  if (instance->isComponent() && variables.isQueued()) return variables.getQueueFront();
  return "";
}

// The replaced error may be shared with copies, which keep it. Only an instance that keeps every
// step makes recorded steps: the silent stretch keeps its own records of what it reads.
void ModelState::trace(const StepFacts& step) {
  const bool keepsAll = instance->keepsAllSteps();
  // The old error has to go before the new one is recorded, since both stores drop their newest
  // entry. The silent stretch is touched only if it kept that error, or it would lose an unrelated
  // step.
  if (step.kind == PSK_Error && newestStep.kind == PSK_Error) {
    if (newestStep.silent) SilentStretch::forgetNewest(silentStretch);
    if (keepsAll) programTrace.pop();
  }
  if (!keepsAll) {
    newestStep = {step.kind,
                  SilentStretch::record(silentStretch, step, variables, activationEvent)};
    return;
  }
  // The full record comes first because the silent stretch is given the step that it produced.
  const ProgramStep& kept = programTrace.record(step, variables, activationEvent);
  newestStep = {step.kind, SilentStretch::recordKept(silentStretch, step, activationEvent, kept)};
}

void ModelState::claimProvidedPort(const ozm::PortDeclaration* pd, const ozm::Location* place) {
  // Ports are compared by value, not by address. After a claim on port p, a claim on q raises the
  // error and p stays claimed; a null `pd` passes the test and clears the claim.
  if (claimedProvidedPort != nullptr && pd != nullptr && *pd != *claimedProvidedPort) {
    programError("Out-events on provides port " + pd->getName() + " not allowed." +
                     " Only out-events on provides port " + claimedProvidedPort->getName() +
                     " allowed in current call context.",
                 place);
    return;
  }
  claimedProvidedPort = pd;
}

void ModelState::releaseProvidedPort() {
  claimedProvidedPort = nullptr;
}

void ModelState::namedEventConsumed() {
  if (namedEventTraceIndex == namedEventTrace.size())
    throw std::runtime_error("Unable to consume events beyond end of namedEventTrace");
  ++namedEventTraceIndex;
}

bool ModelState::isEventTraceEmpty() const {
  return namedEventTraceIndex == namedEventTrace.size();
}

bool ModelState::isEventTraceConsumed() const {
  // A consumed trace is not enough: events still waiting in the queue have yet to be handled.
  return isEventTraceEmpty() && !variables.isQueued();
}

TextId ModelState::traceHead() const {
  if (isEventTraceEmpty()) throw std::logic_error("No trace entry left to read");
  return namedEventTrace[namedEventTraceIndex];
}

const ozm::PortDeclaration* ModelState::GetActionPort() const {
  if (!isActive || activeActionEvent == nullptr || !activeActionEvent->hasPort()) return nullptr;
  return &activeActionEvent->getPort().getDeclaration();
}

const ozm::PortDeclaration* ModelState::GetActivationPort() const {
  return isActive ? activationEvent.port : nullptr;
}

const ozm::PortDeclaration* ModelState::GetQueuePort() const {
  if (!variables.isQueued()) return nullptr;
  return instance->getPortEvent(variables.getQueueFront()).port;
}

ozm::ConstPortDeclarationVec ModelState::GetOpenPorts() const {
  // An armed state offers all provides ports at once, without the tests for blocked ports and the
  // activation port below.
  if (IsArmed()) return instance->getProvidesPorts();
  ozm::ConstPortDeclarationVec open;
  for (const ozm::PortDeclaration* port : instance->getPorts()) {
    if (isBlocked(*port)) continue;
    // The activation event counts here even when the state is not active, unlike in
    // `GetActivationPort`.
    if (activationEvent.port != nullptr && *port == *activationEvent.port) continue;
    open.push_back(port);
  }
  return open;
}

ModelState::Continuations ModelState::GetContinuations() {
  Continuations children;
  // Swapping with an empty list guarantees that the state's own list is empty afterwards, so
  // `runToNextBranchPoint` can step it again.
  children.swap(continuations);
  return children;
}

std::string ModelState::GetIdStr() const {
  // The parent comes first: state 9 copied from state 4 of instance m reads "(m:4-9)".
  return "(" + instance->getName() + ":" + std::to_string(parent_oid) + "-" + std::to_string(oid) +
         ")";
}

namespace {

// The bytes of each kind of member in the merge key.
template <class Range>
void appendEach(StateKey& key, const Range& range);

void appendKey(StateKey& key, bool flag) {
  key.addFlag(flag);
}
void appendKey(StateKey& key, std::size_t count) {
  key.add(std::uint64_t{count});
}
// Pointers to model elements land here rather than on the `bool` overload, because C++ ranks a
// conversion to `const void*` above one to `bool`.
void appendKey(StateKey& key, const void* identity) {
  key.add(identity);
}
void appendKey(StateKey& key, const std::string& text) {
  key.add(text);
}
void appendKey(StateKey& key, const std::shared_ptr<const ModelInstance>& instance) {
  key.add(instance.get());
}
void appendKey(StateKey& key, const std::shared_ptr<SilentStretch>& stretch) {
  SilentStretch::appendKey(stretch, key);
}
void appendKey(StateKey& key, const StateVector& variables) {
  variables.appendKey(key);
}
void appendKey(StateKey& key, const ozm::PortEvent& portEvent) {
  key.add(portEvent.port);
  key.add(portEvent.event);
}
void appendKey(StateKey& key, const std::unique_ptr<StateVariableValue>& value) {
  key.add(value.get());
}
// Two pending returns that differ only in their reply statement add the same bytes, so that
// difference does not keep states apart.
void appendKey(StateKey& key, const ModelState::PendingReturn& pending) {
  key.add(pending.call);
  key.add(pending.value.get());
}
void appendKey(StateKey& key, const ModelState::BlockedEventSet& calls) {
  appendEach(key, calls);
}
void appendKey(StateKey& key, const std::vector<ModelState::PendingReturn>& pending) {
  appendEach(key, pending);
}
void appendKey(StateKey& key, const std::vector<const ozm::PortDeclaration*>& ports) {
  appendEach(key, ports);
}
void appendKey(StateKey& key, const ProgramScope& scope) {
  key.add(scope.owner);
  appendEach(key, scope.statements);
}
void appendKey(StateKey& key, const Program& program) {
  appendEach(key, program.scopes);
}
/// Only their number: the merge meets a state before it branches.
void appendKey(StateKey& key, const ModelState::Continuations& children) {
  appendKey(key, children.size());
}
/// Only its length: a search's states read one trace.
void appendKey(StateKey& key, const SharedTrace& trace) {
  appendKey(key, trace.size());
}

/// The length first, so that neighbouring lists cannot run into each other.
template <class Range>
void appendEach(StateKey& key, const Range& range) {
  appendKey(key, std::size_t{std::ranges::size(range)});
  // This body stands after the overloads because name lookup in a template sees the ones declared
  // before it; argument-dependent lookup would search `ozm`, not this namespace, for pointers to
  // its types.
  for (const auto& element : range) appendKey(key, element);
}

}  // namespace

// The `key` here is the local `StateKey` of `FutureKey`; the role parameter of the same name is
// used up by the token pasting.
#define OZM_KEY_keyed(name) appendKey(key, name);
#define OZM_KEY_unkeyed(name)
#define OZM_KEY_MEMBER(type, name, init, copy, key, dump) OZM_KEY_##key(name)

std::string ModelState::FutureKey() const {
  // Members are appended in list order without their names, so keys are comparable only between
  // states built from the same list.
  StateKey key;
  OZM_MODEL_STATE_MEMBERS(OZM_KEY_MEMBER)
  return std::move(key.bytes);
}

#undef OZM_KEY_MEMBER
#undef OZM_KEY_unkeyed
#undef OZM_KEY_keyed

namespace {

const char* flag(bool value) {
  return value ? "true" : "false";
}

std::string nameOf(const ozm::EventInstance* ei) {
  return ei != nullptr ? ei->getName() : "0";
}

// A pointer type without an overload of its own would convert to `bool` and print as true or
// false, so give a newly dumped pointer member its own overload.
void dumpValue(std::ostream& out, bool value) {
  out << flag(value);
}
void dumpValue(std::ostream& out, const ozm::EventInstance* ei) {
  out << nameOf(ei);
}
void dumpValue(std::ostream& out, const ozm::PortEvent& portEvent) {
  out << portEvent.str();
}
/// One line per variable, below the member's own.
void dumpValue(std::ostream& out, const StateVector& variables) {
  // Each line begins with the break, so the first variable starts below "variables = " and an
  // empty vector leaves that line bare.
  for (const auto& [name, value] : variables.ToVarValPairVec())
    out << "\n(" << name << ", " << value << ")";
}

template <class T>
void dumpLine(std::ostream& out, const char* name, const T& value) {
  out << name << " = ";
  dumpValue(out, value);
  out << "\n";
}

}  // namespace

// The label is the member's name as spelled in the list, so renaming a member changes the dump.
#define OZM_DUMP_dumped(name) dumpLine(out, #name, name);
#define OZM_DUMP_summarised(name)
#define OZM_DUMP_undumped(name)
#define OZM_DUMP_MEMBER(type, name, init, copy, key, dump) OZM_DUMP_##dump(name)

std::string ModelState::Print() const {
  om::TextStream out;
  out << "ModelState  " << GetIdStr() << "\n";
  out << "IsProgramError = " << flag(isProgramError) << "\n";
  out << "isProgramExecutionStopped = " << flag(isProgramExecutionStopped()) << "\n";
  // The message of a dead end that is not a program error does not appear in the dump.
  if (isProgramError) out << "Message = " << message << "\n";
  out << "IsIdle = " << flag(IsIdle()) << "\n";
  out << "IsQueued = " << flag(IsQueued()) << "\n";
  out << "IsArmed = " << flag(IsArmed()) << "\n";
  out << "IsAwaitingActionReturn = " << flag(IsAwaitingActionReturn()) << "\n";
  out << "IsActing = " << flag(IsActing()) << "\n";
  out << "IsAutoActive = " << flag(IsAutoActive()) << "\n";
  OZM_MODEL_STATE_MEMBERS(OZM_DUMP_MEMBER)
  return out.text();
}

#undef OZM_DUMP_MEMBER
#undef OZM_DUMP_undumped
#undef OZM_DUMP_summarised
#undef OZM_DUMP_dumped

// A member declared outside the list has no role. The binding names every member, so such a
// member breaks the build here.
#define OZM_BIND_MEMBER(type, name, init, copy, key, dump) , name
[[maybe_unused]] static void everyMemberHasARole(const ModelState& state) {
  // A structured binding needs exactly as many names as the class has non-static data members, so
  // the static `next_oid` does not count. The function exists only to be compiled.
  [[maybe_unused]] const auto& [oid, parent_oid OZM_MODEL_STATE_MEMBERS(OZM_BIND_MEMBER)] = state;
}
#undef OZM_BIND_MEMBER
