// Micro traces: construction from interpreter states, their verdict and the step views.
#include "interpreter/MicroTrace.h"

#include <cassert>
#include <utility>

#include "interpreter/ModelState.h"

namespace {

std::string programErrorOf(const ModelState& ms) {
  return ms.IsProgramError() ? ms.GetMessage() : std::string();
}

}  // namespace

MicroTrace::MicroTrace(const ModelState& ms)
    : heldTrace(ms.programTrace),
      trace(createUnconstrainedMicroTrace(ms.GetProgramTrace())),
      mainModel(ms.GetModel()),
      errorMessage(programErrorOf(ms)) {}

MicroTrace::MicroTrace(const ModelState& ms, const PortStatesMap& portStates)
    : MicroTrace(ms, portSteps(portStates)) {}

MicroTrace::MicroTrace(const ModelState& ms, PortStepsMap portSteps)
    : heldTrace(ms.programTrace),
      heldPorts(std::move(portSteps)),
      trace(zip(ms.GetProgramTrace(), ms.GetModel(), heldPorts)),
      mainModel(ms.GetModel()),
      errorMessage(programErrorOf(ms)) {
  setViolatingStep();
}

MicroTrace::MicroTrace(StepList steps, const ozm::ModelDeclaration& model,
                       const std::string& programError)
    : heldSteps(std::move(steps)),
      trace(createUnconstrainedMicroTrace(heldSteps)),
      mainModel(model),
      errorMessage(programError) {}

MicroTrace::MicroTrace(StepList steps, const ozm::ModelDeclaration& model,
                       const std::string& programError, PortStepsMap portSteps)
    : heldSteps(std::move(steps)),
      heldPorts(std::move(portSteps)),
      trace(zip(heldSteps, model, heldPorts)),
      mainModel(model),
      errorMessage(programError) {
  setViolatingStep();
}

// The blamed step is known by position until the final list exists.
void MicroTrace::setViolatingStep() {
  if (violatingIndex != kNoStep) {
    assert(violatingIndex < trace.size());
    violatingStep = &trace[violatingIndex];
  }
}

MicroTrace::Steps MicroTrace::createUnconstrainedMicroTrace(const StepList& recorded) {
  Steps steps;
  // Held through the whole diagram: no spare room.
  steps.reserve(recorded.size());
  for (const auto& step : recorded) {
    steps.emplace_back(*step);
    if (steps.back().isError()) {
      break;
    }
  }
  return steps;
}

std::string MicroStep::to_dbg_string() const {
  return "kind: " + getStepKindName() + "\ninstance: " + instanceName() +
         "\nevent: " + to_net_string() + "\nmsg: " + getErrorMsg() + "\n";
}

bool MicroTrace::isError() const {
  return isInterfaceComplianceError || !errorMessage.empty() ||
         (!trace.empty() && trace.back().isError());
}

// An error of the caller, of the deadlock rule or of the compliance check has a text of its own
// and no place.
const ozm::Location* MicroTrace::getErrorPlace() const {
  if (trace.empty() || !trace.back().isError()) {
    return nullptr;
  }
  const MicroStep& error = trace.back();
  return error.getErrorMsg() == getErrorMsg() ? error.getLocation() : nullptr;
}

const MicroStep* MicroTrace::MainModelLastStep() const {
  for (auto it = trace.rbegin(); it != trace.rend(); ++it) {
    if (it->isMainModelStep()) {
      return &*it;
    }
  }
  return nullptr;
}
