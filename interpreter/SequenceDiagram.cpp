// The sequence-diagram writer: which steps appear, in which order, with which members, how an
// error is rendered, and the passes that fill in and number the source selections.
#include "interpreter/SequenceDiagram.h"

#include <iostream>

namespace {

const char* traceTypeName(TraceType tracetype) {
  switch (tracetype) {
    case TtInterface:
      return "interface";
    case TtConstrained:
      return "constrained";
    case TtUnconstrained:
      return "unconstrained";
  }
  return "";
}

JsonValue traceTypeElement(TraceType tracetype) {
  JsonValue element;
  element["kind"] = "TraceType";
  element["type"] = traceTypeName(tracetype);
  return element;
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

bool isInitialize(const MicroStep& step) {
  return step.getStepKindName() == "Initialize";
}

// Each port shows one initialisation: its own recorded one, else a stand-in for its interface.
void appendPortInitialize(JsonValue& result, const MicroTrace& utrace,
                          const ozm::PortDeclaration& port) {
  for (const auto& step : utrace) {
    if (isInitialize(step) && step.instanceName() == port.getName()) {
      result.append(Step(step));
      return;
    }
  }
  result.append(Step(port));
}

void appendInitializeElements(JsonValue& result, const MicroTrace& utrace) {
  const auto* component = utrace.getMainModel().asComponentDeclaration();
  if (component == nullptr) {
    for (const auto& step : utrace) {
      if (isInitialize(step)) {
        result.append(Step(step));
      }
    }
    return;
  }
  const auto ports = component->getPorts();
  for (const auto* port : ports) {
    if (port->getDirection() == ozm::idirProvided) {
      appendPortInitialize(result, utrace, *port);
    }
  }
  for (const auto& step : utrace) {
    if (isInitialize(step) && step.isMainModelStep()) {
      result.append(Step(step));
    }
  }
  for (const auto* port : ports) {
    if (port->getDirection() == ozm::idirRequired) {
      appendPortInitialize(result, utrace, *port);
    }
  }
}

bool contains(const std::string& text, const char* word) {
  return text.find(word) != std::string::npos;
}

JsonValue errorElement(const MicroTrace& utrace) {
  const std::string text = utrace.getErrorMsg();
  const MicroStep* last = utrace.MainModelLastStep();
  if (last != nullptr && contains(text, "is incomplete:")) {
    const auto& behaviour = last->getModelInstance().getModel().getBehaviour();
    auto locations = behaviour.toConstVec();
    return state_error(text, std::vector<const ozm::Location*>(locations.begin(), locations.end()));
  }
  if (last != nullptr && (contains(text, "deterministic") || contains(text, "deadlock") ||
                          contains(text, "livelock"))) {
    return state_error(text, last->getState().ArmedGuards());
  }
  JsonValue element;
  element["kind"] = "Error";
  element["message"] = text;
  return element;
}

}  // namespace

JsonValue Step(const MicroStep& step) {
  JsonValue element;
  const std::string kind = step.getStepKindName();
  const bool portStep = step.isPortStep();
  element["kind"] = kind;
  element["instance"] = step.instanceName();
  if (kind == "Initialize") {
    element["role"] = step.instanceRole();
  }
  if (step.hasLocation()) {
    element["selection"] = selections({step.getLocation()});
  }
  std::string eventText, returnText;
  if (step.hasPortEvent()) {
    eventText = portStep ? step.getPortEvent().event_str() : step.to_net_string();
    element["event"] = eventText;
  }
  if (step.isReturn()) {
    returnText = portStep ? step.getPortReturn().value_str() : step.to_net_string();
    element["return"] = returnText;
  }
  if (step.isSynchronizationStep()) {
    element["synchronization"] = step.hasPortEvent() ? eventText : returnText;
    element["synctype"] = syncTypeName(step.getSynchronizationType());
  }
  element["state"] = State(step.getState());
  return element;
}

JsonValue Step(const ozm::PortDeclaration& port) {
  JsonValue element;
  element["kind"] = "Initialize";
  element["instance"] = port.getName();
  element["role"] = port.getDirection() == ozm::idirProvided ? "provided" : "required";
  element["selection"] = selections({&port.getInterface().getDeclaration()});
  element["state"] = JsonValue(JVT_Array);
  return element;
}

JsonValue State(const StateVector& state) {
  JsonValue result(JVT_Array);
  for (const auto& [name, value] : state.ToVarValPairVec()) {
    JsonValue pair;
    pair["variable"] = name;
    pair["value"] = value;
    result.append(pair);
  }
  return result;
}

JsonValue selections(std::vector<const ozm::Location*> locations) {
  JsonValue result(JVT_Array);
  for (const auto* location : locations) {
    JsonValue entry;
    entry["file"] = location->getFile().getName();
    entry["line"] = location->getBeginLine();
    entry["column"] = location->getBeginColumn();
    entry["end"]["line"] = location->getEndLine();
    entry["end"]["column"] = location->getEndColumn();
    result.append(entry);
  }
  return result;
}

JsonValue state_error(const std::string& message, std::vector<const ozm::Location*> locations) {
  JsonValue element;
  element["kind"] = "Error";
  element["message"] = message;
  element["selection"] = selections(std::move(locations));
  return element;
}

namespace {

// Walks back from the end, so that each thread entry and dequeue meets the nearest handler after
// it.
void copyHandlerMember(JsonValue& diagram, const char* member) {
  // Kinds compare in their written form, quotes included.
  const std::string kindOnEvent = JsonValue("OnEvent").str();
  const std::string kindThreadEnter = JsonValue("ThreadEnter").str();
  const std::string kindDequeue = JsonValue("Dequeue").str();
  JsonValue saved;
  for (auto it = diagram.rbegin(); it != diagram.rend(); ++it) {
    JsonValue& element = *it;
    const std::string kind = element["kind"].str();
    if (kind == kindOnEvent) {
      saved = element[member];
    } else if (kind == kindThreadEnter || kind == kindDequeue) {
      element[member] = saved;
    }
  }
}

}  // namespace

void amend_selections(JsonValue& diagram) {
  copyHandlerMember(diagram, "selection");
}

void amend_locations(JsonValue& diagram) {
  copyHandlerMember(diagram, "location");
}

void amend_selection_index(JsonValue& diagram) {
  long index = 0;
  for (auto& element : diagram) {
    JsonValue& selection = element["selection"];
    selection[0];
    for (auto& entry : selection) {
      entry["index"] = index;
    }
    ++index;
  }
}

JsonValue buildDiagram(const MicroTrace& utrace, TraceType tracetype) {
  JsonValue result(JVT_Array);
  result.append(traceTypeElement(tracetype));
  appendInitializeElements(result, utrace);
  for (const auto& step : utrace) {
    const std::string kind = step.getStepKindName();
    if (kind != "Initialize" && kind != "Error") {
      result.append(Step(step));
    }
  }
  amend_selections(result);
  if (utrace.isError()) {
    result.append(errorElement(utrace));
  }
  amend_selection_index(result);
  return result;
}

void printTrace(const MicroTrace& utrace, TraceType tracetype, std::ostream& out) {
  out << buildDiagram(utrace, tracetype) << std::endl;
}

void printTrace(const MicroTrace& utrace, TraceType tracetype) {
  printTrace(utrace, tracetype, std::cout);
}
