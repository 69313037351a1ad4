// Micro traces: construction from interpreter states, their verdict and the step views.
#include "interpreter/MicroTrace.h"

#include <cassert>
#include <utility>

#include "interpreter/ModelState.h"

namespace {

// An empty text stands for "no program error", which is how isError() reads errorMessage.
std::string programErrorOf(const ModelState& ms) {
  return ms.IsProgramError() ? ms.GetMessage() : std::string();
}

PortStepViews viewsOf(const PortStepsMap& portSteps) {
  PortStepViews views;
  for (const auto& [port, steps] : portSteps) views.emplace(port, viewOf(steps));
  return views;
}

PortStepViews viewsOf(PortRecordedSteps&& portSteps) {
  PortStepViews views;
  for (auto& [port, recorded] : portSteps) views.emplace(port, std::move(recorded.steps));
  return views;
}

// Copies each entry's `held` and leaves the map intact, because the same map is handed to
// viewsOf() afterwards, which moves the step views out.
std::vector<ProgramTrace> tracesOf(const PortRecordedSteps& portSteps) {
  std::vector<ProgramTrace> traces;
  traces.reserve(portSteps.size());
  for (const auto& entry : portSteps) traces.push_back(entry.second.held);
  return traces;
}

}  // namespace

// Members are initialised in the order the header declares them. heldTrace has to exist before
// trace is built from it, and initializeAt has to be constructed by then because unconstrained()
// appends to it.
MicroTrace::MicroTrace(const ModelState& ms)
    : heldTrace(ms.programTrace),
      trace(unconstrained(heldTrace.steps())),
      mainModel(ms.GetModel()),
      errorMessage(programErrorOf(ms)) {}

MicroTrace::MicroTrace(const ModelState& ms, const PortStatesMap& portStates)
    : MicroTrace(ms, portSteps(portStates)) {}

MicroTrace::MicroTrace(const ModelState& ms, PortStepsMap portSteps)
    : heldTrace(ms.programTrace),
      heldPorts(std::move(portSteps)),
      trace(zip(heldTrace.steps(), ms.GetModel(), viewsOf(heldPorts))),
      mainModel(ms.GetModel()),
      errorMessage(programErrorOf(ms)) {
  setViolatingStep();
}

// The ports' lists are kept by their newest steps, the views handed to the merge.
MicroTrace::MicroTrace(const ModelState& ms, PortRecordedSteps portSteps)
    : heldTrace(ms.programTrace),
      heldPortTraces(tracesOf(portSteps)),
      trace(zip(heldTrace.steps(), ms.GetModel(), viewsOf(std::move(portSteps)))),
      mainModel(ms.GetModel()),
      errorMessage(programErrorOf(ms)) {
  setViolatingStep();
}

// The view is taken from the member heldSteps, since the parameter has already been moved from.
// The model is kept by reference, so it must outlive this object.
MicroTrace::MicroTrace(StepList steps, const ozm::ModelDeclaration& model,
                       const std::string& programError)
    : heldSteps(std::move(steps)),
      trace(unconstrained(viewOf(heldSteps))),
      mainModel(model),
      errorMessage(programError) {}

MicroTrace::MicroTrace(StepList steps, const ozm::ModelDeclaration& model,
                       const std::string& programError, PortStepsMap portSteps)
    : heldSteps(std::move(steps)),
      heldPorts(std::move(portSteps)),
      trace(zip(viewOf(heldSteps), model, viewsOf(heldPorts))),
      mainModel(model),
      errorMessage(programError) {
  setViolatingStep();
}

// The blamed step is known by position until the final list exists.
void MicroTrace::setViolatingStep() {
  if (violatingIndex != kNoStep) {
    assert(violatingIndex < trace.size());
    // The address stays good for the object's lifetime: trace is const and the class cannot be
    // copied, so its elements never move.
    violatingStep = &trace[violatingIndex];
  }
}

MicroTrace::Steps MicroTrace::unconstrained(const StepView& recorded) {
  Steps steps;
  // Held through the whole diagram: no spare room.
  steps.reserve(recorded.size());
  for (std::size_t i = 0; i < recorded.size(); ++i) {
    // Written as a sum because sizes are unsigned: subtracting kStepsAhead from the size would
    // wrap for a shorter list.
    if (i + kStepsAhead < recorded.size()) prefetchStep(recorded[i + kStepsAhead]);
    const ProgramStep* step = recorded[i];
    // Noted before the append, so the size is the index this step is about to get: with two steps
    // in the list, it records 2.
    if (step->getStepKind() == PSK_Initialize) initializeAt.push_back(steps.size());
    steps.emplace_back(*step);
    // The error step itself is kept as the last element, where isError() and getErrorPlace() look
    // for it.
    if (steps.back().isError()) {
      break;
    }
  }
  return steps;
}

std::vector<const MicroStep*> MicroTrace::initializeSteps() const {
  std::vector<const MicroStep*> steps;
  steps.reserve(initializeAt.size());
  for (const std::size_t at : initializeAt) steps.push_back(&trace[at]);
  return steps;
}

MicroTrace::Steps MicroTrace::cutAfter(Steps steps, std::size_t last) {
  // `last` must be a valid index. With five steps and last = 2, indices 3 and 4 are erased; noted
  // positions above 2 must go too, or initializeSteps() would index past the end.
  steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(last) + 1, steps.end());
  while (!initializeAt.empty() && initializeAt.back() > last) initializeAt.pop_back();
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
  // Searched from the back because port steps can follow the model's newest step. The result
  // points into trace, so a caller that outlives this object must copy the step.
  for (auto it = trace.rbegin(); it != trace.rend(); ++it) {
    if (it->isMainModelStep()) {
      return &*it;
    }
  }
  return nullptr;
}
