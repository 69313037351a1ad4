// Which elements a sequence diagram shows, in which order, and what explains its error.
#include "interpreter/DiagramElements.h"

namespace {

using Elements = std::vector<DiagramElement>;
using Initializations = std::vector<const MicroStep*>;

// Each port shows one initialisation: its own recorded one, else a stand-in for its interface.
void addPortInitialize(Elements& elements, const Initializations& initializations,
                       const ozm::PortDeclaration& port) {
  // Names are compared in recorded order and the first match wins, so a port with several recorded
  // initialisations shows only the earliest.
  for (const MicroStep* step : initializations) {
    if (step->instanceName() == port.getName()) {
      elements.push_back({step, nullptr});
      return;
    }
  }
  elements.push_back({nullptr, &port});
}

void addInitializeElements(Elements& elements, const MicroTrace& utrace) {
  const Initializations initializations = utrace.initializeSteps();
  const auto* component = utrace.getMainModel().asComponentDeclaration();
  if (component == nullptr) {
    for (const MicroStep* step : initializations) elements.push_back({step, nullptr});
    return;
  }
  const auto ports = component->getPorts();
  for (const auto* port : ports) {
    if (port->getDirection() == ozm::idirProvided) {
      addPortInitialize(elements, initializations, *port);
    }
  }
  for (const MicroStep* step : initializations) {
    if (step->isMainModelStep()) {
      elements.push_back({step, nullptr});
    }
  }
  for (const auto* port : ports) {
    if (port->getDirection() == ozm::idirRequired) {
      addPortInitialize(elements, initializations, *port);
    }
  }
}

bool contains(const std::string& text, const char* word) {
  return text.find(word) != std::string::npos;
}

}  // namespace

const char* traceTypeName(TraceType tracetype) {
  switch (tracetype) {
    case TtInterface:
      return "interface";
    case TtConstrained:
      return "constrained";
    case TtUnconstrained:
      return "unconstrained";
  }
  // Reached only by a value outside the enumerators, since each of them returns above.
  return "";
}

const char* syncTypeName(SyncType type) {
  switch (type) {
    case ST_Call:
      return "call";
    case ST_Return:
      return "return";
    case ST_Notification:
      return "notification";
    default:
      return "none";
  }
}

// A port's step shows the port's own event and reply; the model's step its trace name.
StepTexts stepTexts(const MicroStep& step) {
  const bool portStep = step.isPortStep();
  StepTexts texts;
  if (step.hasPortEvent()) {
    texts.event = portStep ? step.getPortEvent().event_str() : step.to_net_string();
  }
  if (step.isReturn()) {
    texts.returned = portStep ? step.getPortReturn().value_str() : step.to_net_string();
  }
  if (step.isSynchronizationStep()) {
    // The event wins when a step has both texts. With neither, the member is still present but
    // empty, whereas `event` and `returned` are then left out.
    texts.synchronization =
        step.hasPortEvent() ? texts.event.value_or("") : texts.returned.value_or("");
  }
  return texts;
}

const char* standInRole(const ozm::PortDeclaration& port) {
  return port.getDirection() == ozm::idirProvided ? "provided" : "required";
}

Elements initializationElements(const MicroTrace& utrace) {
  Elements initializations;
  addInitializeElements(initializations, utrace);
  for (DiagramElement& element : initializations) {
    if (element.step != nullptr) element.shown = element.step->getLocation();
  }
  return initializations;
}

const ozm::Location* NextHandler::after(MicroTrace::Steps::const_iterator step) {
  // A handler already found beyond `step` is still the nearest, because the scan passed over
  // everything before it. With entries at 2 and 4 and a handler at 7, the first call scans 3 to 7
  // and the second returns at once. Asking for an earlier step afterwards could miss a handler,
  // and `step` must not be the end.
  if (m_next <= step) {
    m_next = step + 1;
    while (m_next != m_end && !m_next->isOnEvent()) ++m_next;
  }
  return m_next != m_end ? m_next->getLocation() : nullptr;
}

// The elements point into `utrace` instead of copying its steps, so the trace must outlive them.
Elements diagramElements(const MicroTrace& utrace) {
  Elements elements;
  elements.reserve(utrace.size());
  forEachDiagramElement(utrace, [&elements](const DiagramElement& e) { elements.push_back(e); });
  return elements;
}

// A statement's own place comes first: its text may hold any word, a variable's name among them.
std::optional<std::vector<const ozm::Location*>> errorLocations(const MicroStep* lastMainModelStep,
                                                                const std::string& text,
                                                                const ozm::Location* place) {
  if (place != nullptr) {
    return std::vector<const ozm::Location*>{place};
  }
  // Both cases below read the model through this step.
  if (lastMainModelStep == nullptr) {
    return std::nullopt;
  }
  if (contains(text, "is incomplete:")) {
    const auto& behaviour = lastMainModelStep->getModelInstance().getModel().getBehaviour();
    const auto locations = behaviour.toConstVec();
    return std::vector<const ozm::Location*>(locations.begin(), locations.end());
  }
  // The bare word also matches inside "non-deterministic".
  if (contains(text, "deterministic") || contains(text, "deadlock") || contains(text, "livelock")) {
    return lastMainModelStep->getState().ArmedGuards();
  }
  return std::nullopt;
}
