// Construction of recorded steps by kind, and the questions the search, the livelock test and
// the diagram ask of them.
#include "interpreter/ProgramStep.h"

#include <stdexcept>

#include "interpreter/FreeListAllocator.h"
#include "interpreter/OzmSemantics.h"
#include "objectmodel/AsIs.h"
#include "ozm/BuiltinContent.h"
#include "ozm/Classification.h"

// A long trace keeps millions of steps, so each is packed into six words.
static_assert(sizeof(ProgramStep) <= 48, "a recorded step takes at most six words");

namespace {

using StepPtr = ProgramStepPtr;

// Steps are made and released several times per trace entry.
StepPtr make(const StepFacts& facts, const StateVector& s, const ozm::PortEvent& a) {
  // allocate_shared places the step and its holder counts in a single block, taken from the free
  // list.
  return std::allocate_shared<ProgramStep>(freelist::Allocator<ProgramStep>(), facts, s, a);
}

// The state must carry an instance, as the pointer is dereferenced without a test.
const ModelInstance& instanceOf(const StateVector& s) {
  return *s.getModelInstance();
}

}  // namespace

// Kind alone: the step records a default port event and has no subject, value or error text.
ProgramStep::ProgramStep(ProgramStepKind kind, const StateVector& state,
                         const ozm::PortEvent& activationEvent)
    : ProgramStep(StepFacts::OfPortEvent(kind, ozm::PortEvent()), state, activationEvent) {}

// Takes a fresh snapshot of the state, where the next constructor reuses the one of an earlier
// step.
ProgramStep::ProgramStep(const StepFacts& facts, const StateVector& state,
                         const ozm::PortEvent& activationEvent)
    : ProgramStep(facts, StepSnapshot(state), activationEvent) {}

ProgramStep::ProgramStep(const StepFacts& facts, const ProgramStep& earlier,
                         const ozm::PortEvent& activationEvent)
    : ProgramStep(facts, earlier.snapshot, activationEvent) {}

namespace {

// A step has one subject pointer and one tag for its type, so a second subject could not be
// stored; throwing keeps it from being lost silently.
[[noreturn]] void refuseSecondSubject() {
  throw std::logic_error("A step names one statement, expression or model");
}

}  // namespace

// The facts name at most one of a statement, an expression and a model, whatever their kind.
ProgramStep::Subject ProgramStep::subjectKindOf(const StepFacts& facts) {
  // Each later test sees what the earlier ones chose: facts with a statement and a model set
  // kStatement here, skip the expression, and throw at the model.
  Subject kind = facts.statement != nullptr ? kStatement : kNoSubject;
  if (facts.expression != nullptr) {
    if (kind != kNoSubject) refuseSecondSubject();
    kind = kExpression;
  }
  if (facts.model != nullptr) {
    if (kind != kNoSubject) refuseSecondSubject();
    kind = kModel;
  }
  return kind;
}

const ozm::Location* ProgramStep::subjectOf(const StepFacts& facts) {
  if (facts.statement != nullptr) return facts.statement;
  if (facts.expression != nullptr) return facts.expression;
  if (facts.model != nullptr) return facts.model;
  // Without a statement, expression or model the location takes the free pointer. The tag stays
  // kNoSubject, so getStatement, getExpression and getModel still answer null and only getLocation
  // reads it.
  return facts.location;
}

ProgramStep::Place ProgramStep::placeOf(const StepFacts& facts) {
  if (facts.location == nullptr) return kNoPlace;
  // This also catches every location of a step without subject, because subjectOf then returns the
  // location itself. So kRarePlace needs a subject: statement S with location L, where L is
  // neither S nor the event instance, goes to the rare parts, while L alone does not.
  if (facts.location == subjectOf(facts)) return kSubjectPlace;
  if (facts.location == facts.eventInstance) return kEventInstancePlace;
  return kRarePlace;
}

// The other constructors all end here. A second subject throws out of the initialiser list, before
// any event is numbered.
ProgramStep::ProgramStep(const StepFacts& facts, const StepSnapshot& snapshot,
                         const ozm::PortEvent& activationEvent)
    : stepKind(facts.kind),
      eventCallAction(facts.eventCallAction),
      internalAction(facts.internalAction),
      subjectIs(subjectKindOf(facts)),
      locationIs(placeOf(facts)),
      eventInstance(facts.eventInstance),
      snapshot(snapshot),
      stepInstance(snapshot.state().getModelInstance().get()),
      subject(subjectOf(facts)) {
  // The ids have meaning only in this instance's table, and eventNumbered reads them back through
  // the same stepInstance.
  StepEventTable& events = stepInstance->stepEvents();
  activationId = events.idOf(activationEvent);
  portEventId = events.idOf(facts.portEvent);
  // Most kinds of step stop here with a null rare pointer and no second allocation, which is why
  // hasValue and facts test that pointer first.
  if (facts.value == nullptr && facts.errorText == nullptr && locationIs != kRarePlace) return;
  auto parts = std::make_unique<Rare>();
  // Value and error text are copied, so the caller's may go once the step is made. Statements,
  // expressions, models, event instances and locations are kept by address and must outlive the
  // step.
  if (facts.value != nullptr) parts->value = facts.value->clone();
  if (facts.errorText != nullptr) parts->errorText = *facts.errorText;
  if (locationIs == kRarePlace) parts->location = facts.location;
  rare = std::move(parts);
}

