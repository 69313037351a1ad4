// Stand-in for the stop rule of the model state while its own file is missing: a state runs
// until it is a dead end or has consumed its trace while idle.
#include <stdexcept>

#include "interpreter/ModelState.h"

bool ModelState::isNextProgramStepObservable() const {
  throw std::logic_error("observability is not part of this test build");
}

bool ModelState::isProgramExecutionStopped() const {
  return isDeadEnd || (isEventTraceEmpty() && IsIdle() && !variables.isQueued());
}

bool ModelState::IsSolution() const {
  return isProgramExecutionStopped() && continuations.empty() && !isDeadEnd;
}

bool ModelState::IsPartialSolution() const { return !IsSolution() && !isDeadEnd; }

void ModelState::CheckLivelock() {}

std::vector<std::string> ModelState::EnabledEventNames() const {
  throw std::logic_error("enabled events are not part of this test build");
}
