// One recorded interpreter step with a snapshot of the variables, and the persistent list of
// steps that a state shares with its copies, held in runs of steps appended one after another.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/ModelInstance.h"
#include "interpreter/StateVariableValue.h"
#include "interpreter/StateVector.h"
#include "interpreter/StepEventTable.h"
#include "interpreter/StepFacts.h"
#include "interpreter/StepSnapshot.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Utilities.h"

enum SyncType { ST_Call = 0, ST_Return = 1, ST_Notification = 2, ST_None = 3 };

class ProgramStep;
using ProgramStepPtr = std::shared_ptr<ProgramStep>;

class ProgramStep {
 public:
  ProgramStep(ProgramStepKind kind, const StateVector& state,
              const ozm::PortEvent& activationEvent);
  /// The step the facts describe, taken on `state`; a carried value is cloned.
  ProgramStep(const StepFacts& facts, const StateVector& state,
              const ozm::PortEvent& activationEvent);
  /// The same, taken on the very variables `earlier` was taken on: it shares their snapshot.
  ProgramStep(const StepFacts& facts, const ProgramStep& earlier,
              const ozm::PortEvent& activationEvent);
  ProgramStep(const ProgramStep&) = delete;
  ProgramStep& operator=(const ProgramStep&) = delete;

  // Factories: the last two arguments are the state to snapshot and the activation event.
  using SV = StateVector;
  using PE = ozm::PortEvent;
  static ProgramStepPtr Of(const StepFacts& facts, const SV& s, const PE& a);
  static ProgramStepPtr Statement(const ozm::BehaviourStatement& st, const SV& s, const PE& a);
  static ProgramStepPtr FunctionCall(const ozm::FunctionCallExpression& e, const SV& s,
                                     const PE& a);
  static ProgramStepPtr OnEvent(const ozm::EventInstance& ei, const SV& s, const PE& a);
  static ProgramStepPtr OnEventVoidReturn(const ozm::EventInstance& ei, const SV& s, const PE& a);
  static ProgramStepPtr OnEventValuedReturn(const ozm::EventInstance& ei,
                                            const StateVariableValue& v, const SV& s, const PE& a);
  static ProgramStepPtr ActionVoidReturn(const ozm::EventInstance& ei, const SV& s, const PE& a);
  static ProgramStepPtr ActionValuedReturn(const ozm::EventInstance& ei,
                                           const StateVariableValue& v, const SV& s, const PE& a);
  static ProgramStepPtr ValuedReturnAssignment(const ozm::BehaviourStatement& st,
                                               const StateVariableValue& v, const SV& s,
                                               const PE& a);
  static ProgramStepPtr Receive(const PE& pe, const SV& s, const PE& a);
  static ProgramStepPtr Receive(const ozm::EventInstance& ei, const SV& s, const PE& a);
  static ProgramStepPtr Enqueue(const PE& pe, const SV& s, const PE& a);
  static ProgramStepPtr Dequeue(const PE& pe, const SV& s, const PE& a);
  static ProgramStepPtr ThreadEnter(const PE& pe, const SV& s, const PE& a);
  static ProgramStepPtr ThreadEnter(const ozm::ModelDeclaration& m, const SV& s, const PE& a);
  static ProgramStepPtr ThreadExit(const PE& pe, const SV& s, const PE& a);
  static ProgramStepPtr ThreadExit(const ozm::ModelDeclaration& m, const SV& s, const PE& a);
  static ProgramStepPtr Block(const PE& pe, const SV& s, const PE& a);
  static ProgramStepPtr Release(const PE& pe, const SV& s, const PE& a);
  static ProgramStepPtr Initialize(const SV& s, const PE& a);
  static ProgramStepPtr Error(const std::string& text, const SV& s, const PE& a);
  /// An error raised by the statement at `place`, which the diagram's error element shows.
  static ProgramStepPtr Error(const std::string& text, const ozm::Location& place, const SV& s,
                              const PE& a);

