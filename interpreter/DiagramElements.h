// What a sequence diagram shows, before it takes any form: its elements between the trace type
// and the error, in order, and the locations that explain an error. Both the diagram tree and
// the diagram written straight as text are made from it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "interpreter/MicroTrace.h"
#include "ozm/AllClasses.g.h"

enum TraceType { TtInterface = 0, TtConstrained = 1, TtUnconstrained = 2 };

const char* traceTypeName(TraceType tracetype);
const char* syncTypeName(SyncType type);

/// The texts of a step element's "event", "return" and "synchronization" members; an empty
/// optional leaves the member out.
struct StepTexts {
  std::optional<std::string> event;
  std::optional<std::string> returned;
  std::optional<std::string> synchronization;
};
StepTexts stepTexts(const MicroStep& step);

/// The role of a port's stand-in initialisation.
const char* standInRole(const ozm::PortDeclaration& port);

/// A recorded step, or the stand-in of a port that recorded no initialisation of its own.
struct DiagramElement {
  const MicroStep* step = nullptr;
  const ozm::PortDeclaration* port = nullptr;
  /// The location a step element's selection shows: for a thread entry or a dequeue, the nearest
  /// event handler's after it; null gives a selection of the element's position alone.
  const ozm::Location* shown = nullptr;
};

/// The initialisations (each port once, provided ports before the model, required ones after),
/// then every other step but the error steps, in trace order, each with the location it shows.
std::vector<DiagramElement> diagramElements(const MicroTrace& utrace);
/// The initialisations among them, each with its own location.
std::vector<DiagramElement> initializationElements(const MicroTrace& utrace);

/// The location of the nearest handler after a step, which thread entries and dequeues show:
/// found by a scan that only moves forward, since the steps are asked for in order.
class NextHandler {
 public:
  explicit NextHandler(const MicroTrace& utrace) : m_next(utrace.begin()), m_end(utrace.end()) {}
  /// Null when no handler follows.
  const ozm::Location* after(MicroTrace::Steps::const_iterator step);

 private:
  MicroTrace::Steps::const_iterator m_next;
  MicroTrace::Steps::const_iterator m_end;
};

/// The same elements handed to `visit` one by one, without holding them all.
template <typename Visit>
void forEachDiagramElement(const MicroTrace& utrace, Visit&& visit) {
  for (const DiagramElement& element : initializationElements(utrace)) visit(element);
  NextHandler handler(utrace);
  for (auto step = utrace.begin(); step != utrace.end(); ++step) {
    if (utrace.end() - step > static_cast<std::ptrdiff_t>(kStepsAhead))
      prefetchStep((step + kStepsAhead)->step);
    if (step->getStepKind() == PSK_Initialize || step->isError()) continue;
    const bool entry = step->isThreadEnter() || step->isDequeue();
    visit(DiagramElement{&*step, nullptr, entry ? handler.after(step) : step->getLocation()});
  }
}

/// The locations that explain an error text: the statement that raised it (`place`, null when
/// no known statement did), else the behaviour of an incomplete model, the armed guards of a
/// deadlock, a livelock or non-determinism; none (the plain error) otherwise, and also when the
/// micro trace holds no step of the model itself.
std::optional<std::vector<const ozm::Location*>> errorLocations(const MicroStep* lastMainModelStep,
                                                                const std::string& text,
                                                                const ozm::Location* place);
