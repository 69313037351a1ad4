// Parsed models for the tests of activation, the stop rule and the search: names bound as the
// interpreter expects, the modelling-event triggers included.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "interpreter/ModelState.h"
#include "parser/Parser.h"
#include "tests/interpreter/InterpreterFixture.h"

namespace searchtest {

using interptest::Trace;

class SearchFixture : public interptest::InterpreterFixture {
 protected:
  /// Loads the text and also binds the triggers "optional" and "inevitable" to the events that
  /// each interface holds for them.
  void loadModel(const std::string& text) {
    load(text);
    for (const ozm::EventInstance* trigger : all<ozm::EventInstance>()) {
      const ozm::EventReference& event = trigger->getEvent();
      if (event.hasDeclaration() || !language::ParserBase::isBuiltin(event.getName())) continue;
      const auto& owner = om::AsType<ozm::InterfaceDeclaration>(
          *trigger->tryGetParentOfType(ozm::InterfaceDeclaration::ClassName));
      ozm::EventReference bound(event);
      bound.setDeclaration(modellingEvent(owner, event.getName()).getOid());
      model.update(bound);
    }
  }
  const ozm::EventDeclaration& modellingEvent(const ozm::InterfaceDeclaration& owner,
                                              const std::string& name) {
    for (const ozm::EventDeclaration* event : owner.getEvents()) {
      if (event->getName() == name) return *event;
    }
    ozm::EventDeclaration event(
        om::AsType<ozm::EventDeclaration>(model.createRecursive(ozm::EventDeclaration::ClassName)));
    event.setDirection(ozm::edirIn);
    event.setName(name);
    model.update(event);
    ozm::InterfaceDeclaration changed(owner);
    changed.addToEvents(event.getOid());
    model.update(changed);
    return om::AsType<ozm::EventDeclaration>(model.find(event.getOid()));
  }
};

}  // namespace searchtest