  /// What the step is, apart from its snapshot; the value and error text stay the step's.
  StepFacts facts() const;
  ProgramStepKind getStepKind() const { return stepKind; }
  const StateVector& getState() const { return snapshot.state(); }
  const ozm::PortEvent& getActivationEvent() const { return eventNumbered(activationId); }
  const ozm::BehaviourStatement* getStatement() const {
    return subjectIs == kStatement ? static_cast<const ozm::BehaviourStatement*>(subject) : nullptr;
  }
  const ozm::FunctionCallExpression* getExpression() const {
    return subjectIs == kExpression ? static_cast<const ozm::FunctionCallExpression*>(subject)
                                    : nullptr;
  }
  bool hasValue() const { return rare != nullptr && rare->value != nullptr; }
  const StateVariableValue* getValue() const { return hasValue() ? rare->value.get() : nullptr; }
  const ozm::ModelDeclaration* getModel() const {
    return subjectIs == kModel ? static_cast<const ozm::ModelDeclaration*>(subject) : nullptr;
  }
  const ozm::Location* getLocation() const {
    if (locationIs == kSubjectPlace) return subject;
    if (locationIs == kEventInstancePlace) return eventInstance;
    return locationIs == kRarePlace ? rare->location : nullptr;
  }
  /// The port event as it was recorded: for a step of a port instance, with the interface's
  /// port rather than the component's (getPortEvent).
  const ozm::PortEvent& getRecordedPortEvent() const { return eventNumbered(portEventId); }
  /// Empty for a step of another kind than an error.
  const std::string& getErrorMsg() const;
  const std::shared_ptr<const ModelInstance>& getModelInstance() const;
  const ModelInstance& instance() const { return *stepInstance; }
  std::string instanceName() const;
  std::string instanceRole() const;
  bool isPortStep() const;
  bool isMainModelStep() const { return !isPortStep(); }

  bool isAction() const;
  bool isEventCallAction() const;
  bool isInternalAction() const;
  bool isIllegal() const;
  bool isReturn() const { return stepKind == PSK_OnEventReturn || stepKind == PSK_ActionReturn; }
  bool hasPortReturn() const { return isReturn(); }
  bool isEventCallThreadEnter() const;
  bool isTauThreadEnter() const;
  bool isTauThreadExit() const;
  bool hasPortEvent() const;
  /// For a step of a port instance the port is that instance's component port.
  ozm::PortEvent getPortEvent() const;
  ozm::PortReturn getPortReturn() const;
  /// Throws std::bad_cast when the value is not of the kind of the event's return type.
  static void checkReplyValue(const ozm::EventInstance& ei, const StateVariableValue& value);
  const ozm::EventInstance* tryGetEventInstance() const;
  const ozm::EventDeclaration* tryGetEvent() const;
  const ozm::PortDeclaration* tryGetPort() const;
  const ozm::PortDeclaration& getPort() const;
  std::string getStepKindName() const;
  SyncType getSynchronizationType() const;
  bool isSynchronizationStep() const;
  /// The step's name in a named event trace.
  std::string to_net_string() const;
  std::string getObservableEventName() const;
  /// The step order of the livelock test.
  bool isLessEqual(const ProgramStep& other) const;
  bool operator<=(const ProgramStep& other) const;

  // Set by the factories only; a step is never changed once made. A step is made several times
  // per trace entry and a long trace keeps millions, so it is packed: the kind and the classes
  // in bits, the port events as numbers of the instance's table, the one statement,
  // expression or model a kind names in one pointer, its location where it already lies, and
  // the rare parts apart.
  ProgramStepKind stepKind : 8;
  /// An action statement's classes, found once when the step is made: the livelock test and the
  /// diagram ask for them again and again.
  bool eventCallAction : 1 = false;
  bool internalAction : 1 = false;

 private:
  enum Subject { kNoSubject, kStatement, kExpression, kModel };
  /// Where the location lies: it is nearly always the subject or the event instance, and a
  /// step without subject holds it in the subject's place.
  enum Place { kNoPlace, kSubjectPlace, kEventInstancePlace, kRarePlace };
  /// What is rare among steps: a reply's value, an error's text, a location of its own.
  struct Rare {
    /// Only for a reply: the reply is derived from it and the event instance when asked for.
    std::unique_ptr<const StateVariableValue> value;
    std::optional<std::string> errorText;
    const ozm::Location* location = nullptr;
  };

  const ozm::PortEvent& eventNumbered(StepEventTable::Id id) const {
    return stepInstance->stepEvents().at(id);
  }
  static Subject subjectKindOf(const StepFacts& facts);
  /// The statement, expression or model the facts name, or else their location.
  static const ozm::Location* subjectOf(const StepFacts& facts);
  static Place placeOf(const StepFacts& facts);

  Subject subjectIs : 2 = kNoSubject;
  Place locationIs : 2 = kNoPlace;
  StepEventTable::Id activationId;
  StepEventTable::Id portEventId;

