// Event and reply sets of interfaces, components and ports, pinned by their trace texts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "ozm/EventSets.h"
#include "tests/ozm/QueryTestModel.h"

namespace ozm {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Runs the event and reply queries over one small in-memory model and compares the results with
// literal lists of texts, so that both the content and the order are pinned. The fixture builds
// the model anew for each test, which lets a test add interfaces or components without touching
// the others. Most checks turn the returned items into strings through str() and compare those; a
// separate test compares the port and event pointers, which equal texts could hide. The event
// queries are table-driven, while lookups, failures and replies have tests of their own.
template <typename Item>
std::vector<std::string> texts(const std::vector<Item>& items) {
  std::vector<std::string> result;
  for (const Item& item : items) result.push_back(item.str());
  return result;
}

// Interface I: in a, out b, unknown x, the added built-in "optional", and valued events.
// Shape is created before Colour but returned by a later event, so that an order by identity
// would differ from the order of first appearance.
class EventSetsTest : public ::testing::Test {
 public:
  // The model has to stay the first member: the references below are initialised in declaration
  // order by calls on it.
  testing::QueryTestModel m;
  const Namespace& global = m.addNamespace("");
  const TypeDeclaration& boolType = m.addBool(global);
  const InterfaceDeclaration& i = m.addInterface(global, "I");
  const EnumTypeDeclaration& shape = m.addEnum(i, "Shape", {"round"});
  const EnumTypeDeclaration& colour = m.addEnum(i, "Colour", {"red", "green"});
  const EventDeclaration& a = m.addEvent(i, "a", edirIn);
  const EventDeclaration& b = m.addEvent(i, "b", edirOut);
  // An event of unknown direction is neither in nor out, so the interface's lists leave it out, as
  // do those of p and r. It turns up where the port's direction is unknown as well.
  const EventDeclaration& x = m.addEvent(i, "x", edirUnknown);
  // Although its direction is in, this event is missing from every expected event list. It still
  // counts for replies, where it yields the void "return".
  const EventDeclaration& optional = m.addEvent(i, "optional", edirIn);
  const EventDeclaration& c1 = m.addEvent(i, "c1", edirIn, &colour);
  const EventDeclaration& c2 = m.addEvent(i, "c2", edirIn, &colour);
  const EventDeclaration& s = m.addEvent(i, "s", edirOut, &shape);
  const EventDeclaration& f = m.addEvent(i, "f", edirOut, &boolType);
  const ComponentDeclaration& c = m.addComponent(global, "C");
  const PortDeclaration& p = m.addPort(c, "p", idirProvided, &i);
  // A required port swaps the directions: the interface's out events b, s and f are its inputs,
  // and the in events a, c1 and c2 its outputs.
  const PortDeclaration& r = m.addPort(c, "r", idirRequired, &i);
  const PortDeclaration& u = m.addPort(c, "u", idirUnknown, &i);
  // A port whose interface is null has to contribute nothing instead of failing.
  const PortDeclaration& z = m.addPort(c, "z", idirProvided, nullptr);
  const Behaviour& behaviour = m.addBehaviour(c);
  // Internal events of the component come from q, through the behaviour; w has no interface and
  // adds none.
  const InternalDeclaration& q = m.addInternal(behaviour, "q", &i);
  const InternalDeclaration& w = m.addInternal(behaviour, "w", nullptr);
};

struct EventSetCase {
  const char* name;
  // The table is built before any fixture exists, so a case can't hold model objects; it receives
  // the running test's fixture here.
  std::function<std::vector<PortEvent>(const EventSetsTest&)> query;
  std::vector<std::string> expected;
};

class EventSetTableTest : public EventSetsTest,
                          public ::testing::WithParamInterface<EventSetCase> {};

TEST_P(EventSetTableTest, Texts) {
  // The matcher checks count and order too, so an empty expected list demands an empty result.
  EXPECT_THAT(texts(GetParam().query(*this)), ElementsAreArray(GetParam().expected));
}

// Reduces the static type to the base class, so overload resolution can't use the concrete type
// and the query has to find it from the object.
const ModelDeclaration& asModel(const ModelDeclaration& model) {
  return model;
}

// Component lists follow the order of the ports and, within a port, the order of the interface's
// events. ObservableOfComponent thus has 18 entries, six each for p, r and u, and none for z. It
// leaves out u.x, which InputOfComponent and OutputOfComponent both contain. The case name becomes
// part of the test name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, EventSetTableTest,
    ::testing::Values(
        EventSetCase{"ObservableOfInterface",
                     [](auto& t) { return ObservableEvents(t.i); },
                     {"a", "b", "c1", "c2", "s", "f"}},
        EventSetCase{
            "InputOfInterface", [](auto& t) { return InputEvents(t.i); }, {"a", "c1", "c2"}},
        EventSetCase{
            "OutputOfInterface", [](auto& t) { return OutputEvents(t.i); }, {"b", "s", "f"}},
        EventSetCase{"InternalOfInterface", [](auto& t) { return InternalEvents(t.i); }, {}},
        EventSetCase{"InputOfProvidedPort",
                     [](auto& t) { return InputEvents(t.p); },
                     {"p.a", "p.c1", "p.c2"}},
        EventSetCase{"OutputOfProvidedPort",
                     [](auto& t) { return OutputEvents(t.p); },
                     {"p.b", "p.s", "p.f"}},
        EventSetCase{
            "InputOfRequiredPort", [](auto& t) { return InputEvents(t.r); }, {"r.b", "r.s", "r.f"}},
        EventSetCase{"OutputOfRequiredPort",
                     [](auto& t) { return OutputEvents(t.r); },
                     {"r.a", "r.c1", "r.c2"}},
        EventSetCase{"InputOfUnknownPort", [](auto& t) { return InputEvents(t.u); }, {"u.x"}},
        EventSetCase{"OutputOfUnknownPort", [](auto& t) { return OutputEvents(t.u); }, {"u.x"}},
        EventSetCase{"InputOfUnresolvedPort", [](auto& t) { return InputEvents(t.z); }, {}},
        EventSetCase{"OutputOfUnresolvedPort", [](auto& t) { return OutputEvents(t.z); }, {}},
        EventSetCase{"ObservableOfComponent",
                     [](auto& t) { return ObservableEvents(t.c); },
                     {"p.a", "p.b", "p.c1", "p.c2", "p.s", "p.f", "r.a", "r.b", "r.c1", "r.c2",
                      "r.s", "r.f", "u.a", "u.b", "u.c1", "u.c2", "u.s", "u.f"}},
        EventSetCase{"InputOfComponent",
                     [](auto& t) { return InputEvents(t.c); },
                     {"p.a", "p.c1", "p.c2", "r.b", "r.s", "r.f", "u.x"}},
        EventSetCase{"OutputOfComponent",
                     [](auto& t) { return OutputEvents(t.c); },
                     {"p.b", "p.s", "p.f", "r.a", "r.c1", "r.c2", "u.x"}},
        EventSetCase{"InternalOfComponent",
                     [](auto& t) { return InternalEvents(t.c); },
                     {"q.a", "q.b", "q.c1", "q.c2", "q.s", "q.f"}},
        EventSetCase{"ObservableOfModel",
                     [](auto& t) { return ObservableEvents(asModel(t.i)); },
                     {"a", "b", "c1", "c2", "s", "f"}},
        EventSetCase{"InputOfModel",
                     [](auto& t) { return InputEvents(asModel(t.c)); },
                     {"p.a", "p.c1", "p.c2", "r.b", "r.s", "r.f", "u.x"}},
        EventSetCase{
            "OutputOfModel", [](auto& t) { return OutputEvents(asModel(t.i)); }, {"b", "s", "f"}},
        EventSetCase{"InternalOfModel",
                     [](auto& t) { return InternalEvents(asModel(t.c)); },
                     {"q.a", "q.b", "q.c1", "q.c2", "q.s", "q.f"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventSetsTest, ElementsHoldPortAndEvent) {
  const std::vector<PortEvent> events = InputEvents(r);
  // Calling front() on an empty vector is undefined, so this stops the test first.
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), PortEvent(&r, &b));
  EXPECT_EQ(InternalEvents(c).front(), PortEvent(&q, &a));
  // Events asked of an interface carry a null port, which is why their texts have no prefix.
  EXPECT_EQ(ObservableEvents(i).front(), PortEvent(nullptr, &a));
}

TEST_F(EventSetsTest, SingleLookupsOnPorts) {
  EXPECT_EQ(InputEvent(p, "p.a"), PortEvent(&p, &a));
  EXPECT_EQ(InputEvent(r, "r.f"), PortEvent(&r, &f));
  EXPECT_TRUE(IsPortInputEvent(p, "p.c1"));
  // The port prefix is part of the name looked up, so the bare event name doesn't match.
  EXPECT_FALSE(IsPortInputEvent(p, "c1"));
  EXPECT_FALSE(IsPortInputEvent(p, "p.b"));
  EXPECT_FALSE(IsPortInputEvent(p, "p.optional"));
  EXPECT_TRUE(IsPortInputEvent(u, "u.x"));
  EXPECT_FALSE(IsPortInputEvent(z, "z.a"));
  EXPECT_TRUE(IsPortOutputEvent(r, "r.a"));
  EXPECT_FALSE(IsPortOutputEvent(r, "r.b"));
  // The single lookup is narrower than the list here: OutputEvents(u) contains u.x, yet this
  // answers false, while the input lookup above accepts it.
  EXPECT_FALSE(IsPortOutputEvent(u, "u.x"));
  EXPECT_FALSE(IsPortOutputEvent(z, "z.b"));
}

TEST_F(EventSetsTest, InputEventWithoutMatchThrows) {
  // Three ways to miss: the prefix is absent, the event runs in the other direction, or the port
  // has no interface.
  for (const auto& [port, text] : std::vector<std::pair<const PortDeclaration*, std::string>>{
           {&p, "a"}, {&p, "p.b"}, {&z, "z.a"}}) {
    try {
      InputEvent(*port, text);
      ADD_FAILURE() << text;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "No port input event named" + text);
    }
  }
}

