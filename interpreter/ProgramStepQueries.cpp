// The classification, naming and ordering of recorded steps.
#include <iterator>
#include <stdexcept>

#include "interpreter/OzmSemantics.h"
#include "interpreter/ProgramStep.h"
#include "ozm/BuiltinContent.h"
#include "ozm/Classification.h"

const std::shared_ptr<const ModelInstance>& ProgramStep::getModelInstance() const {
  return stepState.getModelInstance();
}

std::string ProgramStep::instanceName() const {
  return getModelInstance()->getName();
}

std::string ProgramStep::instanceRole() const {
  return getModelInstance()->getRoleName();
}

bool ProgramStep::isPortStep() const {
  return !getModelInstance()->isAnonymous();
}

namespace {

bool isStatementStep(const ProgramStep& step, bool (*predicate)(const ozm::BehaviourStatement&)) {
  return step.stepKind == PSK_Statement && step.stepStatement != nullptr &&
         predicate(*step.stepStatement);
}

}  // namespace

bool ProgramStep::isAction() const {
  return isStatementStep(*this, OzmSemantics::IsAction);
}

bool ProgramStep::isEventCallAction() const {
  return isStatementStep(*this, OzmSemantics::IsEventCallAction);
}

bool ProgramStep::isInternalAction() const {
  return isStatementStep(*this, OzmSemantics::IsInternalAction);
}

bool ProgramStep::isIllegal() const {
  return eventInstance != nullptr && ozm::IsIllegal(*eventInstance);
}

bool ProgramStep::isEventCallThreadEnter() const {
  return stepKind == PSK_ThreadEnter && portEvent.event != nullptr;
}

bool ProgramStep::isTauThreadEnter() const {
  return stepKind == PSK_ThreadEnter && portEvent.event == nullptr;
}

bool ProgramStep::isTauThreadExit() const {
  return stepKind == PSK_ThreadExit && portEvent.event == nullptr;
}

bool ProgramStep::hasPortEvent() const {
  return isAction() || stepKind == PSK_OnEvent ||
         (stepKind >= PSK_Receive && stepKind <= PSK_Release);
}

ozm::PortEvent ProgramStep::getPortEvent() const {
  ozm::PortEvent pe = portEvent;
  if (isPortStep()) pe.port = getModelInstance()->port_instance;
  return pe;
}

ozm::PortReturn ProgramStep::getPortReturn() const {
  ozm::PortReturn reply = portReturn;
  if (isPortStep()) reply.port = getModelInstance()->port_instance;
  return reply;
}

const ozm::EventInstance* ProgramStep::tryGetEventInstance() const {
  if (eventInstance != nullptr) return eventInstance;
  if (stepStatement == nullptr) return nullptr;
  return ozm::tryGetActionEventInstance(*stepStatement);
}

const ozm::EventDeclaration* ProgramStep::tryGetEvent() const {
  const ozm::EventInstance* ei = tryGetEventInstance();
  return ei != nullptr ? ei->getEvent().tryGetDeclaration() : portEvent.event;
}

const ozm::PortDeclaration* ProgramStep::tryGetPort() const {
  if (isPortStep()) return getModelInstance()->port_instance;
  if (stepKind == PSK_OnEvent || stepKind == PSK_OnEventReturn || stepKind == PSK_ActionReturn) {
    return eventInstance != nullptr ? &eventInstance->getPort().getDeclaration() : nullptr;
  }
  if (isAction()) {
    const ozm::EventInstance* ei = tryGetEventInstance();
    if (ei != nullptr && ei->hasPort()) return &ei->getPort().getDeclaration();
  }
  if (stepKind >= PSK_Receive && stepKind <= PSK_Release) return portEvent.port;
  return nullptr;
}

const ozm::PortDeclaration& ProgramStep::getPort() const {
  const ozm::PortDeclaration* port = tryGetPort();
  if (port == nullptr) throw std::runtime_error("ProgramStep not associated with a port");
  return *port;
}

