// One execution state of a model instance while a named event trace is consumed: its data,
// the verdicts it can reach, and the operations that step it towards the next choice point.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ranges>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/CallDecisions.h"
#include "interpreter/ChoiceCache.h"
#include "interpreter/InternedText.h"
#include "interpreter/ModelInstance.h"
#include "interpreter/Program.h"
#include "interpreter/ProgramStep.h"
#include "interpreter/SilentStretch.h"
#include "interpreter/StateVariableValue.h"
#include "interpreter/StateVector.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Utilities.h"

/// Orders blocked calls by the identity of their event instance, so that every copy of a state
/// iterates them, and picks the first blocked call of a port, in the same way.
struct EventInstanceOrder {
  bool operator()(const ozm::EventInstance* a, const ozm::EventInstance* b) const {
    return a->getOid() < b->getOid();
  }
};

/// The named event trace a search consumes, each entry by the number of its text. Every copy of
/// a state shares one immutable store, so copying a state does not copy the trace; a trial
/// extension gives the extended copy a short tail of its own behind the shared store, so that
/// trials cost their own entries alone. A trace may end before its store does, so that the
/// states of a prefix share the store of the whole trace.
class SharedTrace {
 public:
  using value_type = TextId;

  explicit SharedTrace(const std::vector<std::string>& entries)
      : SharedTrace(std::make_shared<const EventTrace>(internAll(entries))) {}
  /// A store of its own, so that the caller's trace may go before the states that read it.
  explicit SharedTrace(EventTrace entries)
      : SharedTrace(std::make_shared<const EventTrace>(std::move(entries))) {}
  /// Shares the caller's store, which nobody changes any more.
  explicit SharedTrace(std::shared_ptr<const EventTrace> entries)
      : m_entries(std::move(entries)), m_stored(m_entries->size()), m_size(m_stored) {}

  std::size_t size() const { return m_size; }
  TextId operator[](std::size_t index) const {
    return index < m_stored ? (*m_entries)[index] : (*m_tail)[index - m_stored];
  }

  /// Other states still read the old store and tail: only the tail is copied, or, behind a
  /// prefix shorter than the store, the prefix.
  void push_back(TextId entry) {
    if (m_size < m_stored) {
      m_entries = std::make_shared<const EventTrace>(
          m_entries->begin(), m_entries->begin() + static_cast<std::ptrdiff_t>(m_size));
      m_stored = m_size;
      m_tail.reset();
    }
    const std::size_t kept = m_size - m_stored;
    auto tail = std::make_shared<EventTrace>();
    tail->reserve(kept + 1);
    if (kept != 0)
      tail->assign(m_tail->begin(), m_tail->begin() + static_cast<std::ptrdiff_t>(kept));
    tail->push_back(entry);
    m_tail = std::move(tail);
    ++m_size;
  }

  /// The first `length` entries, sharing the store.
  SharedTrace prefix(std::size_t length) const {
    SharedTrace shorter(*this);
    shorter.m_size = std::min(length, m_size);
    return shorter;
  }

  /// Compares the entries' texts with those of any sequence of strings.
  template <std::ranges::input_range Entries>
  friend bool operator==(const SharedTrace& trace, const Entries& entries) {
    std::size_t index = 0;
    for (const auto& entry : entries) {
      if (index == trace.size() || !(textOf(trace[index]) == entry)) return false;
      ++index;
    }
    return index == trace.size();
  }

 private:
  std::shared_ptr<const EventTrace> m_entries;
  /// The entries after the store's, up to the size at least; null while there are none.
  std::shared_ptr<const EventTrace> m_tail;
  /// The size of the store.
  std::size_t m_stored;
  std::size_t m_size;
};

/// What a trial learns whose trace entry names no event and no reply: the reply texts that the
/// entry was compared with, and the awaited events any of whose replies would have been taken.
/// Every integer reply that is none of these, tried in its place, runs the same steps.
struct ReplyProbe {
  std::set<std::string> comparedTexts;
  std::vector<ozm::PortEvent> anyReplyOf;
};

