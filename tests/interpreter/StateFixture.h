// Interpreter states of the interfaces, components and ports of a parsed, name-bound model,
// for the tests of the model state and its stepping.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "interpreter/ModelInstance.h"
#include "interpreter/ModelState.h"
#include "ozm/BuiltinContent.h"
#include "parser/Parser.h"
#include "tests/interpreter/InterpreterFixture.h"

namespace statetest {

using Trace = std::vector<std::string>;
using Kinds = std::vector<ProgramStepKind>;

class StateFixture : public interptest::InterpreterFixture {
 protected:
  /// Parses the text with the front end's own name resolution; an error fails the test.
  /// Without `check` only names are resolved, so that a test can step statements that the
  /// well-formedness rules would refuse in that place.
  void loadResolved(const std::string& text, bool check = true) {
    language::Parser parser(model);
    std::istringstream in(text);
    const bool parsed = parser.parseStream(in, "a.ozm", {}, true, check, true);
    std::ostringstream errors;
    parser.printErrors(errors);
    ASSERT_TRUE(parsed) << errors.str();
  }

  const ozm::ModelDeclaration& modelNamed(const std::string& name) const {
    return named<ozm::ModelDeclaration>(name);
  }
  const ozm::PortDeclaration& portNamed(const std::string& port) const {
    return named<ozm::PortDeclaration>(port);
  }
  const ozm::EventDeclaration& eventNamed(const std::string& event) const {
    return named<ozm::EventDeclaration>(event);
  }

  std::unique_ptr<ModelState> rootOf(const std::string& name, const Trace& trace = {}) const {
    return std::make_unique<ModelState>(instanceOf(name), trace);
  }
  std::unique_ptr<ModelState> rootOfPort(const std::string& port, const Trace& trace = {}) const {
    return std::make_unique<ModelState>(std::make_shared<const ModelInstance>(portNamed(port)), trace);
  }

  static Kinds kinds(const ModelState& state) {
    Kinds result;
    for (const auto& step : state.GetProgramTrace()) result.push_back(step->getStepKind());
    return result;
  }
  /// The kinds recorded after the first `from` steps.
  static Kinds kindsAfter(const ModelState& state, std::size_t from) {
    Kinds all = kinds(state);
    return Kinds(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end());
  }
  /// The variables as the diagram shows them, "name=value" joined by blanks.
  static std::string shown(const StateVector& variables) {
    std::string text;
    for (const auto& [name, value] : variables.ToVarValPairVec())
      text += (text.empty() ? "" : " ") + name + "=" + value;
    return text;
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
    for (int i = 0; i < n && !state.isDeadEnd && state.continuations.empty(); ++i) state.singleStep();
  }
};

}  // namespace statetest