 public:
  const ozm::EventInstance* eventInstance = nullptr;

 private:
  StepSnapshot snapshot;
  /// The snapshot's instance, read here: the merge and the diagram ask for it at every step,
  /// and the snapshot lies elsewhere in memory.
  const ModelInstance* stepInstance;
  const ozm::Location* subject = nullptr;
  std::unique_ptr<const Rare> rare;

  static std::unique_ptr<const Rare> rarePartsOf(const StepFacts& facts, Place place);
  /// Everything but the snapshot and its instance, which the constructors set first.
  void describe(const StepFacts& facts, const ozm::PortEvent& activationEvent);
};

/// How many steps ahead a pass over a long list of steps asks for them.
constexpr std::size_t kStepsAhead = 16;

/// Asks for the memory of a step that a pass will read soon: the pass knows which steps come
/// next, but they lie far beyond the caches, and each would otherwise be waited for in turn.
inline void prefetchStep(const ProgramStep* step) {
  const char* const bytes = reinterpret_cast<const char*>(step);
  for (std::size_t offset = 0; offset < sizeof(ProgramStep); offset += 64)
    __builtin_prefetch(bytes + offset);
}

/// The persistent list of recorded steps: copies share every step, and appending to one copy
/// leaves the others as they were. The steps lie in runs, each appended to in place by the
/// first copy that goes on from its end, so that reading a long list waits for a run at a
/// time, not for every step: a long list lies far beyond the caches.
class ProgramTrace {
 public:
  /// Appends a step behind the newest one.
  void push(ProgramStepPtr step);
  /// Appends the step the facts describe, taken on `state`, as a step of the list's own: it
  /// has no count of holders of its own, and shares the newest step's snapshot when both were
  /// taken on the very same variables. Returns the step, which is now the newest one.
  const ProgramStep& record(const StepFacts& facts, const StateVector& state,
                            const ozm::PortEvent& activation);
  /// Takes the newest step off this copy of the list.
  void pop();
  /// Lets go of every step of this copy of the list.
  void clear() {
    run.reset();
    count = 0;
  }
  /// Null while the list is empty.
  const ProgramStep* newest() const {
    return run != nullptr ? run->steps[count - run->before - 1].step() : nullptr;
  }

  /// Oldest first; a step of the list's own is held through its run.
  std::vector<ProgramStepPtr> ToVector() const;
  /// The same, read in place: whoever asks keeps the list, and so its steps, alive.
  std::vector<const ProgramStep*> steps() const;
  std::size_t size() const { return count; }

 private:
  /// One step of a run: one made by the list itself is released with its run, one pushed from
  /// outside is held among the run's pushed steps. Plain, so that a growing run moves its
  /// slots as bytes, and one word: whether the step is the list's own lies in the pointer's
  /// lowest bit, which a step's alignment leaves free.
  class Slot {
   public:
    Slot(ProgramStep* step, bool own)
        : bits(reinterpret_cast<std::uintptr_t>(step) | static_cast<std::uintptr_t>(own)) {}
    ProgramStep* step() const { return reinterpret_cast<ProgramStep*>(bits & ~std::uintptr_t{1}); }
    bool own() const { return (bits & 1) != 0; }

   private:
    static_assert(alignof(ProgramStep) > 1, "a step's address leaves its lowest bit free");
    std::uintptr_t bits;
  };

  /// Steps recorded one after the other, behind the first `before` steps of `earlier`. A copy
  /// reads as many of them as its count leaves; those beyond belong to another copy.
  struct Run {
    Run(std::shared_ptr<Run> earlier, std::size_t before);
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    /// Long chains of runs are released run by run instead of by recursion.
    ~Run();

    /// Takes the newest slot off, releasing its step.
    void popSlot();

    std::shared_ptr<Run> earlier;
    std::size_t before;
    std::vector<Slot> steps;
    /// The holders of the pushed steps, in their order among the slots.
    std::vector<ProgramStepPtr> pushed;
  };

  /// The run that the next step goes into, with the steps beyond this copy's released.
  Run& runForNext();
  /// The same when it is not the newest run as it is, read whole by this copy, with room.
  Run& openRunForNext();

  /// The run of the newest step; null while the list is empty.
  std::shared_ptr<Run> run;
  /// The steps of this copy of the list, counted as they come and go.
  std::size_t count = 0;
};
