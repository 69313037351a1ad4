// The sequence-diagram writer: element order and members, error elements and the selection passes.
#include <gmock/gmock.h>

#include <sstream>

#include "interpreter/SequenceDiagram.h"
#include "tests/interpreter/ChartFixture.h"

namespace charttest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// instance:kind of each diagram element (the instance is null for the trace type and errors).
std::vector<std::string> elementOutline(JsonValue diagram) {
  // Takes the diagram by value, so a caller's const diagram can be passed and stays as it was.
  std::vector<std::string> lines;
  for (auto& element : diagram) {
    // Subscripting can create an absent member, as handlerElement relies on when it builds one, so
    // the names are read from a copy. The trace type has no instance and therefore reads as null.
    JsonValue copy = element;
    std::string line = copy["instance"].str() + ":" + copy["kind"].str();
    // str() gives JSON text, in which strings keep their quotes. Dropping them turns
    // "IP":"Initialize" into IP:Initialize, while a null has no quotes to lose.
    std::erase(line, '"');
    lines.push_back(line);
  }
  return lines;
}

// The result is JSON text and not the bare value, so string members are expected with their
// quotes, as in "\"call\"".
std::string member(JsonValue diagram, std::size_t i, const std::string& name) {
  return diagram[i][name].str();
}

// Supplies two kinds of step lists: a whole call run on the interface IP, and a short component
// trace put together by hand. The latter has a fixed length, which lets the tests name exact
// element positions.
class SequenceDiagramTest : public ChartFixture {
 protected:
  const ozm::ModelDeclaration& model() const { return comp->getModel(); }
  StepList interfaceRun() const { return interfaceCall(StateVector(instanceOf("IP")), "e", 0); }
  // Four steps that share one state, ending at the event without a return or thread exit. With the
  // trace type and the Initialize elements of ports p and r they give seven elements, so an error
  // added to this trace lands at index 7.
  StepList componentHandling() const {
    const StateVector s = compState();
    return {ProgramStep::Initialize(s, PE()), ProgramStep::ThreadEnter(onPort(p, "e"), s, PE()),
            ProgramStep::Statement(onEvent(3), s, PE()), ProgramStep::OnEvent(trigger(3), s, PE())};
  }
  /// "file:line:column" of a location, as the selection entries give it.
  static std::string at(const ozm::Location& l) {
    // The text stops right after "index": so that the caller can add the element's position and
    // close the brackets: at(trigger(0)) + "2}]" is the selection of element 2.
    return "{\"file\":\"a.ozm\",\n\"line\":" + std::to_string(l.getBeginLine()) +
           ",\n\"column\":" + std::to_string(l.getBeginColumn()) +
           ",\n\"end\":{\"line\":" + std::to_string(l.getEndLine()) +
           ",\n\"column\":" + std::to_string(l.getEndColumn()) + "},\n\"index\":";
  }
};

// An interface has no ports to add, so each element after the trace type comes from the run
// itself. Both the selections and the numbering are already in what buildDiagram returns.
TEST_F(SequenceDiagramTest, InterfaceDiagramWithItsFinishingPasses) {
  MicroTrace utrace(interfaceRun(), named<ozm::ModelDeclaration>("IP"), "");
  const JsonValue diagram = buildDiagram(utrace, TtInterface);
  EXPECT_THAT(
      elementOutline(diagram),
      ElementsAre("null:TraceType", "IP:Initialize", "IP:ThreadEnter", "IP:OnEventStatement",
                  "IP:OnEvent", "IP:OnEventReturn", "IP:ThreadExit"));
  EXPECT_EQ(JsonValue(diagram)[0].str(),
            "{\"kind\":\"TraceType\",\n\"type\":\"interface\",\n\"selection\":[{\"index\":0}]}");
  EXPECT_EQ(member(diagram, 1, "role"), "\"interface\"");
  // The thread entry carries the handler's selection, numbered with its own position.
  EXPECT_EQ(member(diagram, 2, "selection"), "[" + at(trigger(0)) + "2}]");
  // The handler's own element has the same location as the thread entry before it; just the index
  // differs, 4 against 2.
  EXPECT_EQ(member(diagram, 4, "selection"), "[" + at(trigger(0)) + "4}]");
  // A thread exit has no place in the source, so its selection holds nothing but its index.
  EXPECT_EQ(member(diagram, 6, "selection"), "[{\"index\":6}]");
  EXPECT_EQ(member(diagram, 2, "synctype"), "\"call\"");
  EXPECT_EQ(member(diagram, 5, "return"), "\"return\"");
  EXPECT_EQ(member(diagram, 5, "synctype"), "\"return\"");
  EXPECT_EQ(member(diagram, 3, "state"), "[]");

  // The printed form must be the built diagram's text with one newline after it, so the checks
  // above hold for the printed output too.
  std::ostringstream out;
  printTrace(utrace, TtInterface, out);
  EXPECT_EQ(out.str(), diagram.str() + "\n");
}