namespace {

struct StepKindNames {
  /// The step kind as shown in a step listing.
  const char* kind;
  /// The enumerator's own name, which stands in a trace for a step without event.
  const char* identifier;
};

// Indexed by ProgramStepKind.
constexpr StepKindNames kStepKindNames[] = {
    {nullptr, "PSK_Statement"},  // named after its statement
    {"FunctionCall", "PSK_FunctionCall"},
    {"OnEvent", "PSK_OnEvent"},
    {"OnEventReturn", "PSK_OnEventReturn"},
    {"ActionReturn", "PSK_ActionReturn"},
    {"ReturnAssignement", "PSK_ReturnAssignment"},
    {"Receive", "PSK_Receive"},
    {"Enqueue", "PSK_Enqueue"},
    {"Dequeue", "PSK_Dequeue"},
    {"ThreadEnter", "PSK_ThreadEnter"},
    {"ThreadExit", "PSK_ThreadExit"},
    {"Block", "PSK_Block"},
    {"Release", "PSK_Release"},
    {"Initialize", "PSK_Initialize"},
    {"Error", "PSK_Error"},
};
static_assert(std::size(kStepKindNames) == PSK_Error + 1, "one entry per step kind");

const StepKindNames& namesOf(ProgramStepKind kind) {
  static constexpr StepKindNames unknown{"", "HoepsieFloepsie"};
  if (kind < 0 || kind >= static_cast<int>(std::size(kStepKindNames))) return unknown;
  return kStepKindNames[kind];
}

std::string statementKindName(const ozm::BehaviourStatement& st) {
  using K = ozm::BehaviourStatementKind;
  switch (ozm::kindOf(st)) {
#define OZM_STATEMENT_NAME(C) \
  case K::C:                  \
    return #C;
    OZM_STATEMENT_NAME(VariableDeclarationStatement)
    OZM_STATEMENT_NAME(GuardedStatement)
    OZM_STATEMENT_NAME(CompoundStatement)
    OZM_STATEMENT_NAME(OnEventStatement)
    OZM_STATEMENT_NAME(AssignmentStatement)
    OZM_STATEMENT_NAME(ActionStatement)
    OZM_STATEMENT_NAME(IfStatement)
    OZM_STATEMENT_NAME(FunctionCallStatement)
    OZM_STATEMENT_NAME(ReplyStatement)
    OZM_STATEMENT_NAME(ReturnStatement)
#undef OZM_STATEMENT_NAME
    // Steps name these by the base class.
    case K::BlockingStatement:
    case K::BehaviourStatement:
    case K::NameStatement:
      break;
  }
  return ozm::BehaviourStatement::ClassName;
}

}  // namespace

std::string ProgramStep::getStepKindName() const {
  if (stepKind == PSK_Statement) {
    return stepStatement != nullptr ? statementKindName(*stepStatement)
                                    : ozm::BehaviourStatement::ClassName;
  }
  return namesOf(stepKind).kind;
}

SyncType ProgramStep::getSynchronizationType() const {
  if (isEventCallAction()) return ST_Call;
  if (stepKind == PSK_Receive || stepKind == PSK_Enqueue) return ST_Notification;
  if (stepKind == PSK_ThreadEnter) return portEvent.event != nullptr ? ST_Call : ST_None;
  if (isReturn()) return ST_Return;
  return ST_None;
}

bool ProgramStep::isSynchronizationStep() const {
  if (isEventCallAction() && !isInternalAction()) return true;
  if (stepKind == PSK_Receive) return true;
  if (stepKind == PSK_Enqueue) return getPortEvent().GetPort().asInternalDeclaration() == nullptr;
  if (isEventCallThreadEnter()) return true;
  return isReturn();
}

std::string ProgramStep::getObservableEventName() const {
  if (stepKind == PSK_Receive || stepKind == PSK_Enqueue || stepKind == PSK_ThreadEnter ||
      isAction()) {
    return portEvent.str();
  }
  if (isReturn()) return portReturn.str();
  return namesOf(stepKind).identifier;
}

std::string ProgramStep::to_net_string() const {
  if (hasPortEvent()) return getPortEvent().str();
  if (isReturn()) return getPortReturn().str();
  const std::string prefix = isPortStep() ? instanceName() + "." : "";
  return prefix + getObservableEventName();
}

namespace {

bool sameObject(const om::Object* a, const om::Object* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return a->getOid() == b->getOid();
}

}  // namespace

bool ProgramStep::isLessEqual(const ProgramStep& other) const {
  if (stepKind != other.stepKind) return false;
  // Carried values count as different unless the steps are one: a value is an object here.
  if ((hasValue() || other.hasValue()) && &other != this) return false;
  if (!sameObject(stepStatement, other.stepStatement)) return false;
  if (!sameObject(eventInstance, other.eventInstance)) return false;
  if (!sameObject(expression, other.expression)) return false;
  const bool ownEvent = hasPortEvent();
  if (ownEvent != other.hasPortEvent()) return false;
  if (ownEvent && getPortEvent() != other.getPortEvent()) return false;
  return stepState <= other.stepState;
}

bool ProgramStep::operator<=(const ProgramStep& other) const {
  return &other == this || isLessEqual(other);
}

ProgramTrace::~ProgramTrace() {
  // Unlink the chain node by node while this node is its only holder, so that destroying a
  // long list does not recurse once per node.
  std::shared_ptr<ProgramTrace> next = std::move(prepart);
  while (next != nullptr && next.use_count() == 1) {
    std::shared_ptr<ProgramTrace> after = std::move(next->prepart);
    next = std::move(after);
  }
}

std::vector<ProgramStepPtr> ProgramTrace::ToVector() const {
  std::vector<ProgramStepPtr> steps;
  traceVector(steps);
  return steps;
}

void ProgramTrace::traceVector(std::vector<ProgramStepPtr>& out) const {
  std::vector<const ProgramTrace*> nodes;
  for (const ProgramTrace* node = this; node != nullptr; node = node->prepart.get()) {
    nodes.push_back(node);
  }
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    if ((*it)->step != nullptr) out.push_back((*it)->step);
  }
}

std::size_t ProgramTrace::size() const {
  std::size_t count = 0;
  for (const ProgramTrace* node = this; node != nullptr; node = node->prepart.get()) {
    if (node->step != nullptr) ++count;
  }
  return count;
}