TEST_F(EventSetsTest, ModelOfBaseClassIsRefused) {
  // This object is of the base class itself, neither an interface nor a component, so none of the
  // six queries can choose a branch for it.
  const ModelDeclaration& plain = m.named<ModelDeclaration>("M");
  for (const auto& query : std::vector<std::function<void()>>{
           [&] { ObservableEvents(plain); }, [&] { InputEvents(plain); },
           [&] { OutputEvents(plain); }, [&] { InternalEvents(plain); },
           [&] { ObservableReturns(plain); }, [&] { InputReturns(plain); }}) {
    // Each query has its own try block, so one that returns normally is reported and the rest
    // still run.
    try {
      query();
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Unexpected ModelDeclaration type");
    }
  }
}

TEST_F(EventSetsTest, ObservableRepliesOfInterface) {
  // c1 and c2 share Colour, which appears before Shape; the void reply comes last; "bool"
  // contributes nothing.
  EXPECT_THAT(texts(ObservableReturns(i)),
              ElementsAre("Colour_red", "Colour_green", "Shape_round", "return"));
  EXPECT_THAT(texts(ObservableReturns(asModel(i))),
              ElementsAre("Colour_red", "Colour_green", "Shape_round", "return"));
  EXPECT_THAT(InputReturns(i), IsEmpty());
}

