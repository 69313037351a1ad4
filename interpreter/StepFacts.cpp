// The facts of each kind of step, and the classes of steps that the livelock test reads.
#include "interpreter/StepFacts.h"

#include "interpreter/ModelInstance.h"
#include "interpreter/ProgramStep.h"

namespace {

// Fields not set by the caller keep their defaults, so a null pointer or false flag tells readers
// that this kind of step carries no such fact.
StepFacts ofKind(ProgramStepKind kind) {
  StepFacts facts;
  facts.kind = kind;
  return facts;
}

// Both pointers refer to the caller's object, which must outlive the facts; the event instance
// doubles as the place of the step.
StepFacts eventStep(ProgramStepKind kind, const ozm::EventInstance& ei) {
  StepFacts facts = ofKind(kind);
  facts.eventInstance = &ei;
  facts.location = &ei;
  return facts;
}

StepFacts returnStep(ProgramStepKind kind, const ozm::EventInstance& ei,
                     const StateVariableValue* v) {
  StepFacts facts = eventStep(kind, ei);
  // A void reply skips the kind check and leaves `value` null, so hasValue() is false.
  if (v == nullptr) return facts;
  ProgramStep::checkReplyValue(ei, *v);
  facts.value = v;
  return facts;
}

}  // namespace

StepFacts StepFacts::Statement(const ozm::BehaviourStatement& st, const ActionFacts& action,
                               const ozm::PortEvent* pe) {
  StepFacts facts = ofKind(PSK_Statement);
  facts.statement = &st;
  facts.location = &st;
  facts.eventInstance = action.event;
  // `pe` is read only under this test because it is null for a statement that is no action. Such a
  // statement keeps both flags false, so synchronises() never counts it as a call to the outside.
  if (action.event != nullptr) {
    facts.portEvent = *pe;
    facts.eventCallAction = action.eventCall;
    facts.internalAction = action.internal;
  }
  return facts;
}

StepFacts StepFacts::FunctionCall(const ozm::FunctionCallExpression& e) {
  StepFacts facts = ofKind(PSK_FunctionCall);
  facts.expression = &e;
  facts.location = &e;
  return facts;
}

StepFacts StepFacts::OnEvent(const ModelInstance& instance, const ozm::EventInstance& ei) {
  StepFacts facts = eventStep(PSK_OnEvent, ei);
  facts.portEvent = instance.portEventOf(ei);
  return facts;
}

StepFacts StepFacts::OnEventReturn(const ozm::EventInstance& ei, const StateVariableValue* v) {
  return returnStep(PSK_OnEventReturn, ei, v);
}

StepFacts StepFacts::ActionReturn(const ozm::EventInstance& ei, const StateVariableValue* v) {
  return returnStep(PSK_ActionReturn, ei, v);
}

StepFacts StepFacts::ValuedReturnAssignment(const ozm::BehaviourStatement& st,
                                            const StateVariableValue& v) {
  StepFacts facts = ofKind(PSK_ReturnAssignment);
  facts.statement = &st;
  facts.location = &st;
  facts.value = &v;
  return facts;
}

// Sets no location: Receive from an event instance and Enqueue add theirs afterwards, other
// callers get null.
StepFacts StepFacts::OfPortEvent(ProgramStepKind kind, const PE& pe) {
  StepFacts facts = ofKind(kind);
  facts.portEvent = pe;
  return facts;
}

StepFacts StepFacts::Receive(const PE& pe) {
  return OfPortEvent(PSK_Receive, pe);
}

StepFacts StepFacts::Receive(const ozm::EventInstance& ei) {
  StepFacts facts = OfPortEvent(PSK_Receive, ozm::PortEvent(ei));
  facts.location = &ei;
  return facts;
}

StepFacts StepFacts::Enqueue(const ModelInstance& instance, const PE& pe) {
  StepFacts facts = OfPortEvent(PSK_Enqueue, pe);
  facts.location = instance.getModel().tryGetBehaviour();
  return facts;
}

StepFacts StepFacts::OfModel(ProgramStepKind kind, const ozm::ModelDeclaration& m) {
  StepFacts facts = ofKind(kind);
  facts.model = &m;
  return facts;
}

StepFacts StepFacts::Initialize(const ModelInstance& instance) {
  StepFacts facts = ofKind(PSK_Initialize);
  // The model goes into `location` while `model` stays null, the reverse of OfModel.
  facts.location = &instance.getModel();
  return facts;
}

StepFacts StepFacts::Error(const std::string& text, const ozm::Location* place) {
  StepFacts facts = ofKind(PSK_Error);
  // Keeps the address, not the text: a temporary string passed here would dangle once the caller's
  // full expression ends.
  facts.errorText = &text;
  facts.location = place;
  return facts;
}

ozm::PortEvent StepFacts::shownPortEvent(const ModelInstance& instance) const {
  ozm::PortEvent pe = portEvent;
  // Only the copy gets the instance's port. The stored `portEvent` keeps its own, which
  // endsSilence() reads for a dequeue, whereas synchronises() judges an enqueue by the port
  // returned here.
  if (!instance.isAnonymous()) pe.port = instance.port_instance;
  return pe;
}