/// The names by which the trace could go on from a state; may hold repeats.
struct EnabledEvents {
  std::vector<std::string> names;
  /// Events whose integer replies are too many to list: the search tries them together.
  std::vector<ozm::PortEvent> wideReplies;
};

/// Integer subranges up to this many values are listed one reply at a time, as all others are:
/// their trials then make the states, and so take the identities that debug dumps show, that a
/// listing of every value makes.
constexpr std::int64_t kMostListedReplies = 1024;

/// A state is stepped in place and branches into owned copies at every choice. Its data is
/// public: the search, the trace annotation and the diagram writer read it directly.
class ModelState {
 public:
  using BlockedEventSet = std::set<const ozm::EventInstance*, EventInstanceOrder>;
  /// A reply given to a blocked call and not yet returned.
  struct PendingReturn {
    const ozm::EventInstance* call = nullptr;
    /// Null for a void reply.
    std::shared_ptr<const StateVariableValue> value;
    /// The reply statement that gave it, which places an error of its return; null when none
    /// did. Unkeyed, like the recorded steps that show it.
    const ozm::Location* reply = nullptr;
  };
  using Continuations = std::vector<std::unique_ptr<ModelState>>;
  /// The step recorded last: its kind, and whether the silent stretch keeps it.
  struct NewestStep {
    ProgramStepKind kind = PSK_Initialize;
    bool silent = false;
  };

  // ---- Data (ModelState.cpp) ----

  /// Process-wide identity counter; never reset, not between searches either. Wraps around
  /// past its largest value.
  static std::int32_t next_oid;
  /// The identity: taken anew by every copy, so neither copied nor part of the key; GetIdStr
  /// shows it at the head of the dump.
  std::int32_t oid;
  /// The state this one was copied from; a root state carries its own identity.
  std::int32_t parent_oid;

