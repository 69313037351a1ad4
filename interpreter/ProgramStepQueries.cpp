// The classification, naming and ordering of recorded steps.
#include <algorithm>
#include <cassert>
#include <iterator>
#include <stdexcept>

#include "interpreter/FreeListAllocator.h"
#include "interpreter/ProgramStep.h"
#include "objectmodel/AsIs.h"
#include "ozm/BuiltinContent.h"
#include "ozm/Classification.h"
#include "ozm/Visit.g.h"

const std::shared_ptr<const ModelInstance>& ProgramStep::getModelInstance() const {
  return getState().getModelInstance();
}

std::string ProgramStep::instanceName() const {
  return instance().getName();
}

std::string ProgramStep::instanceRole() const {
  return instance().getRoleName();
}

const std::string& ProgramStep::getErrorMsg() const {
  static const std::string none;
  return rare != nullptr && rare->errorText ? *rare->errorText : none;
}

bool ProgramStep::isPortStep() const {
  return !instance().isAnonymous();
}

// A statement step holds an event instance exactly when its statement is an action.
bool ProgramStep::isAction() const {
  return stepKind == PSK_Statement && eventInstance != nullptr;
}

bool ProgramStep::isEventCallAction() const {
  return isAction() && eventCallAction;
}

bool ProgramStep::isInternalAction() const {
  return isAction() && internalAction;
}

bool ProgramStep::isIllegal() const {
  return eventInstance != nullptr && ozm::IsIllegal(*eventInstance);
}

bool ProgramStep::isEventCallThreadEnter() const {
  return stepKind == PSK_ThreadEnter && getRecordedPortEvent().event != nullptr;
}

bool ProgramStep::isTauThreadEnter() const {
  return stepKind == PSK_ThreadEnter && getRecordedPortEvent().event == nullptr;
}

bool ProgramStep::isTauThreadExit() const {
  return stepKind == PSK_ThreadExit && getRecordedPortEvent().event == nullptr;
}

bool ProgramStep::hasPortEvent() const {
  return isAction() || stepKind == PSK_OnEvent ||
         (stepKind >= PSK_Receive && stepKind <= PSK_Release);
}

ozm::PortEvent ProgramStep::getPortEvent() const {
  ozm::PortEvent pe = getRecordedPortEvent();
  if (isPortStep()) pe.port = instance().port_instance;
  return pe;
}

namespace {

ozm::PortReturn replyWithoutValue(const ozm::EventInstance& ei) {
  ozm::PortReturn reply;
  if (ei.hasPort()) {
    reply.port = &ei.getPort().getDeclaration();
    reply.interface = &reply.port->getInterface().getDeclaration();
  } else {
    reply.interface =
        &om::AsType<ozm::InterfaceDeclaration>(ei.getEvent().getDeclaration().getParent());
  }
  return reply;
}

ozm::PortReturn replyWithValue(const ozm::EventInstance& ei, const StateVariableValue& v) {
  const ozm::EventDeclaration& event = ei.getEvent().getDeclaration();
  const ozm::TypeDeclaration* type =
      event.hasReturnType() ? event.getReturnType().tryGetDeclaration() : nullptr;
  if (type == nullptr) return ozm::PortReturn();
  ozm::PortReturn reply = replyWithoutValue(ei);
  // Whether the type's values are replies; the value is cast to the type's kind of value.
  const bool valued = ozm::visit(
      *type, ozm::Overloaded{
                 [&](const ozm::EnumTypeDeclaration&) {
                   reply.eval = &dynamic_cast<const EnumStateVariableValue&>(v).ev;
                   return true;
                 },
                 [&](const ozm::IntTypeDeclaration&) {
                   reply.ival = dynamic_cast<const IntStateVariableValue&>(v).iv;
                   return true;
                 },
                 [&](const ozm::TypeDeclaration& plain) {
                   if (!ozm::IsBool(plain)) return false;
                   reply.bval = dynamic_cast<const BoolStateVariableValue&>(v).getValue();
                   return true;
                 },
                 [](const ozm::DataTypeDeclaration&) { return false; },
             });
  if (!valued) return ozm::PortReturn();
  reply.type = type;
  return reply;
}

}  // namespace

void ProgramStep::checkReplyValue(const ozm::EventInstance& ei, const StateVariableValue& value) {
  replyWithValue(ei, value);
}

ozm::PortReturn ProgramStep::getPortReturn() const {
  ozm::PortReturn reply;
  if (isReturn())
    reply = hasValue() ? replyWithValue(*eventInstance, *getValue())
                       : replyWithoutValue(*eventInstance);
  if (isPortStep()) reply.port = instance().port_instance;
  return reply;
}

