// The first matching interpreter state of each port's interface, as lanechart collects them,
// and the same runs reduced to their recorded steps.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "interpreter/ModelState.h"
#include "interpreter/ProgramStep.h"
#include "ozm/AllClasses.g.h"

using PortStatesMap = std::map<const ozm::PortDeclaration*, std::unique_ptr<ModelState>>;
/// Recorded steps, oldest first.
using StepList = std::vector<ProgramStepPtr>;
using PortStepsMap = std::map<const ozm::PortDeclaration*, StepList>;

/// A port without a state contributes no steps.
inline PortStepsMap portSteps(const PortStatesMap& portStates) {
  PortStepsMap steps;
  for (const auto& [port, state] : portStates) {
    steps[port] = state ? state->GetProgramTrace() : StepList();
  }
  return steps;
}
