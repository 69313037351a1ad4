// Stand-in for the activation operations of the model state while their own file is missing:
// only what the state's tests reach, the rest refuses.
#include <stdexcept>

#include "interpreter/ModelState.h"
#include "ozm/Classification.h"

// Starts a thread on an idle state and records thread entry and exit in the program trace; the
// interface and component activations only throw. The activation fields are set before
// traceActivate runs, because the recorded step takes activationEvent too. An already active state
// throws before anything changes.
void ModelState::singleStepActivate(ozm::PortEvent activation_event) {
  if (isActive) throw std::logic_error("Activation not possible when not idle");
  isActive = true;
  isAutoActive = activation_event.port != nullptr && activation_event.port->asInternalDeclaration() != nullptr;
  activationEvent = activation_event;
  traceActivate(activationEvent);
}

// A port or an event that is not built in is recorded as itself; with neither, the step names the
// model instead.
void ModelState::traceActivate(const ozm::PortEvent& pe) {
  if (pe.port != nullptr || (pe.event != nullptr && !ozm::IsBuiltin(*pe.event)))
    trace(ProgramStep::ThreadEnter(pe, variables, activationEvent));
  else
    trace(ProgramStep::ThreadEnter(GetModel(), variables, activationEvent));
}

void ModelState::traceThreadExit(const ozm::PortEvent& pe) {
  if (pe.port != nullptr || (pe.event != nullptr && !ozm::IsBuiltin(*pe.event)))
    trace(ProgramStep::ThreadExit(pe, variables, activationEvent));
  else
    trace(ProgramStep::ThreadExit(GetModel(), variables, activationEvent));
}

void ModelState::singleStepInterfaceProgramActivation() {
  throw std::logic_error("interface activation is not part of this test build");
}

void ModelState::singleStepComponentProgramActivation() {
  throw std::logic_error("component activation is not part of this test build");
}
