// Interpreter states of the interfaces, components and ports of a parsed, name-bound model,
// for the tests of the model state and its stepping.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "interpreter/ModelInstance.h"
#include "interpreter/ModelState.h"
#include "tests/interpreter/InterpreterFixture.h"

namespace statetest {

using interptest::Kinds;
using interptest::Trace;

class StateFixture : public interptest::InterpreterFixture {
 protected:
  const ozm::ModelDeclaration& modelNamed(const std::string& name) const {
    return named<ozm::ModelDeclaration>(name);
  }

  std::unique_ptr<ModelState> rootOfPort(const std::string& port, const Trace& trace = {}) const {
    return std::make_unique<ModelState>(portInstance(port), trace);
  }

  /// The kinds recorded after the first `from` steps.
  static Kinds kindsAfter(const ModelState& state, std::size_t from) {
    Kinds all = kinds(state);
    return Kinds(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end());
  }
  static std::string shownAt(const ModelState& state, std::size_t step) {
    return shown(state.GetProgramTrace().at(step)->getState());
  }
  /// A thread of the state started by hand, as the activation would start it.
  static void activate(ModelState& state, const ozm::PortEvent& activation) {
    state.isActive = true;
    state.activationEvent = activation;
  }
  static void steps(ModelState& state, int n) {
    for (int i = 0; i < n && !state.isDeadEnd && state.continuations.empty(); ++i)
      state.singleStep();
  }
};

}  // namespace statetest
