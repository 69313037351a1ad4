// Parses a model text and makes interpreter states of its interfaces, components and ports,
// for the tests of the model state and its stepping.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "interpreter/ModelInstance.h"
#include "interpreter/ModelState.h"
#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/BuiltinContent.h"
#include "ozm/Factory.g.h"
#include "parser/Parser.h"

namespace statetest {

using Trace = std::vector<std::string>;

class StateFixture : public ::testing::Test {
 protected:
  StateFixture() { model.createRecursive(ozm::Root::ClassName); }

  void parse(const std::string& text) {
    std::istringstream in(text);
    const bool parsed = parser.parseStream(in, "m.ozm", {}, true, true, true);
    std::ostringstream errors;
    parser.printErrors(errors);
    ASSERT_TRUE(parsed) << errors.str();
  }

  /// A model declared at the top of the parsed text.
  const ozm::ModelDeclaration& modelNamed(const std::string& name) const {
    for (const ozm::ModelDeclaration* declaration : ozm::GetDefaultNamespace(model)->getModels())
      if (declaration->getName() == name) return *declaration;
    throw std::runtime_error("test model not found: " + name);
  }
  const ozm::PortDeclaration& portNamed(const std::string& component, const std::string& port) const {
    for (const ozm::PortDeclaration* declaration :
         modelNamed(component).asComponentDeclaration()->getPorts())
      if (declaration->getName() == port) return *declaration;
    throw std::runtime_error("test port not found: " + port);
  }
  const ozm::EventDeclaration& eventNamed(const std::string& interface, const std::string& event) const {
    for (const ozm::EventDeclaration* declaration :
         modelNamed(interface).asInterfaceDeclaration()->getEvents())
      if (declaration->getName() == event) return *declaration;
    throw std::runtime_error("test event not found: " + event);
  }

  std::unique_ptr<ModelState> rootOf(const std::string& name, const Trace& trace = {}) const {
    return std::make_unique<ModelState>(std::make_shared<const ModelInstance>(modelNamed(name)), trace);
  }
  std::unique_ptr<ModelState> rootOfPort(const std::string& component, const std::string& port,
                                         const Trace& trace = {}) const {
    return std::make_unique<ModelState>(
        std::make_shared<const ModelInstance>(portNamed(component, port)), trace);
  }

  static std::vector<ProgramStepKind> kinds(const ModelState& state) {
    std::vector<ProgramStepKind> result;
    for (const auto& step : state.GetProgramTrace()) result.push_back(step->getStepKind());
    return result;
  }
  /// The variables as the diagram shows them, "name=value" joined by blanks.
  static std::string shown(const StateVector& variables) {
    std::string text;
    for (const auto& [name, value] : variables.ToVarValPairVec())
      text += (text.empty() ? "" : " ") + name + "=" + value;
    return text;
  }

  ozm::Factory factory;
  om::ObjectModel model{factory};
  language::Parser parser{model};
};

}  // namespace statetest
