// The sequence diagram of one micro trace: a JSON array of the trace type, the instances'
// initialisations, the steps and at most one error element.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "interpreter/DiagramElements.h"
#include "interpreter/JsonTextSink.h"
#include "interpreter/MicroTrace.h"
#include "interpreter/StateVector.h"
#include "interpreter/json.h"
#include "ozm/AllClasses.g.h"

/// Writes the diagram to standard output, ended by a newline and a flush. The diagram is formed
/// as text element by element, without a tree, and reaches the stream only once it is complete,
/// so that a failure on the way leaves no half diagram behind. The bytes are those of
/// `buildDiagram` written with the tree's writer.
void printTrace(const MicroTrace& utrace, TraceType tracetype);
void printTrace(const MicroTrace& utrace, TraceType tracetype, std::ostream& out);

/// A diagram whose error element can be decided after the micro trace is gone: the elements
/// before it are formed at once, and the text reaches a stream only when it is complete.
class Diagram {
 public:
  Diagram(const MicroTrace& utrace, TraceType tracetype);
  /// The error element, explained by the statement that raised it (null when none did), else
  /// by the locations that the message and the last step of the main model (null when there is
  /// none) point at.
  void closeWithError(const std::string& message, const MicroStep* lastMainModelStep,
                      const ozm::Location* place);
  /// The whole text, without the newline that `writeTo` adds.
  std::string str();
  /// Writes the diagram, ended by a newline and a flush.
  void writeTo(std::ostream& out);

 private:
  void finish();

  JsonTextSink sink;
  /// The position of the last element formed; the trace type is element 0.
  long lastIndex = 0;
  bool hasError = false;
  bool finished = false;
};

/// The whole diagram as a tree: the named operations' elements after the finishing passes.
JsonValue buildDiagram(const MicroTrace& utrace, TraceType tracetype);

JsonValue Step(const MicroStep& step);
/// The element of a port that recorded no initialisation of its own.
JsonValue Step(const ozm::PortDeclaration& port);
JsonValue State(const StateVector& state);
JsonValue selections(std::vector<const ozm::Location*> locations);
JsonValue state_error(const std::string& message, std::vector<const ozm::Location*> locations);
/// Gives thread entries and dequeues the selection of the event handler that follows them.
void amend_selections(JsonValue& diagram);
/// The same for a "location" member; the writer itself does not use it.
void amend_locations(JsonValue& diagram);
/// Numbers every selection entry with the position of its element.
void amend_selection_index(JsonValue& diagram);
