// Construction and copies of interpreter states, their verdicts, the recording of steps, the
// trace position, the queries shared by the stepping code, and the debug dump.
#include "interpreter/ModelState.h"

#include <stdexcept>

#include "interpreter/StateKey.h"
#include "objectmodel/TextStream.h"
#include "ozm/Classification.h"
#include "ozm/EventSets.h"

std::int32_t ModelState::next_oid = 0;

namespace {

// Counts in unsigned arithmetic, so that passing the largest identity wraps instead of
// overflowing; the identities read back as the same signed numbers.
std::int32_t takeNextOid() {
  const std::int32_t taken = ModelState::next_oid;
  ModelState::next_oid = static_cast<std::int32_t>(static_cast<std::uint32_t>(taken) + 1u);
  return taken;
}

}  // namespace

ModelState::ModelState(std::shared_ptr<const ModelInstance> instance_,
                       const std::vector<std::string>& trace_)
    : oid(takeNextOid()),
      parent_oid(oid),
      instance(std::move(instance_)),
      variables(instance),
      programCounter(instance->getModel()),
      namedEventTrace(trace_) {
  if (GetModel().tryGetBehaviour() == nullptr) {
    programError("model has no behaviour: " + GetModel().getName());
    return;
  }
  declareGlobalVariables();
}

ModelState::ModelState(const ModelState& other)
    : oid(takeNextOid()),
      parent_oid(other.oid),
      instance(other.instance),
      programTrace(other.programTrace),
      silentStretch(other.silentStretch),
      variables(other.variables),
      isActive(other.isActive),
      isAutoActive(other.isAutoActive),
      activationEvent(other.activationEvent),
      currentCallContext(other.currentCallContext),
      activeActionEvent(other.activeActionEvent),
      claimedProvidedPort(other.claimedProvidedPort),
      isBlocking(other.isBlocking),
      blockedEvents(other.blockedEvents),
      pendingReturns(other.pendingReturns),
      currentCallReply(other.currentCallReply
                           ? std::unique_ptr<StateVariableValue>(other.currentCallReply->clone())
                           : nullptr),
      programCounter(other.programCounter),
      passedGuardedStatement(other.passedGuardedStatement),
      isDeadEnd(other.isDeadEnd),
      isTauLoop(other.isTauLoop),
      isProgramError(other.isProgramError),
      message(other.message),
      namedEventTrace(other.namedEventTrace),
      namedEventTraceIndex(other.namedEventTraceIndex),
      armedInternalPorts(other.armedInternalPorts),
      replyProbe(other.replyProbe) {}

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
  namedEventTrace.push_back(traceExtension);
}

ModelState::~ModelState() = default;

void ModelState::skipIdentities(std::size_t count) {
  next_oid = static_cast<std::int32_t>(static_cast<std::uint32_t>(next_oid) +
                                       static_cast<std::uint32_t>(count));
}

void ModelState::takeChildIdentity() {
  parent_oid = oid;
  oid = takeNextOid();
}

// The state vector already holds the initial values; declaring them again applies the range
// check, whose failure still leaves the initialisation on record.
void ModelState::declareGlobalVariables() {
  const ozm::Behaviour& behaviour = GetModel().getBehaviour();
  try {
    for (const ozm::VariableDeclaration* decl : behaviour.getVariables()) {
      if (!ozm::IsStateVariable(*decl)) continue;
      std::unique_ptr<StateVariableValue> value(
          variables.EvaluateExpression(decl->getInitialValue()));
      if (value)
        variables.DeclareStateVariable(*decl, *value);
      else
        variables.DeclareStateVariable(*decl);
    }
  } catch (const std::out_of_range& e) {
    trace(ProgramStep::Initialize(variables, activationEvent));
    programError(std::string("Global variable declaration failed. ") + e.what());
    return;
  }
  trace(ProgramStep::Initialize(variables, activationEvent));
}

void ModelState::deadend(const std::string& msg) {
  message = msg;
  isDeadEnd = true;
}

void ModelState::programError(const std::string& msg) {
  isDeadEnd = true;
  isProgramError = true;
  message = msg;
  trace(ProgramStep::Error(msg, variables, activationEvent));
}

void ModelState::tauLoop() {
  isDeadEnd = true;
  isTauLoop = true;
  message = "hidden loop found in program execution";
  if (instance->isComponent()) programError("livelock in model " + instance->getName());
}

void ModelState::illegal() {
  if (instance->isProvidedPort()) {
    message = "illegal";
    isDeadEnd = true;
  } else {
    programError("illegal");
  }
}

bool ModelState::IsIllegal() const {
  return (isProgramError || isDeadEnd) && message == "illegal";
}

