// The sequence diagram as a tree: the whole diagram, the named operations that form one part of
// it, and the passes that fill in and number the source selections of a tree.
#include "interpreter/SequenceDiagram.h"

#include "interpreter/DiagramShape.h"
#include "interpreter/JsonTreeSink.h"

namespace {

/// The tree of what `form` gives the shape of a sink.
template <typename Form>
JsonValue formTree(Form form) {
  JsonTreeSink sink;
  DiagramShape shape(sink);
  form(shape);
  return sink.take();
}

}  // namespace

JsonValue Step(const MicroStep& step) {
  return formTree([&](auto& shape) { shape.step(step, step.getLocation(), std::nullopt); });
}

JsonValue Step(const ozm::PortDeclaration& port) {
  return formTree([&](auto& shape) { shape.port(port, std::nullopt); });
}

JsonValue State(const StateVector& state) {
  return formTree([&](auto& shape) { shape.state(state); });
}

JsonValue selections(std::vector<const ozm::Location*> locations) {
  return formTree([&](auto& shape) { shape.selectionList(locations, std::nullopt); });
}

JsonValue state_error(const std::string& message, std::vector<const ozm::Location*> locations) {
  return formTree([&](auto& shape) { shape.error(message, locations, std::nullopt); });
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
  JsonTreeSink sink;
  DiagramShape shape(sink);
  const long last = shape.elements(utrace, tracetype);
  if (utrace.isError()) {
    shape.errorElement(utrace.getErrorMsg(), utrace.MainModelLastStep(), utrace.getErrorPlace(),
                       last + 1);
  }
  sink.closeArray();
  return sink.take();
}
