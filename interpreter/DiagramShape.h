// The shape of a sequence diagram, written once for every form it takes: which members each
// element kind carries and in which order, the selection entries and their numbering. A sink
// gives the shape its form, the diagram's text or its tree.
#pragma once

#include <cassert>
#include <concepts>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/DiagramElements.h"
#include "interpreter/DiagramShownStates.h"
#include "interpreter/DiagramStepLook.h"
#include "interpreter/MemberName.h"
#include "interpreter/MicroTrace.h"
#include "interpreter/StateVector.h"
#include "ozm/AllClasses.g.h"

/// Receives a JSON document as it is formed, value by value: a member's name comes before its
/// value, and every opened object or array is closed again. A repeated string is a value that
/// mostly repeats the one given last that way, so a sink may keep its written form. A replayed
/// fragment is kept by the sink under its key, or by the caller; one that begins by closing
/// containers follows a value without a separator. One formed apart is kept without being
/// written, to be replayed later, and tells its text where the sink keeps one.
template <typename S>
concept DiagramSink = requires(S sink, const MemberName& name, std::string_view text, long number,
                               const void* key, std::optional<typename S::Fragment>& kept,
                               void (&write)()) {
  sink.openObject();
  sink.closeObject();
  sink.openArray();
  sink.closeArray();
  sink.name(name);
  sink.string(text);
  sink.repeatedString(text);
  sink.integer(number);
  sink.replayed(key, write);
  sink.replayedIn(kept, write);
  sink.replayedClosing(kept, write);
  sink.formedApart(kept, write);
  { S::textOf(*kept) } -> std::convertible_to<std::string_view>;
};

/// The position that numbers an element's selection entries; none for an element formed alone,
/// as the diagram's named operations give it before the finishing passes.
using ElementNumber = std::optional<long>;

using Locations = std::span<const ozm::Location* const>;

template <DiagramSink Sink>
class DiagramShape {
  using Pieces = typename StepLooks<typename Sink::Fragment>::Pieces;
  using Shown = typename ShownStates<typename Sink::Fragment>::Shown;

 public:
  explicit DiagramShape(Sink& sink) : sink(sink) {}
  /// Opens the diagram's array and forms every element before the error; gives the position
  /// of the last one.
  long elements(const MicroTrace& utrace, TraceType tracetype) {
    sink.openArray();
    traceType(tracetype);
    long index = 0;
    forEachDiagramElement(utrace, [&](const DiagramElement& element) {
      ++index;
      if (element.step != nullptr) {
        step(*element.step, element.shown, index);
      } else {
        port(*element.port, index);
      }
    });
    return index;
  }

  /// The error element at position `index`, explained by the statement that raised it (null
  /// when none did), else by what the message and the last step of the main model (null when
  /// there is none) point at.
  void errorElement(const std::string& message, const MicroStep* lastMainModelStep,
                    const ozm::Location* place, long index) {
    const auto locations = errorLocations(lastMainModelStep, message, place);
    error(message, locations ? Locations(*locations) : Locations(), index);
  }

  void traceType(TraceType tracetype) {
    sink.openObject();
    textMember("kind", "TraceType");
    textMember("type", traceTypeName(tracetype));
    selection(Locations(), 0);
    sink.closeObject();
  }

  /// A step keeps its selection where its own location puts it; a numbered step without one
  /// gets it last. The texts around its number and its state are formed once per look, and a
  /// numbered element with a look once per look and state text.
  void step(const MicroStep& step, const ozm::Location* shown, ElementNumber number) {
    auto* pieces = looks.piecesOf(step, shown, number.has_value());
    if constexpr (kReplaysElements) {
      if (pieces != nullptr && number && replayedStep(step, *number, *pieces)) return;
    }
    formedStep(step, shown, number, pieces);
  }

  /// The stand-in initialisation of a port that recorded none of its own.
  void port(const ozm::PortDeclaration& port, ElementNumber number) {
    const ozm::Location* declaration = &port.getInterface().getDeclaration();
    sink.openObject();
    textMember("kind", "Initialize");
    textMember("instance", port.getName());
    textMember("role", standInRole(port));
    selection(Locations(&declaration, 1), number);
    sink.name("state");
    sink.openArray();
    sink.closeArray();
    sink.closeObject();
  }

  void error(std::string_view message, Locations locations, ElementNumber number) {
    sink.openObject();
    textMember("kind", "Error");
    textMember("message", message);
    selection(locations, number);
    sink.closeObject();
  }