// The steps speak of C alone. The provided port p gets its Initialize before that of the component
// and the required port r after it, both ahead of the thread.
TEST_F(SequenceDiagramTest, UnconstrainedComponentGetsPortElementsAroundItsOwn) {
  MicroTrace utrace(componentHandling(), model(), "");
  JsonValue diagram = buildDiagram(utrace, TtUnconstrained);
  EXPECT_THAT(elementOutline(diagram),
              ElementsAre("null:TraceType", "p:Initialize", "C:Initialize", "r:Initialize",
                          "C:ThreadEnter", "C:OnEventStatement", "C:OnEvent"));
  // The element of a port selects the declaration of its interface, IP, not the port's place in
  // the component. Its state is an empty list.
  EXPECT_EQ(
      diagram[1].str(),
      "{\"kind\":\"Initialize\",\n\"instance\":\"p\",\n\"role\":\"provided\",\n\"selection\":[" +
          at(named<ozm::InterfaceDeclaration>("IP")) + "1}],\n\"state\":[]}");
  EXPECT_EQ(member(diagram, 3, "role"), "\"required\"");
  EXPECT_EQ(member(diagram, 4, "event"), "\"p.e\"");
}

// Port steps in the trace must not lead to a second Initialize for p: the outline equals the one
// of a trace without them.
TEST_F(SequenceDiagramTest, RecordedPortInitializeStandsInOnceForThePort) {
  StepList steps = componentHandling();
  const StepList pSteps = pCall();
  // One copy goes to the end and one directly behind the component's Initialize, so neither stands
  // where the diagram shows p, which is before C.
  steps.push_back(pSteps[0]);
  steps.insert(steps.begin() + 1, pSteps[0]);
  MicroTrace utrace(steps, model(), "");
  JsonValue diagram = buildDiagram(utrace, TtConstrained);
  EXPECT_THAT(elementOutline(diagram),
              ElementsAre("null:TraceType", "p:Initialize", "C:Initialize", "r:Initialize",
                          "C:ThreadEnter", "C:OnEventStatement", "C:OnEvent"));
  // Both recorded initialisations of p are left out of the step part; the first stands in.
  EXPECT_EQ(member(diagram, 1, "selection"),
            "[" + at(named<ozm::InterfaceDeclaration>("IP")) + "1}]");
}

// The words of the message decide the selection: incompleteness points at the behaviour, while
// deadlock, livelock and non-determinism point at the first guard. "Deadlock" on its own gets just
// an index, like unrelated text.
TEST_F(SequenceDiagramTest, ErrorElementPointsAtWhatExplainsTheError) {
  const auto& behaviour = model().getBehaviour();
  const auto& guard = nth<ozm::Guard>(0);
  struct Case {
    std::string message;
    std::string selection;
  } cases[] = {
      {"C is incomplete: p.g", "[" + at(behaviour) + "7}]"},
      {"deadlock in model C", "[" + at(guard) + "7}]"},
      {"livelock in model C", "[" + at(guard) + "7}]"},
      {"model is non-deterministic", "[" + at(guard) + "7}]"},
      {"Deadlock", "[{\"index\":7}]"},
      {"anything else", "[{\"index\":7}]"},
  };
  for (const auto& c : cases) {
    // A fresh trace for each case, since the message is set on the trace itself.
    MicroTrace utrace(componentHandling(), model(), "");
    utrace.error(c.message);
    JsonValue diagram = buildDiagram(utrace, TtUnconstrained);
    // Stops the test before element 7 is read if the error element is absent.
    ASSERT_EQ(diagram.size(), 8u);
    EXPECT_EQ(member(diagram, 7, "kind"), "\"Error\"");
    EXPECT_EQ(member(diagram, 7, "message"), "\"" + c.message + "\"");
    EXPECT_EQ(member(diagram, 7, "selection"), c.selection) << c.message;
  }
}

// The trace holds steps of port p alone, so the message gets no guard to point at, although the
// same words select one when C has steps.
TEST_F(SequenceDiagramTest, ErrorWithoutAMainModelStepIsPlain) {
  MicroTrace utrace(pCall(), model(), "deadlock in model C");
  JsonValue diagram = buildDiagram(utrace, TtConstrained);
  // The error comes last, and its index follows from the size, whatever number of steps the port
  // call has.
  const std::size_t last = diagram.size() - 1;
  EXPECT_EQ(
      diagram[last].str(),
      "{\"kind\":\"Error\",\n\"message\":\"deadlock in model C\",\n\"selection\":[{\"index\":" +
          std::to_string(last) + "}]}");
  // Error steps themselves never appear.
  MicroTrace failed({componentHandling()[0], ProgramStep::Error("boom", compState(), PE())},
                    model(), "boom");
  EXPECT_THAT(
      elementOutline(buildDiagram(failed, TtUnconstrained)),
      ElementsAre("null:TraceType", "p:Initialize", "C:Initialize", "r:Initialize", "null:Error"));
}