// Duplicates are dropped within a port, not across ports, so each group repeats the same four
// replies and ends with its void one. The unknown direction of u doesn't reduce its group.
TEST_F(EventSetsTest, ObservableRepliesOfComponentAreGroupedByPort) {
  EXPECT_THAT(texts(ObservableReturns(c)),
              ElementsAre("p.Colour_red", "p.Colour_green", "p.Shape_round", "p.return",
                          "r.Colour_red", "r.Colour_green", "r.Shape_round", "r.return",
                          "u.Colour_red", "u.Colour_green", "u.Shape_round", "u.return"));
}

TEST_F(EventSetsTest, InputRepliesOnlyOfRequiredPortCalls) {
  // Of r's outputs, a gives "return" and c1 and c2 share the Colour values. Shape is absent
  // because s is an input there, and u adds nothing although u.x is among the component's outputs.
  EXPECT_THAT(texts(InputReturns(c)), ElementsAre("r.Colour_red", "r.Colour_green", "r.return"));
  EXPECT_THAT(texts(InputReturns(asModel(c))),
              ElementsAre("r.Colour_red", "r.Colour_green", "r.return"));
}

TEST_F(EventSetsTest, OnlyProvidedPortGivesNoInputReplies) {
  const ComponentDeclaration& server = m.addComponent(global, "Server");
  m.addPort(server, "p", idirProvided, &i);
  EXPECT_THAT(InputReturns(server), IsEmpty());
}

TEST_F(EventSetsTest, AddedBuiltinGivesVoidReplyAmongValuedEvents) {
  const InterfaceDeclaration& valued = m.addInterface(global, "V");
  m.addEvent(valued, "e", edirIn, &colour);
  m.addEvent(valued, "f", edirOut, &boolType);
  // Colour belongs to I, not to V, so its values are prefixed with the owning interface. The bool
  // event adds no reply, and with no void event there is no "return" yet.
  EXPECT_THAT(texts(ObservableReturns(valued)), ElementsAre("I.Colour_red", "I.Colour_green"));
  m.addEvent(valued, "optional", edirIn);
  EXPECT_THAT(texts(ObservableReturns(valued)),
              ElementsAre("I.Colour_red", "I.Colour_green", "return"));
  EXPECT_THAT(texts(ObservableEvents(valued)), ElementsAre("e", "f"));
}

// Without a behaviour there is nothing to search for internal events, and the queries must return
// empty lists instead of throwing.
TEST_F(EventSetsTest, ComponentWithoutPortsOrBehaviourHasNoEvents) {
  const ComponentDeclaration& bare = m.addComponent(global, "Bare");
  EXPECT_THAT(ObservableEvents(bare), IsEmpty());
  EXPECT_THAT(InputEvents(bare), IsEmpty());
  EXPECT_THAT(OutputEvents(bare), IsEmpty());
  EXPECT_THAT(InternalEvents(bare), IsEmpty());
  EXPECT_THAT(ObservableReturns(bare), IsEmpty());
  EXPECT_THAT(InputReturns(bare), IsEmpty());
}

}  // namespace
}  // namespace ozm