  /// An entry's name is the same in every element that shows its variable; only the value
  /// differs. Its fragment's key is the name's address, which lies inside an object and so is
  /// never a location's, the key of a selection entry.
  void state(const StateVector& state) {
    sink.replayedIn(shownState(state).piece, [&] { stateEntries(state); });
  }

  /// The state's text, formed apart and numbered the first time it is shown, so that every
  /// element that shows it knows which text it is.
  Shown& shownState(const StateVector& state) {
    Shown& shown = shownStates.shownOf(state);
    if (!shown.piece) {
      sink.formedApart(shown.piece, [&] { stateEntries(state); });
      shownStates.number(shown, Sink::textOf(*shown.piece));
    }
    return shown;
  }

  /// One entry per variable, the queue first.
  void stateEntries(const StateVector& state) {
    sink.openArray();
    state.forEachShown([this](const std::string& variable, std::string_view value) {
      sink.replayed(&variable, [&] {
        sink.openObject();
        textMember("variable", variable);
        sink.name("value");
      });
      sink.string(value);
      sink.closeObject();
    });
    sink.closeArray();
  }

  /// One entry per location; a numbered selection without locations holds one entry with
  /// only the number.
  void selectionList(Locations locations, ElementNumber number) {
    sink.openArray();
    for (const ozm::Location* location : locations) {
      selectionEntry(*location, number);
    }
    if (locations.empty() && number) {
      sink.openObject();
      integerMember("index", *number);
      sink.closeObject();
    }
    sink.closeArray();
  }

 private:
  static constexpr bool kReplaysElements = requires(Sink & s, typename Sink::Fragment& f) {
    s.replayedElement(f, 0, f);
  };

  /// The element of a step whose look and state text were drawn before, replayed; false when
  /// they were not.
  bool replayedStep(const MicroStep& step, long number, Pieces& pieces) {
    const Shown* shown = shownStates.sharedWithLast(step.getState());
    if (shown == nullptr) return false;
    auto& whole = pieces.wholeFor(shown->number);
    if (!whole.head || !whole.tail) return false;
    sink.replayedElement(*whole.head, number, *whole.tail);
    return true;
  }

  void formedStep(const MicroStep& step, const ozm::Location* shown, ElementNumber number,
                  Pieces* pieces) {
    const Locations locations = shown != nullptr ? Locations(&shown, 1) : Locations();
    if (pieces != nullptr && number) return wholeStep(step, locations, *number, *pieces);
    sink.openObject();
    if (step.hasLocation()) {
      locatedHead(step, shown, locations, number, pieces);
      stepNumber(number);
      stepSelectionTail(locations, number);
      locatedTail(step, pieces);
    } else {
      unlocatedHead(step, locations, number, pieces);
      stepNumber(number);
      stepSelectionTail(locations, number);
    }
    sink.closeObject();
  }

  /// Forms a piece of a step element, or replays it when a step of the same look formed it. A
  /// piece begins with a member or a value, never with a closing bracket, which no separator
  /// may precede.
  template <typename Write>
  void piece(Pieces* pieces, std::size_t index, Write&& write) {
    if (pieces == nullptr) return write();
    sink.replayedIn(pieces->around.at(index), write);
  }

  /// The element formed around its number from two fragments, kept for its look and the text of
  /// its state; the state's text is formed apart first when it changed, to tell which it is.
  void wholeStep(const MicroStep& step, Locations locations, long number, Pieces& pieces) {
    const StateVector& state = step.getState();
    if constexpr (kReplaysElements) {
      // The state's text, formed apart when it changed, tells which element to replay.
      auto& whole = pieces.wholeFor(shownState(state).number);
      if (whole.head && whole.tail) return sink.replayedElement(*whole.head, number, *whole.tail);
    }
    sink.openObject();
    const Shown& shown = shownState(state);
    auto& whole = pieces.wholeFor(shown.number);
    const ozm::Location* place = locations.empty() ? nullptr : locations.front();
    if (step.hasLocation()) {
      sink.replayedIn(whole.head, [&] { locatedHead(step, place, locations, number, &pieces); });
      sink.integer(number);
      sink.replayedClosing(whole.tail, [&] {
        stepSelectionTail(locations, number);
        locatedTail(step, &pieces);
        sink.closeObject();
      });
    } else {
      sink.replayedIn(whole.head, [&] { unlocatedHead(step, locations, number, &pieces); });
      sink.integer(number);
      sink.replayedClosing(whole.tail, [&] {
        stepSelectionTail(locations, number);
        sink.closeObject();
      });
    }
  }

