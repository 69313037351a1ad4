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
/// Recorded steps, oldest first, read in place: whoever makes the list keeps the steps alive.
using StepView = std::vector<const ProgramStep*>;
using PortStepViews = std::map<const ozm::PortDeclaration*, StepView>;

/// A state's recorded steps and the list that keeps them alive: read from the list's runs, with
/// no step's count of holders written.
struct RecordedSteps {
  explicit RecordedSteps(const ModelState& state) : held(state.programTrace), steps(held.steps()) {}
  ProgramTrace held;
  StepView steps;
};
using PortRecordedSteps = std::map<const ozm::PortDeclaration*, RecordedSteps>;

inline StepView viewOf(const StepList& steps) {
  StepView view;
  view.reserve(steps.size());
  for (const ProgramStepPtr& step : steps) view.push_back(step.get());
  return view;
}

/// A port without a state contributes no steps.
inline PortStepsMap portSteps(const PortStatesMap& portStates) {
  PortStepsMap steps;
  for (const auto& [port, state] : portStates) {
    steps[port] = state ? state->GetProgramTrace() : StepList();
  }
  return steps;
}
