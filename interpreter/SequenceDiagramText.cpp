// The sequence diagram formed straight as text, element by element, with the bytes the diagram
// tree's writer gives: a tree of a long run costs many times the text in memory and time.
#include <cassert>
#include <iostream>

#include "interpreter/DiagramShape.h"
#include "interpreter/SequenceDiagram.h"

Diagram::Diagram(const MicroTrace& utrace, TraceType tracetype)
    : lastIndex(DiagramShape(sink).elements(utrace, tracetype)) {}

void Diagram::closeWithError(const std::string& message, const MicroStep* lastMainModelStep,
                             const ozm::Location* place) {
  assert(!hasError && !finished && "a diagram holds at most one error element, its last");
  hasError = true;
  DiagramShape(sink).errorElement(message, lastMainModelStep, place, lastIndex + 1);
}

void Diagram::finish() {
  if (!finished) {
    sink.closeArray();
  }
  finished = true;
}

std::string Diagram::str() {
  finish();
  return sink.text().str();
}

void Diagram::writeTo(std::ostream& out) {
  finish();
  sink.text().writeTo(out);
  out << std::endl;
}

void printTrace(const MicroTrace& utrace, TraceType tracetype, std::ostream& out) {
  Diagram diagram(utrace, tracetype);
  if (utrace.isError()) {
    diagram.closeWithError(utrace.getErrorMsg(), utrace.MainModelLastStep(),
                           utrace.getErrorPlace());
  }
  diagram.writeTo(out);
}

void printTrace(const MicroTrace& utrace, TraceType tracetype) {
  printTrace(utrace, tracetype, std::cout);
}