TEST_F(SequenceDiagramTest, ErrorOfAStatementSelectsThatStatement) {
  const ozm::Location& statement = onEvent(3);
  // One Initialize step and the error give the trace type at 0, p, C and r at 1 to 3, and the
  // diagram's error at 4.
  const auto errorAfterInitialize = [&](const std::string& text) {
    return StepList{componentHandling()[0], ProgramStep::Error(text, statement, compState(), PE())};
  };
  // stepText goes into the error step and traceText into the trace. The step's statement is
  // selected when the two are equal; otherwise the index stands alone.
  struct Case {
    std::string stepText;
    std::string traceText;
    std::string selection;
  } cases[] = {
      {"Reply not allowed.", "Reply not allowed.", "[" + at(statement) + "4}]"},
      // The statement's place comes first, whatever words its text holds.
      {"deadlock in model C", "deadlock in model C", "[" + at(statement) + "4}]"},
      // The diagram's error is another one than the step's: the place is not its own.
      {"port broke", "comp broke", "[{\"index\":4}]"},
  };
  for (const Case& c : cases) {
    MicroTrace utrace(errorAfterInitialize(c.stepText), model(), c.traceText);
    const JsonValue diagram = buildDiagram(utrace, TtUnconstrained);
    ASSERT_EQ(diagram.size(), 5u);
    EXPECT_EQ(member(diagram, 4, "message"), "\"" + c.traceText + "\"");
    EXPECT_EQ(member(diagram, 4, "selection"), c.selection) << c.stepText;
    std::ostringstream out;
    printTrace(utrace, TtUnconstrained, out);
    EXPECT_EQ(out.str(), diagram.str() + "\n") << c.stepText;
  }
}

/// A diagram element of the given kind whose member, when a file is given, names that file.
JsonValue handlerElement(const char* kind, const char* member, const char* file) {
  JsonValue e;
  e["kind"] = kind;
  // Without a file the member is not touched and so stays absent, which differs from an empty
  // list. With one, the subscripts build a list of a single entry.
  if (file != nullptr) {
    e[member][0]["file"] = file;
  }
  return e;
}

// Element 0 loses "own" to the handler at 2, and so does the dequeue at 1, which had none. The
// dequeue at 3 loses "x" because the next handler, at 4, has no selection. The last thread entry
// has no handler after it.
TEST(AmendSelectionsTest, ThreadEntriesAndDequeuesTakeTheNextHandlersSelection) {
  auto element = [](const char* kind, const char* selection) {
    return handlerElement(kind, "selection", selection);
  };
  JsonValue diagram(JVT_Array);
  diagram.append(element("ThreadEnter", "own"));
  diagram.append(element("Dequeue", nullptr));
  diagram.append(element("OnEvent", "handler"));
  diagram.append(element("Dequeue", "x"));
  diagram.append(element("OnEvent", nullptr));
  diagram.append(element("ThreadEnter", nullptr));
  amend_selections(diagram);
  // Numbering runs last, so each entry shows its own position even where its selection was taken
  // from a later element.
  amend_selection_index(diagram);
  EXPECT_EQ(diagram.str(),
            "[{\"kind\":\"ThreadEnter\",\n\"selection\":[{\"file\":\"handler\",\n\"index\":0}]},\n"
            "{\"kind\":\"Dequeue\",\n\"selection\":[{\"file\":\"handler\",\n\"index\":1}]},\n"
            "{\"kind\":\"OnEvent\",\n\"selection\":[{\"file\":\"handler\",\n\"index\":2}]},\n"
            "{\"kind\":\"Dequeue\",\n\"selection\":[{\"index\":3}]},\n"
            "{\"kind\":\"OnEvent\",\n\"selection\":[{\"index\":4}]},\n"
            "{\"kind\":\"ThreadEnter\",\n\"selection\":[{\"index\":5}]}]");
}

TEST(AmendSelectionsTest, LocationsTakeTheNextHandlersLocationAndLeaveSelectionsAlone) {
  JsonValue diagram(JVT_Array);
  JsonValue enter = handlerElement("ThreadEnter", "location", "own");
  // A marker that must survive: the pass over locations may change "location" alone, and it adds
  // no index.
  enter["selection"][0]["file"] = "kept";
  diagram.append(enter);
  diagram.append(handlerElement("OnEvent", "location", "handler"));
  // With no handler after it, this dequeue ends up with a location of null.
  diagram.append(handlerElement("Dequeue", "location", nullptr));
  amend_locations(diagram);
  EXPECT_EQ(diagram.str(),
            "[{\"kind\":\"ThreadEnter\",\n\"location\":[{\"file\":\"handler\"}],\n"
            "\"selection\":[{\"file\":\"kept\"}]},\n"
            "{\"kind\":\"OnEvent\",\n\"location\":[{\"file\":\"handler\"}]},\n"
            "{\"kind\":\"Dequeue\",\n\"location\":null}]");
}

}  // namespace
}  // namespace charttest