  // Every other member, once, with its role; the copy, FutureKey and Print read this list, and
  // the build fails on a member declared outside it. Roles:
  //   copy: `copied` (a copy takes it; an owned value is cloned), `fresh` (a copy starts over);
  //   key:  `keyed` (part of FutureKey), `unkeyed` (the comment says why it cannot matter);
  //   dump: `dumped` (a line of Print, in list order), `summarised` (shown at the head of the
  //         dump), `undumped`.
  // Comments stay inside /* */: a line comment would swallow the line continuation.
  // clang-format off
#define OZM_MODEL_STATE_MEMBERS(M)                                                              \
  M(std::shared_ptr<const ModelInstance>, instance, , copied, keyed, summarised)                \
  /* The recorded steps, where the instance keeps them all; copies share them. Unkeyed: the     \
     silent stretch holds what the livelock test reads of them. */                              \
  M(ProgramTrace, programTrace, , copied, unkeyed, undumped)                                    \
  /* The newest recorded steps since the last synchronisation; null while there are none. */   \
  M(std::shared_ptr<SilentStretch>, silentStretch, , copied, keyed, undumped)                   \
  /* Unkeyed: the silent stretch holds what the livelock test reads of it. */                   \
  M(NewestStep, newestStep, , copied, unkeyed, undumped)                                        \
  M(StateVector, variables, , copied, keyed, dumped)                                            \
  M(bool, isActive, = false, copied, keyed, dumped)                                             \
  /* The current activation came through a behaviour-level internal port. */                    \
  M(bool, isAutoActive, = false, copied, keyed, dumped)                                         \
  M(ozm::PortEvent, activationEvent, , copied, keyed, dumped)                                   \
  M(const ozm::EventInstance*, currentCallContext, = nullptr, copied, keyed, dumped)            \
  /* The action whose return the state awaits. */                                               \
  M(const ozm::EventInstance*, activeActionEvent, = nullptr, copied, keyed, dumped)             \
  /* The only provided port on which out-events are allowed in the current call context. */    \
  M(const ozm::PortDeclaration*, claimedProvidedPort, = nullptr, copied, keyed, undumped)       \
  /* The current activation entered a blocking statement that keeps its caller blocked. */      \
  M(bool, isBlocking, = false, copied, keyed, undumped)                                         \
  M(BlockedEventSet, blockedEvents, , copied, keyed, undumped)                                  \
  /* Replies given to blocked calls and not yet returned, oldest first; null for a void         \
     reply. */                                                                                  \
  M(std::vector<PendingReturn>, pendingReturns, , copied, keyed, undumped)                      \
  M(std::unique_ptr<StateVariableValue>, currentCallReply, , copied, keyed, undumped)           \
  M(Program, programCounter, , copied, keyed, undumped)                                         \
  /* What a choice found ahead of its step; the cache's copy takes only what a child may     \
     inherit. Unkeyed: it follows from the variables and the statement on top. */               \
  M(ChoiceCache, choiceCache, , copied, unkeyed, undumped)                                      \
  /* Unkeyed: each decision follows from the variables and the statement it was made on. */    \
  M(CallDecisions, callDecisions, , copied, unkeyed, undumped)                                  \
  M(bool, isDeadEnd, = false, copied, keyed, undumped)                                          \
  M(bool, isTauLoop, = false, copied, keyed, undumped)                                          \
  /* Always set together with isDeadEnd. */                                                     \
  M(bool, isProgramError, = false, copied, keyed, summarised)                                   \
  M(std::string, message, , copied, keyed, summarised)                                          \
  /* Keyed by their number: a state is keyed before it branches. */                             \
  M(Continuations, continuations, , fresh, keyed, undumped)                                     \
  /* Keyed by its length; the entries are the search's own. */                                 \
  M(SharedTrace, namedEventTrace, , copied, keyed, undumped)                                    \
  M(std::size_t, namedEventTraceIndex, = 0, copied, keyed, undumped)                            \
  /* Internal ports on which a request awaits its acknowledgement, oldest first. */             \
  M(std::vector<const ozm::PortDeclaration*>, armedInternalPorts, , copied, keyed, undumped)    \
  /* Set throughout a probing trial, whose copies share it; null otherwise. Unkeyed: a trial     \
     searches alone and never merges with states outside it. */                                 \
  M(ReplyProbe*, replyProbe, = nullptr, copied, unkeyed, undumped)
  // clang-format on

#define OZM_DECLARE_MEMBER(type, name, init, copy, key, dump) type name init;
  OZM_MODEL_STATE_MEMBERS(OZM_DECLARE_MEMBER)
#undef OZM_DECLARE_MEMBER

  // ---- Construction, verdicts, recording and queries (ModelState.cpp) ----

  /// The root state of a search.
  ModelState(std::shared_ptr<const ModelInstance> instance,
             const std::vector<std::string>& namedEventTrace);
  ModelState(std::shared_ptr<const ModelInstance> instance, SharedTrace namedEventTrace);
  /// The plain copy: shares the instance, the recorded steps and the pending reply values.
  ModelState(const ModelState& other);
  /// A copy that starts a thread with the given activation.
  ModelState(const ModelState& other, ozm::PortEvent activation_event);
  /// A copy that takes one alternative of a choice between statements.
  ModelState(const ModelState& other, const ozm::BehaviourStatement& st);
  /// A copy whose trace is extended by one entry, for trial extensions.
  ModelState(const ModelState& other, const std::string& traceExtension);
  ModelState& operator=(const ModelState&) = delete;
  ~ModelState();

  /// Passes over the identities that copies left out would have taken, so that every state
  /// made later carries the identity it would carry had they been made.
  static void skipIdentities(std::size_t count);
  /// Goes on as the only child of a choice, under the identity that child would have taken.
  void takeChildIdentity();

  bool IsIdle() const {
    return !isActive;
  }
  bool IsQueued() const {
    return IsIdle() && variables.isQueued();
  }
  bool IsArmed() const {
    return IsIdle() && !variables.isQueued() && !armedInternalPorts.empty();
  }
  bool IsAwaitingActionReturn() const {
    return isActive && activeActionEvent != nullptr;
  }
  bool IsActing() const {
    return isActive && activeActionEvent == nullptr;
  }
  bool IsAutoActive() const {
    return isAutoActive;
  }
  bool IsProgramError() const {
    return isProgramError;
  }
  const std::string& GetMessage() const {
    return message;
  }
  const ozm::ModelDeclaration& GetModel() const {
    return instance->getModel();
  }
  /// The recorded steps, oldest first.
  auto GetProgramTrace() const {
    return programTrace.ToVector();
  }

