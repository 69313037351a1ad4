// The sequence diagram written straight as text, element by element, with the bytes the diagram
// tree's writer gives: a tree of a long run costs many times the text in memory and time.
#include <cassert>
#include <charconv>
#include <iostream>
#include <string_view>

#include "interpreter/JsonEscape.h"
#include "interpreter/SequenceDiagram.h"

namespace {

void appendInteger(std::string& out, long value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

/// The written name of the file that the last location named: nearly every location of a
/// diagram is in the same file, and finding a location's file costs more than writing it.
class FileNames {
 public:
  void append(std::string& out, const ozm::Location& location) {
    const OID file = location.getFileOid();
    // A location without a file throws here, every time.
    if (!known || file != lastFile) {
      lastText.clear();
      appendJsonString(lastText, location.getFile().getName());
      lastFile = file;
      known = true;
    }
    out += lastText;
  }

 private:
  bool known = false;
  OID lastFile = 0;
  std::string lastText;
};

void appendSelectionEntry(std::string& out, FileNames& files, const ozm::Location& location,
                          long index) {
  out += "{\"file\":";
  files.append(out, location);
  out += ",\n\"line\":";
  appendInteger(out, location.getBeginLine());
  out += ",\n\"column\":";
  appendInteger(out, location.getBeginColumn());
  out += ",\n\"end\":{\"line\":";
  appendInteger(out, location.getEndLine());
  out += ",\n\"column\":";
  appendInteger(out, location.getEndColumn());
  out += "},\n\"index\":";
  appendInteger(out, index);
  out += '}';
}

/// The entry of a selection without a location: only the element's position.
void appendIndexEntry(std::string& out, long index) {
  out += "{\"index\":";
  appendInteger(out, index);
  out += '}';
}

/// The "selection" member: one entry per location, each numbered with the element's position;
/// without locations, one entry holding only that number.
void appendSelection(std::string& out, FileNames& files,
                     const std::vector<const ozm::Location*>& locations, long index) {
  out += "\"selection\":[";
  if (locations.empty()) {
    appendIndexEntry(out, index);
  }
  for (std::size_t i = 0; i < locations.size(); ++i) {
    if (i != 0) {
      out += ",\n";
    }
    appendSelectionEntry(out, files, *locations[i], index);
  }
  out += ']';
}

void appendSelection(std::string& out, FileNames& files, const ozm::Location* location,
                     long index) {
  out += "\"selection\":[";
  if (location != nullptr) {
    appendSelectionEntry(out, files, *location, index);
  } else {
    appendIndexEntry(out, index);
  }
  out += ']';
}

void appendTextMember(std::string& out, std::string_view name, std::string_view value) {
  out += ",\n\"";
  out += name;
  out += "\":";
  appendJsonString(out, value);
}

void appendState(std::string& out, const StateVector& state) {
  out += ",\n\"state\":[";
  bool first = true;
  for (const auto& [name, value] : state.ToVarValPairVec()) {
    out += first ? "{\"variable\":" : ",\n{\"variable\":";
    first = false;
    appendJsonString(out, name);
    out += ",\n\"value\":";
    appendJsonString(out, value);
    out += '}';
  }
  out += ']';
}

void appendTraceTypeElement(std::string& out, TraceType tracetype) {
  out += "{\"kind\":\"TraceType\",\n\"type\":";
  appendJsonString(out, traceTypeName(tracetype));
  out += ",\n\"selection\":[{\"index\":0}]}";
}

/// A step keeps its selection where its own location puts it; a step without one gets it last.
void appendStepElement(std::string& out, FileNames& files, const MicroStep& step,
                       const ozm::Location* shown, long index) {
  out += "{\"kind\":";
  appendJsonString(out, step.getStepKindName());
  appendTextMember(out, "instance", step.instanceName());
  if (step.getStepKind() == PSK_Initialize) {
    appendTextMember(out, "role", step.instanceRole());
  }
  if (step.hasLocation()) {
    // A thread entry shows its handler's location, but a fault of its own still counts.
    if (shown != step.getLocation()) {
      step.getLocation()->getFile();
    }
    out += ",\n";
    appendSelection(out, files, shown, index);
  }
  const StepTexts texts = stepTexts(step);
  if (texts.event) {
    appendTextMember(out, "event", *texts.event);
  }
  if (texts.returned) {
    appendTextMember(out, "return", *texts.returned);
  }
  if (texts.synchronization) {
    appendTextMember(out, "synchronization", *texts.synchronization);
    appendTextMember(out, "synctype", syncTypeName(step.getSynchronizationType()));
  }
  appendState(out, step.getState());
  if (!step.hasLocation()) {
    out += ",\n";
    appendSelection(out, files, shown, index);
  }
  out += '}';
}

void appendPortElement(std::string& out, FileNames& files, const ozm::PortDeclaration& port,
                       long index) {
  out += "{\"kind\":\"Initialize\"";
  appendTextMember(out, "instance", port.getName());
  appendTextMember(out, "role", standInRole(port));
  out += ",\n";
  appendSelection(out, files, &port.getInterface().getDeclaration(), index);
  out += ",\n\"state\":[]}";
}

/// The whole diagram of a micro trace, its error element included.
Diagram wholeDiagram(const MicroTrace& utrace, TraceType tracetype) {
  Diagram diagram(utrace, tracetype);
  if (utrace.isError()) {
    diagram.closeWithError(utrace.getErrorMsg(), utrace.MainModelLastStep());
  }
  return diagram;
}

}  // namespace

Diagram::Diagram(const MicroTrace& utrace, TraceType tracetype) {
  const auto elements = diagramElements(utrace);
  FileNames files;
  text.piece() += '[';
  appendTraceTypeElement(text.piece(), tracetype);
  for (const DiagramElement& element : elements) {
    std::string& out = text.piece();
    out += ",\n";
    ++lastIndex;
    if (element.step != nullptr) {
      appendStepElement(out, files, *element.step, element.shown, lastIndex);
    } else {
      appendPortElement(out, files, *element.port, lastIndex);
    }
  }
}

void Diagram::closeWithError(const std::string& message, const MicroStep* lastMainModelStep) {
  assert(!hasError && !finished && "a diagram holds at most one error element, its last");
  hasError = true;
  const auto locations = errorLocations(lastMainModelStep, message);
  std::string& out = text.piece();
  out += ",\n{\"kind\":\"Error\"";
  appendTextMember(out, "message", message);
  out += ",\n";
  FileNames files;
  appendSelection(out, files, locations.value_or(std::vector<const ozm::Location*>()),
                  lastIndex + 1);
  out += '}';
}

void Diagram::finish() {
  if (!finished) {
    text.piece() += ']';
  }
  finished = true;
}

std::string Diagram::str() {
  finish();
  return text.str();
}

void Diagram::writeTo(std::ostream& out) {
  finish();
  text.writeTo(out);
  out << std::endl;
}

void printTrace(const MicroTrace& utrace, TraceType tracetype, std::ostream& out) {
  wholeDiagram(utrace, tracetype).writeTo(out);
}

void printTrace(const MicroTrace& utrace, TraceType tracetype) {
  printTrace(utrace, tracetype, std::cout);
}
