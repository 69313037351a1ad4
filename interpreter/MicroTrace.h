// The steps a sequence diagram shows: one state's recorded steps, or a component's steps merged
// with its ports' steps in the order they happen, checked for interface compliance.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "interpreter/PortStates.h"
#include "interpreter/ProgramStep.h"

/// A read-only view on one recorded step; whoever makes it keeps the step alive, as a micro
/// trace does for the steps it shows. The view is the step's address alone: a long run's micro
/// trace holds millions of them while the steps are alive too, and every pass over them reads
/// the steps themselves anyway.
class MicroStep {
 public:
  explicit MicroStep(const ProgramStep& s) : step(&s) {}

  ProgramStepKind getStepKind() const { return step->getStepKind(); }
  std::string getStepKindName() const { return step->getStepKindName(); }
  bool hasLocation() const { return step->getLocation() != nullptr; }
  const ozm::Location* getLocation() const { return step->getLocation(); }
  const StateVector& getState() const { return step->getState(); }
  // Read from the step itself, inline: the merge asks them at every step.
  bool isMainModelStep() const { return !isPortStep(); }
  bool isPortStep() const { return !step->instance().isAnonymous(); }
  const ozm::PortDeclaration* tryGetPort() const { return step->tryGetPort(); }
  const ModelInstance& getModelInstance() const { return step->instance(); }
  std::string instanceName() const { return step->instanceName(); }
  std::string instanceRole() const { return step->instanceRole(); }
  bool isIllegal() const { return step->isIllegal(); }
  bool isOnEvent() const { return getStepKind() == PSK_OnEvent; }
  bool isOnEventReturn() const { return getStepKind() == PSK_OnEventReturn; }
  bool isReturn() const {
    return getStepKind() == PSK_OnEventReturn || getStepKind() == PSK_ActionReturn;
  }
  bool isAction() const { return step->isAction(); }
  bool isEventCallAction() const { return step->isEventCallAction(); }
  bool isReceive() const { return getStepKind() == PSK_Receive; }
  bool isEnqueue() const { return getStepKind() == PSK_Enqueue; }
  bool isDequeue() const { return getStepKind() == PSK_Dequeue; }
  bool isThreadEnter() const { return getStepKind() == PSK_ThreadEnter; }
  bool isThreadExit() const { return getStepKind() == PSK_ThreadExit; }
  bool isTauThreadExit() const { return step->isTauThreadExit(); }
  bool isSynchronizationStep() const { return step->isSynchronizationStep(); }
  SyncType getSynchronizationType() const { return step->getSynchronizationType(); }
  bool isError() const { return getStepKind() == PSK_Error; }
  std::string getErrorMsg() const { return step->getErrorMsg(); }
  bool hasPortEvent() const { return step->hasPortEvent(); }
  ozm::PortEvent getPortEvent() const { return step->getPortEvent(); }
  bool hasPortReturn() const { return step->hasPortReturn(); }
  ozm::PortReturn getPortReturn() const { return step->getPortReturn(); }
  std::string to_net_string() const { return step->to_net_string(); }
  /// Kind, instance, trace name and message, one line each; a debugging aid.
  std::string to_dbg_string() const;

  const ProgramStep* step;
};

class MicroTracePairing;

class MicroTrace {
 public:
  using Steps = std::vector<MicroStep>;

  /// One state's steps up to its first error; never checked.
  explicit MicroTrace(const ModelState& ms);
  /// The component's steps zipped with every port's steps, then checked for compliance.
  MicroTrace(const ModelState& ms, const PortStatesMap& portStates);
  /// The same, with each port's recorded steps, which the merge takes over.
  MicroTrace(const ModelState& ms, PortStepsMap portSteps);
  MicroTrace(const ModelState& ms, PortRecordedSteps portSteps);
  /// The two forms over recorded steps: the model they stem from and its program error text.
  MicroTrace(StepList steps, const ozm::ModelDeclaration& model, const std::string& programError);
  MicroTrace(StepList steps, const ozm::ModelDeclaration& model, const std::string& programError,
             PortStepsMap portSteps);
  MicroTrace(const MicroTrace&) = delete;
  MicroTrace& operator=(const MicroTrace&) = delete;

  Steps::const_iterator begin() const { return trace.begin(); }
  Steps::const_iterator end() const { return trace.end(); }
  std::size_t size() const { return trace.size(); }
  const ozm::ModelDeclaration& getMainModel() const { return mainModel; }
  bool isError() const;
  void error(const std::string& msg) { errorMessage = msg; }
  /// The newest step of the component (or interface) itself; null when there is none.
  const MicroStep* MainModelLastStep() const;
  bool isInterfaceProtocolViolated() const { return isInterfaceComplianceError; }
  const ozm::PortDeclaration* getViolatedPort() const { return violatedPort; }
  const MicroStep* getViolatingStep() const { return violatingStep; }
  /// The initialisation steps among the steps, in trace order: noted while the list is built,
  /// so that a diagram, which shows them first, need not walk the whole list for them.
  std::vector<const MicroStep*> initializeSteps() const;

  std::string getErrorMsg() const;
  /// The statement that raised the error: the place of the last step when that step is the
  /// error whose text `getErrorMsg` gives; null when no known statement raised it.
  const ozm::Location* getErrorPlace() const;
  std::string getProtocolViolationErrorMsg() const;

  /// Steps that the component and a port's interface must both take, next to each other.
  static bool is_match_required(const MicroStep& step);
  static bool is_step_match(const MicroStep& a, const MicroStep& b);

 private:
  static constexpr std::size_t kNoStep = static_cast<std::size_t>(-1);

  Steps unconstrained(const StepView& steps);
  Steps zip(const StepView& steps, const ozm::ModelDeclaration& model,
            const PortStepViews& portSteps);
  /// The verdict of the pairing taken while merging: blames and cuts at the first mismatch, or
  /// at a step left without its counterpart.
  Steps compliant(Steps trace, const MicroTracePairing& pairing);
  Steps blame(Steps trace, std::size_t a, std::size_t b);
  /// Keeps the steps up to and with `last`, and the initialisations among them.
  Steps cutAfter(Steps trace, std::size_t last);
  void setViolatingStep();

  /// What keeps the steps shown alive, before the list that shows them: a state's recorded
  /// steps, held by the newest, or the model's steps as given, and the ports' steps, as given
  /// or held by their newest.
  ProgramTrace heldTrace;
  StepList heldSteps;
  PortStepsMap heldPorts;
  std::vector<ProgramTrace> heldPortTraces;

  bool isInterfaceComplianceError = false;
  const ozm::PortDeclaration* violatedPort = nullptr;
  const MicroStep* violatingStep = nullptr;
  /// Position of the blamed step while the list is still being built.
  std::size_t violatingIndex = kNoStep;
  /// Positions of the initialisation steps, found while the list is built.
  std::vector<std::size_t> initializeAt;
  const Steps trace;
  const ozm::ModelDeclaration& mainModel;
  std::string errorMessage;
};
