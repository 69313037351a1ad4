// Names, roles, ports and trace-name lookup of interpreted instances.
#include <gtest/gtest.h>

#include "interpreter/ModelInstance.h"
#include "interpreter/OzmSemantics.h"
#include "ozm/Classification.h"
#include "ozm/EventSets.h"
#include "tests/interpreter/InterpreterFixture.h"

namespace interptest {
namespace {

// Pins what an interpreted instance answers about itself: its name and role, its ports, the
// direction of events, and the port and event behind a trace name. An instance is made from a
// model declaration or from a port; the latter acts as the port's interface but keeps the port's
// name and role. The model below gives one interface to a provided, a required and an external
// port, so differing answers come from the role alone. The last test loads a second model and
// compares remembered facts with the predicates they stand for.
const char* const PortsModel = R"(
namespace lib {
  interface IA {
    in void a();
    out void b();
    behaviour { on a: b; }
  }
  interface IT {
    in void arm();
    out void fire();
  }
}
component C {
  provides lib.IA p;
  requires lib.IA q;
  requires external lib.IA x;
  behaviour {
    requires ozm.async t;
    on p.a: {}
  }
}
)";

class ModelInstanceTest : public InterpreterFixture {
 protected:
  void SetUp() override { load(PortsModel); }
};

// A port that is found is kept even when the event is not: "x.nothing" and plain "x" both give x
// with a null event, while "r.a" gives neither, as C has no port r. t is declared inside the
// behaviour and is found all the same.
TEST_F(ModelInstanceTest, ComponentTraceNamesStandForPortEvents) {
  ModelInstance c(named<ozm::ModelDeclaration>("C"));
  struct Case {
    const char* name;
    const ozm::PortDeclaration* port;
    const ozm::EventDeclaration* event;
  } cases[] = {
      {"p.a", &port("p"), &event("a")},
      {"q.b", &port("q"), &event("b")},
      {"t.ack", &port("t"), &event("ack")},
      {"p.<<flush_queue>>", &port("p"), nullptr},
      {"x.nothing", &port("x"), nullptr},
      {"x", &port("x"), nullptr},
      {"r.a", nullptr, nullptr},
      {"", nullptr, nullptr},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(c.getPortEvent(k.name), ozm::PortEvent(k.port, k.event)) << k.name;
  }
}

TEST_F(ModelInstanceTest, InterfaceTraceNamesHaveNoPort) {
  ModelInstance i(named<ozm::ModelDeclaration>("IA"));
  EXPECT_EQ(i.getPortEvent("a"), ozm::PortEvent(nullptr, &event("a")));
  EXPECT_EQ(i.getPortEvent("x.a"), ozm::PortEvent());
  // "arm" is an event of IT, so finding it here would mean the lookup had left IA.
  EXPECT_EQ(i.getPortEvent("arm"), ozm::PortEvent());
  // Even an instance made from a port leaves the port null: its trace names are those of the
  // interface.
  ModelInstance portInstance(port("p"));
  EXPECT_EQ(portInstance.getPortEvent("b"), ozm::PortEvent(nullptr, &event("b")));
}

TEST_F(ModelInstanceTest, RolesAndNames) {
  struct Case {
    ModelInstance instance;
    const char* name;
    const char* role;
    // The roles overlap: each port instance is also an interface, and x is both required and
    // external, so code that tests for required ports meets external ones too.
    bool component, interface, required, provided, external;
  } cases[] = {
      {ModelInstance(named<ozm::ModelDeclaration>("C")), "C", "component", true, false, false,
       false, false},
      {ModelInstance(named<ozm::ModelDeclaration>("IA")), "IA", "interface", false, true, false,
       false, false},
      {ModelInstance(port("p")), "p", "provided", false, true, false, true, false},
      {ModelInstance(port("q")), "q", "required", false, true, true, false, false},
      {ModelInstance(port("x")), "x", "required external", false, true, true, false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(k.instance.getName(), k.name);
    EXPECT_EQ(k.instance.getRoleName(), k.role);
    EXPECT_EQ(k.instance.isComponent(), k.component);
    EXPECT_EQ(k.instance.isInterface(), k.interface);
    EXPECT_EQ(k.instance.isRequiredPort(), k.required);
    EXPECT_EQ(k.instance.isProvidedPort(), k.provided);
    EXPECT_EQ(k.instance.isExternalPort(), k.external);
  }
  ModelInstance portInstance(port("q"));
  EXPECT_FALSE(portInstance.isAnonymous());
  EXPECT_EQ(&portInstance.getModel(), &named<ozm::ModelDeclaration>("IA"));
  EXPECT_EQ(portInstance.port_instance, &port("q"));
}

TEST_F(ModelInstanceTest, PortsOfComponentsOnly) {
  ModelInstance c(named<ozm::ModelDeclaration>("C"));
  // The size is asserted first because the next line indexes the result. The ports come in
  // declaration order, p, q, x; t is not among them, since it belongs to the behaviour.
  ASSERT_EQ(c.getPorts().size(), 3u);
  EXPECT_EQ(c.getPorts()[2], &port("x"));
  ASSERT_EQ(c.getProvidesPorts().size(), 1u);
  EXPECT_EQ(c.getProvidesPorts()[0], &port("p"));
  ModelInstance i(named<ozm::ModelDeclaration>("IA"));
  EXPECT_TRUE(i.getPorts().empty());
  EXPECT_TRUE(i.getProvidesPorts().empty());
  EXPECT_TRUE(ModelInstance(port("p")).getProvidesPorts().empty());
}

TEST_F(ModelInstanceTest, OutputAndInputEventsCompareWholeNames) {
  ModelInstance c(named<ozm::ModelDeclaration>("C"));
  // Direction is seen from the component: it sends the out events of a provided port and the in
  // events of a required one. Hence p.b and q.a are outputs, though b is an out event and a an in
  // event of the same interface.
  EXPECT_TRUE(c.isOutputEvent("p.b"));
  EXPECT_TRUE(c.isOutputEvent("q.a"));
  EXPECT_FALSE(c.isOutputEvent("p.a"));
  EXPECT_FALSE(c.isOutputEvent("b"));
  EXPECT_TRUE(c.isInputEvent("p.a"));
  EXPECT_TRUE(c.isInputEvent("q.b"));
  EXPECT_FALSE(c.isInputEvent("p.b"));
  ModelInstance i(named<ozm::ModelDeclaration>("IA"));
  EXPECT_TRUE(i.isOutputEvent("b"));
  EXPECT_FALSE(i.isOutputEvent("a"));
}

// What the tables remember of a statement or a port is what the model's own predicates say.
TEST_F(ModelInstanceTest, RememberedFactsAreThoseOfTheModel) {
  load(R"(
interface IServer {
  in void work();
  out void note();
  behaviour {
    on work: { note; }
    on optional: { note; }
  }
}
component Relay {
  provides IServer p;
  requires IServer r;
  behaviour {
    requires ozm.async t;
    bool busy = false;
    on p.work(): { r.work(); t.req(); busy = true; }
    on r.note: { p.note; }
    on t.ack: illegal;
  }
}
)");
  const ModelInstance relay(named<ozm::ModelDeclaration>("Relay"));
  int actions = 0;
  for (const ozm::BehaviourStatement* st : all<ozm::BehaviourStatement>()) {
    const ActionFacts& facts = relay.actionOf(*st);
    EXPECT_EQ(facts.event, ozm::tryGetActionEventInstance(*st));
    EXPECT_EQ(facts.illegal, ozm::IsIllegal(*st));
    // Whether a statement is illegal is compared for every statement, but the facts below describe
    // an event, and portEventOf needs one to refer to.
    if (facts.event == nullptr) continue;
    ++actions;
    EXPECT_EQ(facts.eventCall, OzmSemantics::IsEventCallAction(*st));
    EXPECT_EQ(facts.internal, OzmSemantics::IsInternalAction(*st));
    EXPECT_EQ(relay.portEventOf(*facts.event), ozm::PortEvent(*facts.event));
    EXPECT_EQ(textOf(facts.name), facts.event->getName());
    // Asking again must give the same object, not an equal one, so the reference held in facts
    // stays good across lookups.
    EXPECT_EQ(&relay.actionOf(*st), &facts) << "found once";
  }
  // Without this count the loop would also pass if no statement had an event.
  EXPECT_GE(actions, 6) << "every action of Relay and IServer";
  for (const char* name : {"p.work", "r.note", "r.work", "p.note", "r.return", "t.ack", "x"}) {
    for (const char* portName : {"p", "r", "t"}) {
      const ozm::PortDeclaration& pd = port(portName);
      // Each name is tried on each port, 7 by 3, so names of another port, a reply and a name
      // without a dot are covered as well. The instance takes the interned name, the model's
      // predicate the plain text.
      EXPECT_EQ(relay.isPortInput(pd, internText(name)), ozm::IsPortInputEvent(pd, name))
          << portName << " " << name;
    }
  }
}

}  // namespace
}  // namespace interptest