void ModelState::PromoteToError() {
  if (message == "illegal") {
    programError(message);
    return;
  }
  const ozm::BehaviourStatement* top = programCounter.TopStatement();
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

// The replaced error may be shared with copies, which keep it.
void ModelState::trace(std::shared_ptr<ProgramStep> step) {
  const ProgramStep* newest = programTrace.newest();
  if (step->stepKind == PSK_Error && newest != nullptr && newest->stepKind == PSK_Error) {
    SilentStretch::forget(silentStretch, *newest);
    programTrace.pop();
  }
  SilentStretch::record(silentStretch, *step);
  programTrace.push(std::move(step));
}

void ModelState::claimProvidedPort(const ozm::PortDeclaration* pd) {
  if (claimedProvidedPort != nullptr && pd != nullptr && *pd != *claimedProvidedPort) {
    programError("Out-events on provides port " + pd->getName() + " not allowed." +
                 " Only out-events on provides port " + claimedProvidedPort->getName() +
                 " allowed in current call context.");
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
  return isEventTraceEmpty() && !variables.isQueued();
}

const std::string& ModelState::traceHead() const {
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
  if (IsArmed()) return instance->getProvidesPorts();
  ozm::ConstPortDeclarationVec open;
  for (const ozm::PortDeclaration* port : instance->getPorts()) {
    if (isBlocked(*port)) continue;
    if (activationEvent.port != nullptr && *port == *activationEvent.port) continue;
    open.push_back(port);
  }
  return open;
}

ModelState::Continuations ModelState::GetContinuations() {
  Continuations children;
  children.swap(continuations);
  return children;
}

std::string ModelState::GetIdStr() const {
  return "(" + instance->getName() + ":" + std::to_string(parent_oid) + "-" + std::to_string(oid) +
         ")";
}

std::string ModelState::FutureKey() const {
  StateKey key;
  key.add(instance.get());
  key.add(std::uint64_t{namedEventTraceIndex});
  key.add(std::uint64_t{namedEventTrace.size()});
  key.add(std::uint64_t{isActive} | std::uint64_t{isAutoActive} << 1 |
          std::uint64_t{isBlocking} << 2 | std::uint64_t{isDeadEnd} << 3 |
          std::uint64_t{isTauLoop} << 4 | std::uint64_t{isProgramError} << 5);
  key.add(message);
  key.add(activationEvent.port);
  key.add(activationEvent.event);
  key.add(currentCallContext);
  key.add(activeActionEvent);
  key.add(claimedProvidedPort);
  key.add(std::uint64_t{blockedEvents.size()});
  for (const ozm::EventInstance* call : blockedEvents) key.add(call);
  key.add(std::uint64_t{pendingReturns.size()});
  for (const auto& [call, value] : pendingReturns) {
    key.add(call);
    key.add(value.get());
  }
  key.add(currentCallReply.get());
  key.add(std::uint64_t{programCounter.scopes.size()});
  for (const ProgramScope& scope : programCounter.scopes) {
    key.add(scope.owner);
    key.add(std::uint64_t{scope.statements.size()});
    for (const ozm::BehaviourStatement* st : scope.statements) key.add(st);
  }
  key.add(std::uint64_t{armedInternalPorts.size()});
  for (const ozm::PortDeclaration* port : armedInternalPorts) key.add(port);
  key.add(std::uint64_t{continuations.size()});
  variables.appendKey(key);
  SilentStretch::appendKey(silentStretch, key);
  return std::move(key.bytes);
}

namespace {

const char* flag(bool value) {
  return value ? "true" : "false";
}

std::string nameOf(const ozm::EventInstance* ei) {
  return ei != nullptr ? ei->getName() : "0";
}

}  // namespace

std::string ModelState::Print() const {
  om::TextStream out;
  out << "ModelState  " << GetIdStr() << "\n";
  out << "IsProgramError = " << flag(isProgramError) << "\n";
  out << "isProgramExecutionStopped = " << flag(isProgramExecutionStopped()) << "\n";
  if (isProgramError) out << "Message = " << message << "\n";
  out << "IsIdle = " << flag(IsIdle()) << "\n";
  out << "IsQueued = " << flag(IsQueued()) << "\n";
  out << "IsArmed = " << flag(IsArmed()) << "\n";
  out << "IsAwaitingActionReturn = " << flag(IsAwaitingActionReturn()) << "\n";
  out << "IsActing = " << flag(IsActing()) << "\n";
  out << "IsAutoActive = " << flag(IsAutoActive()) << "\n";
  out << "variables = \n";
  for (const auto& [name, value] : variables.ToVarValPairVec())
    out << "(" << name << ", " << value << ")\n";
  out << "isActive = " << flag(isActive) << "\n";
  out << "isAutoActive = " << flag(isAutoActive) << "\n";
  out << "activationEvent = " << activationEvent.str() << "\n";
  out << "currentCallContext = " << nameOf(currentCallContext) << "\n";
  out << "activeActionEvent = " << nameOf(activeActionEvent) << "\n";
  return out.text();
}