  void deadend(const std::string& msg);
  /// `place` is the statement that raised the error, when a known statement did.
  void programError(const std::string& msg, const ozm::Location* place = nullptr);
  void tauLoop();
  void illegal(const ozm::Location* place = nullptr);
  bool IsIllegal() const;
  /// Turns the dead end that got furthest into the program error that explains it.
  void PromoteToError();
  /// Records a step taken on the current variables; an error right after an error replaces it.
  void trace(const StepFacts& step);
  /// `place` is the statement whose out-event claims the port.
  void claimProvidedPort(const ozm::PortDeclaration* pd, const ozm::Location* place = nullptr);
  void releaseProvidedPort();

  void namedEventConsumed();
  bool isEventTraceEmpty() const;
  bool isEventTraceConsumed() const;
  /// The trace entry to be consumed next; only called while one is left.
  TextId traceHead() const;

  const ozm::PortDeclaration* GetActionPort() const;
  const ozm::PortDeclaration* GetActivationPort() const;
  const ozm::PortDeclaration* GetQueuePort() const;
  /// The ports on which an idle state can take input next.
  ozm::ConstPortDeclarationVec GetOpenPorts() const;
  /// Moves the children out; the state's own list is left empty.
  Continuations GetContinuations();
  std::string GetIdStr() const;
  /// Everything that can influence what the state does next and how it ends: two states with
  /// the same key reach the same verdicts, whatever steps brought them there. The recorded
  /// steps count only as far as the livelock test reads them.
  std::string FutureKey() const;
  /// The debug dump.
  std::string Print() const;

  // ---- Blocking, release and pending replies (ModelStateBlocking.cpp) ----

  /// Blocks the handled call and ends the current thread.
  void block(const ozm::EventInstance& e);
  void release(const ozm::PortDeclaration& port);
  /// `reply` is the statement that replies.
  void setReply(const ozm::PortDeclaration& port, const ozm::Location* reply = nullptr);
  void setReply(const ozm::PortDeclaration& port, const ozm::Expression& val,
                const ozm::Location* reply = nullptr);
  /// Blocked calls, then calls with a pending return, in queue order.
  std::vector<const ozm::EventInstance*> getBlockedEvents_() const;
  const ozm::EventInstance& getBlockedEvent_(const ozm::PortDeclaration& port) const;
  std::vector<ozm::PortEvent> getBlockedEvents() const;
  bool isBlocked(const ozm::PortDeclaration& port) const;
  ozm::PortEvent getBlockedEvent(const ozm::PortDeclaration& port) const;

  // ---- Statement stepping (ModelStateStepping.cpp) ----

  /// Steps until the state has children or stops.
  void runToNextBranchPoint() {
    runToNextBranchPoint([](const ModelState&) {});
  }
  /// The same; `betweenSteps` sees the state before each step, and once more where it stops.
  template <class BetweenSteps>
  void runToNextBranchPoint(BetweenSteps&& betweenSteps) {
    while (continuations.empty()) {
      betweenSteps(*this);
      if (isProgramExecutionStopped()) break;
      singleStep();
      CheckLivelock();
    }
  }
  void singleStep();
  void stepInto(const ozm::BehaviourStatement& statement);
  void stepIntoImperativeCompound(const ozm::CompoundStatement& compound);
  void stepIntoDeclarativeCompound(const ozm::CompoundStatement& compound);
  void stepIntoFunctionExpression(const ozm::FunctionCallExpression& call);
  void returnFromCurrentScope();
  bool isPassable(const ozm::Guard& guard) const;
  void singleStepGuardedStatement(const ozm::GuardedStatement& statement);
  void singleStepCompoundStatement(const ozm::CompoundStatement& statement);
  void singleStepFunctionCallStatement(const ozm::FunctionCallStatement& statement);
  void singleStepReturnStatement(const ozm::ReturnStatement& statement);
  void singleStepVariableDeclarationStatement(const ozm::VariableDeclarationStatement& statement);
  void singleStepAssignmentStatement(const ozm::AssignmentStatement& statement);
  void singleStepIfStatement(const ozm::IfStatement& statement);
  void singleStepBlockingStatement(const ozm::BlockingStatement& statement);