const ozm::EventInstance* ProgramStep::tryGetEventInstance() const {
  if (eventInstance != nullptr) return eventInstance;
  const ozm::BehaviourStatement* statement = getStatement();
  if (statement == nullptr) return nullptr;
  return ozm::tryGetActionEventInstance(*statement);
}

const ozm::EventDeclaration* ProgramStep::tryGetEvent() const {
  const ozm::EventInstance* ei = tryGetEventInstance();
  return ei != nullptr ? ei->getEvent().tryGetDeclaration() : getRecordedPortEvent().event;
}

const ozm::PortDeclaration* ProgramStep::tryGetPort() const {
  if (isPortStep()) return instance().port_instance;
  if (stepKind == PSK_OnEvent || stepKind == PSK_OnEventReturn || stepKind == PSK_ActionReturn) {
    return eventInstance != nullptr ? &eventInstance->getPort().getDeclaration() : nullptr;
  }
  if (isAction()) {
    const ozm::EventInstance* ei = tryGetEventInstance();
    if (ei != nullptr && ei->hasPort()) return &ei->getPort().getDeclaration();
  }
  if (stepKind >= PSK_Receive && stepKind <= PSK_Release) return getRecordedPortEvent().port;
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
  const ozm::Kind kind = st.getKind();
  // Steps name these by the base class.
  if (kind == ozm::Kind::BlockingStatement || kind == ozm::Kind::BehaviourStatement ||
      kind == ozm::Kind::NameStatement)
    return std::string(ozm::BehaviourStatement::ClassName);
  return std::string(ozm::kindName(kind));
}

}  // namespace

std::string ProgramStep::getStepKindName() const {
  if (stepKind == PSK_Statement) {
    const ozm::BehaviourStatement* statement = getStatement();
    return statement != nullptr ? statementKindName(*statement)
                                : std::string(ozm::BehaviourStatement::ClassName);
  }
  return namesOf(stepKind).kind;
}

SyncType ProgramStep::getSynchronizationType() const {
  if (isEventCallAction()) return ST_Call;
  if (stepKind == PSK_Receive || stepKind == PSK_Enqueue) return ST_Notification;
  if (stepKind == PSK_ThreadEnter)
    return getRecordedPortEvent().event != nullptr ? ST_Call : ST_None;
  if (isReturn()) return ST_Return;
  return ST_None;
}

bool ProgramStep::isSynchronizationStep() const {
  return synchronisingStep(
      stepKind, isEventCallAction() && !isInternalAction(), getRecordedPortEvent(),
      [this]() -> const ozm::PortDeclaration& { return getPortEvent().GetPort(); });
}

std::string ProgramStep::getObservableEventName() const {
  if (stepKind == PSK_Receive || stepKind == PSK_Enqueue || stepKind == PSK_ThreadEnter ||
      isAction()) {
    return getRecordedPortEvent().str();
  }
  if (isReturn()) return getPortReturn().str();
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
  if (!sameObject(getStatement(), other.getStatement())) return false;
  if (!sameObject(eventInstance, other.eventInstance)) return false;
  if (!sameObject(getExpression(), other.getExpression())) return false;
  const bool ownEvent = hasPortEvent();
  if (ownEvent != other.hasPortEvent()) return false;
  if (ownEvent && getPortEvent() != other.getPortEvent()) return false;
  return getState() <= other.getState();
}

bool ProgramStep::operator<=(const ProgramStep& other) const {
  return &other == this || isLessEqual(other);
}

namespace {

/// Room a new run makes at once: a search's copies mostly take a few steps before they branch.
constexpr std::size_t kFirstRoom = 8;
/// A full run is followed by a new one: a long list is then never copied as it grows, and its
/// runs stay blocks that the heap reuses rather than maps anew for every list.
constexpr std::size_t kMostInRun = std::size_t{1} << 12;

/// Hands `visit(steps, n)` the first n steps of each run of a list, newest run first.
template <typename Run, typename Visit>
void forEachRun(const Run* run, std::size_t count, Visit&& visit) {
  for (; run != nullptr; count = run->before, run = run->earlier.get()) {
    assert(count > run->before && count - run->before <= run->steps.size());
    visit(run->steps, count - run->before);
  }
  assert(count == 0);
}

}  // namespace