// Rebuilds facts from which an equal step can be made. The value and error text point into this
// step's rare parts, so the facts may not be used after the step is released.
StepFacts ProgramStep::facts() const {
  StepFacts facts;
  facts.kind = stepKind;
  facts.eventCallAction = eventCallAction;
  facts.internalAction = internalAction;
  facts.statement = getStatement();
  facts.eventInstance = eventInstance;
  facts.expression = getExpression();
  // The event as recorded, not getPortEvent, which puts in the component's port; a step made from
  // these facts then gets the same event.
  facts.portEvent = getRecordedPortEvent();
  facts.model = getModel();
  facts.location = getLocation();
  facts.value = getValue();
  // Rare parts may exist for a value or a location alone, so the optional has to be tested as well
  // as the pointer.
  facts.errorText = rare != nullptr && rare->errorText ? &*rare->errorText : nullptr;
  return facts;
}

StepPtr ProgramStep::Of(const StepFacts& facts, const SV& s, const PE& a) {
  return make(facts, s, a);
}

StepPtr ProgramStep::Statement(const ozm::BehaviourStatement& st, const SV& s, const PE& a) {
  // The facts come from the state's instance instead of being built here from the statement.
  return make(instanceOf(s).stepOf(st), s, a);
}

StepPtr ProgramStep::FunctionCall(const ozm::FunctionCallExpression& e, const SV& s, const PE& a) {
  return make(StepFacts::FunctionCall(e), s, a);
}

StepPtr ProgramStep::OnEvent(const ozm::EventInstance& ei, const SV& s, const PE& a) {
  return make(StepFacts::OnEvent(instanceOf(s), ei), s, a);
}

StepPtr ProgramStep::OnEventVoidReturn(const ozm::EventInstance& ei, const SV& s, const PE& a) {
  // A null value marks the void reply, so hasValue is false for this step although its kind is
  // that of a valued one.
  return make(StepFacts::OnEventReturn(ei, nullptr), s, a);
}

StepPtr ProgramStep::OnEventValuedReturn(const ozm::EventInstance& ei, const StateVariableValue& v,
                                         const SV& s, const PE& a) {
  // The address is only needed during the call, since the constructor clones the value; a
  // temporary will do.
  return make(StepFacts::OnEventReturn(ei, &v), s, a);
}

StepPtr ProgramStep::ActionVoidReturn(const ozm::EventInstance& ei, const SV& s, const PE& a) {
  return make(StepFacts::ActionReturn(ei, nullptr), s, a);
}

StepPtr ProgramStep::ActionValuedReturn(const ozm::EventInstance& ei, const StateVariableValue& v,
                                        const SV& s, const PE& a) {
  return make(StepFacts::ActionReturn(ei, &v), s, a);
}

StepPtr ProgramStep::ValuedReturnAssignment(const ozm::BehaviourStatement& st,
                                            const StateVariableValue& v, const SV& s, const PE& a) {
  return make(StepFacts::ValuedReturnAssignment(st, v), s, a);
}

StepPtr ProgramStep::Receive(const PE& pe, const SV& s, const PE& a) {
  return make(StepFacts::Receive(pe), s, a);
}

StepPtr ProgramStep::Receive(const ozm::EventInstance& ei, const SV& s, const PE& a) {
  return make(StepFacts::Receive(ei), s, a);
}

StepPtr ProgramStep::Enqueue(const PE& pe, const SV& s, const PE& a) {
  // Enqueue needs the instance to build its facts, whereas Dequeue takes the port event as it is
  // given.
  return make(StepFacts::Enqueue(instanceOf(s), pe), s, a);
}

StepPtr ProgramStep::Dequeue(const PE& pe, const SV& s, const PE& a) {
  return make(StepFacts::OfPortEvent(PSK_Dequeue, pe), s, a);
}

StepPtr ProgramStep::ThreadEnter(const PE& pe, const SV& s, const PE& a) {
  return make(StepFacts::OfPortEvent(PSK_ThreadEnter, pe), s, a);
}

StepPtr ProgramStep::ThreadEnter(const ozm::ModelDeclaration& m, const SV& s, const PE& a) {
  // Same kind as the port event overload, so the kind alone does not tell the two apart.
  return make(StepFacts::OfModel(PSK_ThreadEnter, m), s, a);
}

StepPtr ProgramStep::ThreadExit(const PE& pe, const SV& s, const PE& a) {
  return make(StepFacts::OfPortEvent(PSK_ThreadExit, pe), s, a);
}

StepPtr ProgramStep::ThreadExit(const ozm::ModelDeclaration& m, const SV& s, const PE& a) {
  // As with ThreadEnter, both overloads record one kind and differ only in the facts they carry.
  return make(StepFacts::OfModel(PSK_ThreadExit, m), s, a);
}

StepPtr ProgramStep::Block(const PE& pe, const SV& s, const PE& a) {
  return make(StepFacts::OfPortEvent(PSK_Block, pe), s, a);
}

StepPtr ProgramStep::Release(const PE& pe, const SV& s, const PE& a) {
  return make(StepFacts::OfPortEvent(PSK_Release, pe), s, a);
}

StepPtr ProgramStep::Initialize(const SV& s, const PE& a) {
  return make(StepFacts::Initialize(instanceOf(s)), s, a);
}

StepPtr ProgramStep::Error(const std::string& text, const SV& s, const PE& a) {
  // No place is given here; the text is copied into the step, so the string may be a temporary.
  return make(StepFacts::Error(text), s, a);
}

StepPtr ProgramStep::Error(const std::string& text, const ozm::Location& place, const SV& s,
                           const PE& a) {
  // The place is passed by address and never copied, so unlike the text it must live as long as
  // the step.
  return make(StepFacts::Error(text, &place), s, a);
}
