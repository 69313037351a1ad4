// The sequence-diagram writer: which steps appear, in which order, with which members, how an
// error is rendered, and the passes that fill in and number the source selections.
#include "interpreter/SequenceDiagram.h"

#include <utility>

namespace {

JsonValue traceTypeElement(TraceType tracetype) {
  JsonValue element;
  element["kind"] = "TraceType";
  element["type"] = traceTypeName(tracetype);
  return element;
}

JsonValue errorElement(const MicroTrace& utrace) {
  std::string text = utrace.getErrorMsg();
  if (auto locations = errorLocations(utrace.MainModelLastStep(), text)) {
    return state_error(text, std::move(*locations));
  }
  JsonValue element;
  element["kind"] = "Error";
  element["message"] = std::move(text);
  return element;
}

}  // namespace

JsonValue Step(const MicroStep& step) {
  JsonValue element;
  const std::string kind = step.getStepKindName();
  element["kind"] = kind;
  element["instance"] = step.instanceName();
  if (kind == "Initialize") {
    element["role"] = step.instanceRole();
  }
  if (step.hasLocation()) {
    element["selection"] = selections({step.getLocation()});
  }
  StepTexts texts = stepTexts(step);
  if (texts.event) {
    element["event"] = std::move(*texts.event);
  }
  if (texts.returned) {
    element["return"] = std::move(*texts.returned);
  }
  if (texts.synchronization) {
    element["synchronization"] = std::move(*texts.synchronization);
    element["synctype"] = syncTypeName(step.getSynchronizationType());
  }
  element["state"] = State(step.getState());
  return element;
}

JsonValue Step(const ozm::PortDeclaration& port) {
  JsonValue element;
  element["kind"] = "Initialize";
  element["instance"] = port.getName();
  element["role"] = standInRole(port);
  element["selection"] = selections({&port.getInterface().getDeclaration()});
  element["state"] = JsonValue(JVT_Array);
  return element;
}

JsonValue State(const StateVector& state) {
  JsonValue result(JVT_Array);
  auto pairs = state.ToVarValPairVec();
  result.reserve(pairs.size());
  for (auto& [name, value] : pairs) {
    JsonValue pair;
    pair["variable"] = std::move(name);
    pair["value"] = std::move(value);
    result.append(std::move(pair));
  }
  return result;
}

JsonValue selections(std::vector<const ozm::Location*> locations) {
  JsonValue result(JVT_Array);
  result.reserve(locations.size());
  for (const auto* location : locations) {
    JsonValue entry;
    entry["file"] = location->getFile().getName();
    entry["line"] = location->getBeginLine();
    entry["column"] = location->getBeginColumn();
    entry["end"]["line"] = location->getEndLine();
    entry["end"]["column"] = location->getEndColumn();
    result.append(std::move(entry));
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
  const auto elements = diagramElements(utrace);
  JsonValue result(JVT_Array);
  result.reserve(elements.size() + 2);
  result.append(traceTypeElement(tracetype));
  for (const DiagramElement& element : elements) {
    result.append(element.step != nullptr ? Step(*element.step) : Step(*element.port));
  }
  amend_selections(result);
  if (utrace.isError()) {
    result.append(errorElement(utrace));
  }
  amend_selection_index(result);
  return result;
}