  /// A located step up to its number.
  void locatedHead(const MicroStep& step, const ozm::Location* shown, Locations locations,
                   ElementNumber number, Pieces* pieces) {
    piece(pieces, 0, [&] {
      stepHeading(step);
      // A thread entry shows its handler's location, but a fault of its own still counts.
      if (shown != step.getLocation()) {
        step.getLocation()->getFile();
      }
      sink.name("selection");
      stepSelectionHead(locations, number);
    });
  }

  /// A located step after its selection.
  void locatedTail(const MicroStep& step, Pieces* pieces) {
    piece(pieces, 1, [&] {
      stepEvent(step);
      sink.name("state");
    });
    state(step.getState());
  }

  /// A step without a location up to its number, if it has one.
  void unlocatedHead(const MicroStep& step, Locations locations, ElementNumber number,
                     Pieces* pieces) {
    piece(pieces, 0, [&] {
      stepHeading(step);
      stepEvent(step);
      sink.name("state");
    });
    state(step.getState());
    if (number) {
      piece(pieces, 1, [&] {
        sink.name("selection");
        stepSelectionHead(locations, number);
      });
    }
  }

  void stepHeading(const MicroStep& step) {
    textMember("kind", step.getStepKindName());
    textMember("instance", step.instanceName());
    if (step.getStepKind() == PSK_Initialize) {
      textMember("role", step.instanceRole());
    }
  }

  void stepEvent(const MicroStep& step) {
    const StepTexts texts = stepTexts(step);
    if (texts.event) {
      textMember("event", *texts.event);
    }
    if (texts.returned) {
      textMember("return", *texts.returned);
    }
    if (texts.synchronization) {
      textMember("synchronization", *texts.synchronization);
      textMember("synctype", syncTypeName(step.getSynchronizationType()));
    }
  }

  /// A step's selection up to its number: a step shows at most one location.
  void stepSelectionHead(Locations locations, ElementNumber number) {
    assert(locations.size() <= 1 && "a step shows one location at most");
    sink.openArray();
    if (!locations.empty()) {
      selectionPlace(*locations.front());
    } else if (number) {
      sink.openObject();
    }
    if (number) {
      sink.name("index");
    }
  }

  void stepNumber(ElementNumber number) {
    if (number) {
      sink.integer(*number);
    }
  }

  void stepSelectionTail(Locations locations, ElementNumber number) {
    if (!locations.empty() || number) {
      sink.closeObject();
    }
    sink.closeArray();
  }

  void selection(Locations locations, ElementNumber number) {
    sink.name("selection");
    selectionList(locations, number);
  }

  /// The entry's place is the same in every element that shows the location; only its number
  /// differs.
  void selectionEntry(const ozm::Location& location, ElementNumber number) {
    selectionPlace(location);
    if (number) {
      integerMember("index", *number);
    }
    sink.closeObject();
  }

  /// The entry's object, opened, with every member but its number.
  void selectionPlace(const ozm::Location& location) {
    sink.replayed(&location, [&] {
      sink.openObject();
      sink.name("file");
      sink.repeatedString(files.name(location));
      integerMember("line", location.getBeginLine());
      integerMember("column", location.getBeginColumn());
      sink.name("end");
      sink.openObject();
      integerMember("line", location.getEndLine());
      integerMember("column", location.getEndColumn());
      sink.closeObject();
    });
  }

  void textMember(const MemberName& name, std::string_view value) {
    sink.name(name);
    sink.string(value);
  }

  void integerMember(const MemberName& name, long value) {
    sink.name(name);
    sink.integer(value);
  }

  /// The name of the file that the last location named: nearly every location of a diagram is
  /// in the same file, and finding a location's file costs more than writing its name.
  class FileNames {
   public:
    const std::string& name(const ozm::Location& location) {
      const OID file = location.getFileOid();
      // A location without a file throws here, every time.
      if (!known || file != lastFile) {
        lastName = location.getFile().getName();
        lastFile = file;
        known = true;
      }
      return lastName;
    }

   private:
    bool known = false;
    OID lastFile = 0;
    std::string lastName;
  };

  Sink& sink;
  FileNames files;
  StepLooks<typename Sink::Fragment> looks;
  ShownStates<typename Sink::Fragment> shownStates;
};
