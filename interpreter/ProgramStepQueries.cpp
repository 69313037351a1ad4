// The classification, naming and ordering of recorded steps.
#include "interpreter/ProgramStep.h"

#include <stdexcept>

#include "interpreter/OzmSemantics.h"
#include "ozm/BuiltinContent.h"
#include "ozm/Classification.h"

const std::shared_ptr<const ModelInstance>& ProgramStep::getModelInstance() const {
  return stepState.getModelInstance();
}

std::string ProgramStep::instanceName() const { return getModelInstance()->getName(); }

std::string ProgramStep::instanceRole() const { return getModelInstance()->getRoleName(); }

bool ProgramStep::isPortStep() const { return !getModelInstance()->isAnonymous(); }

bool ProgramStep::isAction() const {
  return stepKind == PSK_Statement && stepStatement != nullptr &&
         OzmSemantics::IsAction(*stepStatement);
}

bool ProgramStep::isEventCallAction() const {
  return stepKind == PSK_Statement && stepStatement != nullptr &&
         OzmSemantics::IsEventCallAction(*stepStatement);
}

bool ProgramStep::isInternalAction() const {
  return stepKind == PSK_Statement && stepStatement != nullptr &&
         OzmSemantics::IsInternalAction(*stepStatement);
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

std::string statementKindName(const ozm::BehaviourStatement& st) {
  if (st.asVariableDeclarationStatement()) return "VariableDeclarationStatement";
  if (st.asGuardedStatement()) return "GuardedStatement";
  if (st.asCompoundStatement()) return "CompoundStatement";
  if (st.asOnEventStatement()) return "OnEventStatement";
  if (st.asAssignmentStatement()) return "AssignmentStatement";
  if (st.asActionStatement()) return "ActionStatement";
  if (st.asIfStatement()) return "IfStatement";
  if (st.asFunctionCallStatement()) return "FunctionCallStatement";
  if (st.asReplyStatement()) return "ReplyStatement";
  if (st.asReturnStatement()) return "ReturnStatement";
  return ozm::BehaviourStatement::ClassName;
}

}  // namespace

std::string ProgramStep::getStepKindName() const {
  switch (stepKind) {
    case PSK_Statement:
      return stepStatement != nullptr ? statementKindName(*stepStatement)
                                      : ozm::BehaviourStatement::ClassName;
    case PSK_FunctionCall: return "FunctionCall";
    case PSK_OnEvent: return "OnEvent";
    case PSK_OnEventReturn: return "OnEventReturn";
    case PSK_ActionReturn: return "ActionReturn";
    case PSK_ReturnAssignment: return "ReturnAssignement";
    case PSK_Receive: return "Receive";
    case PSK_Enqueue: return "Enqueue";
    case PSK_Dequeue: return "Dequeue";
    case PSK_ThreadEnter: return "ThreadEnter";
    case PSK_ThreadExit: return "ThreadExit";
    case PSK_Block: return "Block";
    case PSK_Release: return "Release";
    case PSK_Initialize: return "Initialize";
    case PSK_Error: return "Error";
  }
  return "";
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
  switch (stepKind) {
    case PSK_OnEventReturn:
    case PSK_ActionReturn: return portReturn.str();
    case PSK_Statement: return "PSK_Statement";
    case PSK_FunctionCall: return "PSK_FunctionCall";
    case PSK_OnEvent: return "PSK_OnEvent";
    case PSK_ReturnAssignment: return "PSK_ReturnAssignment";
    case PSK_Dequeue: return "PSK_Dequeue";
    case PSK_ThreadExit: return "PSK_ThreadExit";
    case PSK_Block: return "PSK_Block";
    case PSK_Release: return "PSK_Release";
    case PSK_Initialize: return "PSK_Initialize";
    case PSK_Error: return "PSK_Error";
    default: break;
  }
  return "HoepsieFloepsie";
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
  if ((stepHasValue || other.stepHasValue) && &other != this) return false;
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
