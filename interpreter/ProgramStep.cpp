// Construction of recorded steps by kind, and the questions the search, the livelock test and
// the diagram ask of them.
#include "interpreter/ProgramStep.h"

#include <stdexcept>

#include "interpreter/FreeListAllocator.h"
#include "interpreter/OzmSemantics.h"
#include "objectmodel/AsIs.h"
#include "ozm/BuiltinContent.h"
#include "ozm/Classification.h"

namespace {

using StepPtr = ProgramStepPtr;

// Steps are made and released several times per trace entry.
StepPtr make(ProgramStepKind kind, const StateVector& s, const ozm::PortEvent& a) {
  return std::allocate_shared<ProgramStep>(freelist::Allocator<ProgramStep>(), kind, s, a);
}

StepPtr eventStep(ProgramStepKind kind, const ozm::EventInstance& ei, const StateVector& s,
                  const ozm::PortEvent& a) {
  StepPtr step = make(kind, s, a);
  step->eventInstance = &ei;
  step->location = &ei;
  return step;
}

/// A reply step; `v` is the value it carries, null for a void reply.
StepPtr returnStep(ProgramStepKind kind, const ozm::EventInstance& ei, const StateVariableValue* v,
                   const StateVector& s, const ozm::PortEvent& a) {
  StepPtr step = eventStep(kind, ei, s, a);
  if (v == nullptr) return step;
  // The reply is derived when it is read; a value of another kind than the event's type is
  // refused here already, where it is recorded.
  ProgramStep::checkReplyValue(ei, *v);
  step->stepValue = v->clone();
  return step;
}

StepPtr portEventStep(ProgramStepKind kind, const ozm::PortEvent& pe, const StateVector& s,
                      const ozm::PortEvent& a) {
  StepPtr step = make(kind, s, a);
  step->portEvent = pe;
  return step;
}

StepPtr modelStep(ProgramStepKind kind, const ozm::ModelDeclaration& m, const StateVector& s,
                  const ozm::PortEvent& a) {
  StepPtr step = make(kind, s, a);
  step->model = &m;
  return step;
}

}  // namespace

ProgramStep::ProgramStep(ProgramStepKind kind, const StateVector& state,
                         const ozm::PortEvent& activationEvent)
    : stepKind(kind), stepState(state), activationEvent(activationEvent) {}

StepPtr ProgramStep::Statement(const ozm::BehaviourStatement& st, const SV& s, const PE& a) {
  StepPtr step = make(PSK_Statement, s, a);
  step->stepStatement = &st;
  step->location = &st;
  const ModelInstance& instance = *s.getModelInstance();
  const ActionFacts& facts = instance.actionOf(st);
  step->eventInstance = facts.event;
  if (step->eventInstance != nullptr) {
    step->portEvent = instance.portEventOf(*step->eventInstance);
    step->eventCallAction = facts.eventCall;
    step->internalAction = facts.internal;
  }
  return step;
}

StepPtr ProgramStep::FunctionCall(const ozm::FunctionCallExpression& e, const SV& s, const PE& a) {
  StepPtr step = make(PSK_FunctionCall, s, a);
  step->expression = &e;
  step->location = &e;
  return step;
}

StepPtr ProgramStep::OnEvent(const ozm::EventInstance& ei, const SV& s, const PE& a) {
  StepPtr step = eventStep(PSK_OnEvent, ei, s, a);
  step->portEvent = s.getModelInstance()->portEventOf(ei);
  return step;
}

StepPtr ProgramStep::OnEventVoidReturn(const ozm::EventInstance& ei, const SV& s, const PE& a) {
  return returnStep(PSK_OnEventReturn, ei, nullptr, s, a);
}

StepPtr ProgramStep::OnEventValuedReturn(const ozm::EventInstance& ei, const StateVariableValue& v,
                                         const SV& s, const PE& a) {
  return returnStep(PSK_OnEventReturn, ei, &v, s, a);
}

StepPtr ProgramStep::ActionVoidReturn(const ozm::EventInstance& ei, const SV& s, const PE& a) {
  return returnStep(PSK_ActionReturn, ei, nullptr, s, a);
}

StepPtr ProgramStep::ActionValuedReturn(const ozm::EventInstance& ei, const StateVariableValue& v,
                                        const SV& s, const PE& a) {
  return returnStep(PSK_ActionReturn, ei, &v, s, a);
}

StepPtr ProgramStep::ValuedReturnAssignment(const ozm::BehaviourStatement& st,
                                            const StateVariableValue& v, const SV& s, const PE& a) {
  StepPtr step = make(PSK_ReturnAssignment, s, a);
  step->stepStatement = &st;
  step->location = &st;
  step->stepValue = v.clone();
  return step;
}

StepPtr ProgramStep::Receive(const PE& pe, const SV& s, const PE& a) {
  return portEventStep(PSK_Receive, pe, s, a);
}

StepPtr ProgramStep::Receive(const ozm::EventInstance& ei, const SV& s, const PE& a) {
  StepPtr step = portEventStep(PSK_Receive, ozm::PortEvent(ei), s, a);
  step->location = &ei;
  return step;
}

StepPtr ProgramStep::Enqueue(const PE& pe, const SV& s, const PE& a) {
  StepPtr step = portEventStep(PSK_Enqueue, pe, s, a);
  step->location = s.getModelInstance()->getModel().tryGetBehaviour();
  return step;
}

StepPtr ProgramStep::Dequeue(const PE& pe, const SV& s, const PE& a) {
  return portEventStep(PSK_Dequeue, pe, s, a);
}

StepPtr ProgramStep::ThreadEnter(const PE& pe, const SV& s, const PE& a) {
  return portEventStep(PSK_ThreadEnter, pe, s, a);
}

StepPtr ProgramStep::ThreadEnter(const ozm::ModelDeclaration& m, const SV& s, const PE& a) {
  return modelStep(PSK_ThreadEnter, m, s, a);
}

StepPtr ProgramStep::ThreadExit(const PE& pe, const SV& s, const PE& a) {
  return portEventStep(PSK_ThreadExit, pe, s, a);
}

StepPtr ProgramStep::ThreadExit(const ozm::ModelDeclaration& m, const SV& s, const PE& a) {
  return modelStep(PSK_ThreadExit, m, s, a);
}

StepPtr ProgramStep::Block(const PE& pe, const SV& s, const PE& a) {
  return portEventStep(PSK_Block, pe, s, a);
}

StepPtr ProgramStep::Release(const PE& pe, const SV& s, const PE& a) {
  return portEventStep(PSK_Release, pe, s, a);
}

StepPtr ProgramStep::Initialize(const SV& s, const PE& a) {
  StepPtr step = make(PSK_Initialize, s, a);
  step->location = &s.getModelInstance()->getModel();
  return step;
}

StepPtr ProgramStep::Error(const std::string& text, const SV& s, const PE& a) {
  StepPtr step = make(PSK_Error, s, a);
  step->errorText = std::make_unique<const std::string>(text);
  return step;
}

StepPtr ProgramStep::Error(const std::string& text, const ozm::Location& place, const SV& s,
                           const PE& a) {
  StepPtr step = Error(text, s, a);
  step->location = &place;
  return step;
}