 private:
  /// The alternatives a declarative compound takes now, in the order the choice takes them.
  std::vector<const ozm::BehaviourStatement*> alternativesOf(
      const ozm::CompoundStatement& compound);
  void takeAlternative(const ozm::BehaviourStatement& alternative);
  void branchInto(const ozm::CompoundStatement& compound,
                  const std::vector<const ozm::BehaviourStatement*>& alternatives);

 public:
  // ---- Events, actions and replies against the trace (ModelStateEvents.cpp) ----

  void singleStepOnEventStatement(const ozm::OnEventStatement& st);
  void singleStepActionStatement(const ozm::ActionStatement& st);
  void executeSynchronousActionCall(const ozm::ActionStatement& st);
  void executeSynchronousActionReturn(const ozm::ActionStatement& st);
  void executeActionExpressionCall(const ozm::ActionExpression& ae);
  void executeActionExpressionReturn(const ozm::ActionExpression& ae);
  void singleStepReplyStatement(const ozm::ReplyStatement& st);
  void setReply();
  void setReply(const ozm::Expression& expression);
  /// The end of a thread: the main program scope has run empty.
  void returnToInitialStatement();
  /// Returns the oldest pending reply of a blocked call.
  void singleStepBlockedThreadExit();

 private:
  void recordStatement(const ozm::BehaviourStatement& st);
  void declareGlobalVariables();
  void assignReturnValue(const ozm::BehaviourStatement& caller, const StateVariableValue& value);
  void queueCalledPortInput(const ozm::PortDeclaration& port, TextId head);
  std::string implicitlyIllegalName() const;
  bool replyFits(const ozm::ReplyStatement& st, const ozm::PortEvent& target);
  void endThread();

  // ======== Activation and queues (ModelStateActivation.cpp); stop rule, livelock and
  // ======== enabled events (ModelStateStop.cpp) ========
 public:
  /// Starts a thread with the given activation event.
  void singleStepActivate(ozm::PortEvent activation_event);
  void traceActivate(const ozm::PortEvent& pe);
  void traceThreadExit(const ozm::PortEvent& pe);
  void singleStepInterfaceProgramActivation();
  void singleStepComponentProgramActivation();

  bool isNextProgramStepObservable() const;
  bool isProgramExecutionStopped() const;
  bool IsSolution() const;
  bool IsPartialSolution() const;
  /// Gives the hidden-loop verdict when the recorded steps end in a silent repetition.
  void CheckLivelock();
  bool endsInHiddenLoop() const;
  EnabledEvents EnabledEventNames() const;

 private:
  // Private helpers of activation and the stop rule.
  /// An interface's thread that only hands over the delayed out-event `next`.
  void deliverDelayedEvent(TextId next);
  void activateQueuedComponent();
  void activatePlainComponent();
  void activateArmedComponent();
  /// Queues a notification that the trace shows next, consuming it.
  void enqueueTraceHead(TextId next, const ozm::PortEvent& pe);
  /// Queues the acknowledgement of the oldest armed internal port.
  void acknowledgeArmedPort();
  /// Takes the call next in the trace without the silent alternative, when that is sure to
  /// die behind it; false when it is not.
  bool takeCallAlone(const ozm::PortEvent& call);
  /// Decides it anew on the choice on top, and remembers the decision.
  const CallDecision& decideCall(const ozm::CompoundStatement& compound,
                                 const ozm::PortEvent& call);
  const ozm::CompoundStatement* choiceOnTop() const;
  void handOnChoice();
};