namespace {

/// A step of a list's own: from the free list of steps, with no count of holders.
template <class Variables>
ProgramStep* ownStep(const StepFacts& facts, const Variables& variables,
                     const ozm::PortEvent& activation) {
  freelist::Allocator<ProgramStep> allocator;
  ProgramStep* block = allocator.allocate(1);
  try {
    return new (block) ProgramStep(facts, variables, activation);
  } catch (...) {
    allocator.deallocate(block, 1);
    throw;
  }
}

/// Releases a step that `ownStep` made.
void releaseOwnStep(ProgramStep* step) {
  step->~ProgramStep();
  freelist::Allocator<ProgramStep>().deallocate(step, 1);
}

}  // namespace

void ProgramTrace::Run::popSlot() {
  const Slot slot = steps.back();
  steps.pop_back();
  if (!slot.own()) {
    pushed.pop_back();
    return;
  }
  releaseOwnStep(slot.step());
}

ProgramTrace::Run::Run(std::shared_ptr<Run> earlier, std::size_t before)
    : earlier(std::move(earlier)), before(before) {
  steps.reserve(kFirstRoom);
}

ProgramTrace::Run::~Run() {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (i + kStepsAhead < steps.size()) prefetchStep(steps[i + kStepsAhead].step());
    if (steps[i].own()) releaseOwnStep(steps[i].step());
  }
  // Unlink the chain run by run while this run is its only holder, so that destroying a long
  // chain does not recurse once per run.
  std::shared_ptr<Run> next = std::move(earlier);
  while (next != nullptr && next.use_count() == 1) {
    std::shared_ptr<Run> after = std::move(next->earlier);
    next = std::move(after);
  }
}

// The newest run is appended to in place when this copy reads all of it, or when no other copy
// reads it at all: steps that this copy took off again are then nobody's.
ProgramTrace::Run& ProgramTrace::openRunForNext() {
  const std::size_t inRun = run != nullptr ? count - run->before : 0;
  if (run != nullptr && inRun < kMostInRun &&
      (inRun == run->steps.size() || run.use_count() == 1)) {
    while (run->steps.size() > inRun) run->popSlot();
  } else {
    // A run begins wherever a search branches, which may be at every step: it comes from a
    // free list, as the steps do.
    run = std::allocate_shared<Run>(freelist::Allocator<Run>(), std::move(run), count);
  }
  return *run;
}

// Asked at every step, which mostly goes on from the end of its own run: that is answered
// inline, the rest apart.
inline ProgramTrace::Run& ProgramTrace::runForNext() {
  const bool inPlace =
      run != nullptr && count - run->before == run->steps.size() && run->steps.size() < kMostInRun;
  return inPlace ? *run : openRunForNext();
}

void ProgramTrace::push(ProgramStepPtr step) {
  Run& next = runForNext();
  next.pushed.push_back(std::move(step));
  next.steps.emplace_back(next.pushed.back().get(), false);
  ++count;
}

const ProgramStep& ProgramTrace::record(const StepFacts& facts, const StateVector& state,
                                        const ozm::PortEvent& activation) {
  const ProgramStep* last = newest();
  Run& next = runForNext();
  // Room first, so that a step once made always finds its slot.
  if (next.steps.size() == next.steps.capacity())
    next.steps.reserve(std::max(kFirstRoom, 2 * next.steps.size()));
  ProgramStep* step = last != nullptr && last->getState().isSameVersion(state)
                          ? ownStep(facts, *last, activation)
                          : ownStep(facts, state, activation);
  next.steps.emplace_back(step, true);
  ++count;
  return *step;
}

void ProgramTrace::pop() {
  assert(run != nullptr && count > run->before);
  if (--count == run->before) {
    std::shared_ptr<Run> earlier = run->earlier;
    run = std::move(earlier);
  }
}

// Walks the runs by their holders, which hold the list's own steps for whoever asks.
std::vector<ProgramStepPtr> ProgramTrace::ToVector() const {
  std::vector<ProgramStepPtr> steps(count);
  std::size_t end = count;
  for (std::shared_ptr<Run> at = run; at != nullptr; end = at->before, at = at->earlier) {
    std::size_t pushedBefore = 0;
    for (std::size_t i = at->before; i < end; ++i) {
      const Slot& slot = at->steps[i - at->before];
      steps[i] = slot.own() ? ProgramStepPtr(at, slot.step()) : at->pushed[pushedBefore++];
    }
  }
  return steps;
}

std::vector<const ProgramStep*> ProgramTrace::steps() const {
  std::vector<const ProgramStep*> steps(count);
  std::size_t end = count;
  forEachRun(run.get(), count, [&](const std::vector<Slot>& own, std::size_t n) {
    end -= n;
    for (std::size_t i = 0; i < n; ++i) steps[end + i] = own[i].step();
  });
  return steps;
}
