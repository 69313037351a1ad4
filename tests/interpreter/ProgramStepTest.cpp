// Recorded steps: factories, names in traces, synchronisation kinds, the step order of the
// livelock test, the silent stretch it searches, and the persistent step list.
#include <gtest/gtest.h>

#include <stdexcept>
#include <typeinfo>

#include "interpreter/ProgramStep.h"
#include "interpreter/SilentStretch.h"
#include "interpreter/StateKey.h"
#include "tests/interpreter/InterpreterFixture.h"

namespace interptest {
namespace {

// Checks recorded steps and the two structures that take them in: ProgramTrace, the list whose
// copies share steps, and SilentStretch, which looks for an earlier step that the newest one
// repeats. SetUp loads this model and makes three variable vectors: for the component, for the
// interface alone, and for the interface as seen through port p. The step factories take one of
// these vectors and an activation event, and the choice of vector decides whether a step has a
// port. Where sharing matters the tests compare addresses, and where lifetime matters they watch a
// step through a weak pointer.
const char* const StepsModel = R"(
namespace lib {
  enum Color { Red, Green };
  interface IA {
    in void a();
    in bool q();
    in Color k();
    out void o();
    behaviour { on a: o; on q: reply(true); on k: reply(Color.Red); }
  }
}
component C {
  provides lib.IA p;
  requires lib.IA r;
  behaviour {
    requires ozm.async t;
    on p.a: { r.a; p.o; t.req; blocking r.a; }
  }
}
)";

class ProgramStepTest : public InterpreterFixture {
 protected:
  void SetUp() override {
    // Comes first, because the instances below are looked up in the loaded model.
    load(StepsModel);
    component = std::make_unique<StateVector>(instanceOf("C"));
    iface = std::make_unique<StateVector>(instanceOf("IA"));
    portP = std::make_unique<StateVector>(portInstance("p"));
  }
  /// The trigger of the interface's handler of `name`, or the component's "p.a".
  const ozm::EventInstance& trigger(const std::string& name) {
    return named<ozm::EventInstance>(name);
  }
  /// The statements of the component's handler: r.a; p.o; t.req; blocking r.a;
  ozm::ConstBehaviourStatementVec componentBody() {
    // An event instance used as a trigger has the on-statement as its parent, and from there the
    // way leads to the body.
    const auto& handler = om::AsType<ozm::OnEventStatement>(trigger("p.a").getParent());
    return om::AsType<ozm::CompoundStatement>(handler.getStatement()).getStatements();
  }

  // An empty event, passed where the activation does not matter.
  ozm::PortEvent none;
  std::unique_ptr<StateVector> component, iface, portP;
};

TEST_F(ProgramStepTest, StepListSharesItsPrefix) {
  ProgramTrace node;
  EXPECT_EQ(node.size(), 0u);
  EXPECT_TRUE(node.ToVector().empty());
  EXPECT_EQ(node.newest(), nullptr);
  std::vector<ProgramStepPtr> steps;
  for (int i = 0; i < 3; ++i) {
    // The test keeps its own pointers, so that the lists can be compared step by step by address.
    steps.push_back(ProgramStep::Error("e" + std::to_string(i), *iface, none));
    node.push(steps.back());
  }
  EXPECT_EQ(node.size(), 3u);
  EXPECT_EQ(node.ToVector(), steps);
  // Held by pointer so that this branch can be destroyed before the other one.
  auto left = std::make_unique<ProgramTrace>(node);
  ProgramTrace right = node;
  left->push(ProgramStep::Initialize(*iface, none));
  // Both branches now append a fourth step after the same three; neither may see the other's.
  right.push(ProgramStep::Initialize(*component, none));
  EXPECT_EQ(left->ToVector().size(), 4u);
  EXPECT_EQ(left->ToVector()[2], steps[2]);
  EXPECT_NE(left->newest(), right.newest());
  EXPECT_EQ(node.ToVector(), steps) << "appending to a copy leaves the original as it was";
  left.reset();
  EXPECT_EQ(right.ToVector()[0], steps[0]) << "releasing a branch keeps the shared prefix";
  // Taking off its own step brings the branch back to exactly the three shared ones.
  right.pop();
  EXPECT_EQ(right.ToVector(), steps);
}

// Copies share the steps in runs, appended to in place: every copy must still read exactly the
// steps it recorded, whichever copy went on first, and however the copies pop and push.
TEST_F(ProgramStepTest, StepListCopiesReadTheirOwnStepsWhoeverAppendsFirst) {
  const auto step = [this](const std::string& name) {
    return ProgramStep::Error(name, *iface, none);
  };
  // Reads a list by steps() and checks that ToVector, size and newest agree with it, so each use
  // below tests all four ways of reading.
  const auto names = [](const ProgramTrace& list) {
    std::vector<std::string> result;
    for (const ProgramStep* s : list.steps()) result.push_back(s->getErrorMsg());
    EXPECT_EQ(list.ToVector().size(), result.size());
    EXPECT_EQ(list.size(), result.size());
    EXPECT_EQ(list.newest(), result.empty() ? nullptr : list.steps().back());
    return result;
  };
  using Names = std::vector<std::string>;
  ProgramTrace parent;
  parent.push(step("a"));
  ProgramTrace child = parent;
  child.push(step("c1"));   // appended in place: the parent reads none of it
  parent.push(step("p1"));  // the parent goes on in a run of its own
  EXPECT_EQ(names(child), (Names{"a", "c1"}));
  EXPECT_EQ(names(parent), (Names{"a", "p1"}));

  ProgramTrace sibling = child;
  sibling.pop();
  // The sibling held a and c1; after two pops it is empty, although the shared steps still exist
  // for the others.
  sibling.pop();
  EXPECT_TRUE(names(sibling).empty()) << "popped back past the start of its runs";
  sibling.push(step("s1"));
  child.pop();
  // c2 takes the place of c1 in the child, while the sibling has gone on with s1 and the parent
  // with p1.
  child.push(step("c2"));
  EXPECT_EQ(names(sibling), (Names{"s1"}));
  EXPECT_EQ(names(child), (Names{"a", "c2"}));
  EXPECT_EQ(names(parent), (Names{"a", "p1"}));

  // A copy that alone reads its run writes over the steps it took off, which are then released.
  ProgramTrace alone;
  alone.push(step("x"));
  // Watches the step without keeping it alive. The inner block and the move leave the list as its
  // only owner.
  std::weak_ptr<ProgramStep> dropped;
  {
    ProgramStepPtr y = step("y");
    dropped = y;
    alone.push(std::move(y));
  }
  // Popping only shortens the list; the step stays in its place until the next push writes there
  // and releases it.
  alone.pop();
  EXPECT_FALSE(dropped.expired()) << "kept until written over";
  alone.push(step("z"));
  EXPECT_TRUE(dropped.expired());
  EXPECT_EQ(names(alone), (Names{"x", "z"}));
}

// A long list fills run after run; its copies still read every step in order, also after
// popping back across the start of a run.
TEST_F(ProgramStepTest, LongStepListReadsInOrderAcrossItsRuns) {
  std::vector<ProgramStepPtr> pushed;
  ProgramTrace list;
  for (int i = 0; i < 10000; ++i) {
    pushed.push_back(ProgramStep::Error("x", *iface, none));
    list.push(pushed.back());
  }
  EXPECT_EQ(list.ToVector(), pushed);
  ProgramTrace shorter = list;
  // Leaves 4000 of the 10000 steps; the push after it makes 4001.
  for (int i = 0; i < 6000; ++i) shorter.pop();
  shorter.push(ProgramStep::Error("y", *iface, none));
  const std::vector<const ProgramStep*> steps = shorter.steps();
  ASSERT_EQ(steps.size(), 4001u);
  // ASSERT stops at the first difference instead of reporting thousands.
  for (std::size_t i = 0; i < 4000; ++i) ASSERT_EQ(steps[i], pushed[i].get()) << i;
  EXPECT_EQ(steps.back()->getErrorMsg(), "y");
  EXPECT_EQ(list.ToVector(), pushed) << "the longer copy keeps its steps";
}

TEST_F(ProgramStepTest, LongChainOfRunsIsReleasedWithoutRecursion) {
  ProgramTrace list;
  for (int i = 0; i < 200000; ++i) {
    // The branch lives for one round only, but by appending first it takes the place after the
    // shared steps. The list must then start a new run, so the loop builds a chain of 200000 runs.
    ProgramTrace branch = list;
    branch.push(ProgramStep::Error("b", *iface, none));
    // The branch went on first: the list begins a run of its own at every step.
    list.push(ProgramStep::Error("l", *iface, none));
  }
  EXPECT_EQ(list.size(), 200000u);
  // Drops the last holder of the chain. If each run released the one before it by a nested call,
  // the calls would go 200000 deep and could exhaust the stack.
  list = ProgramTrace();
}

TEST_F(ProgramStepTest, LongStepListIsReleasedWithoutRecursion) {
  ProgramTrace list;
  // Here nothing competes for the end of the list, so this is the case of many steps without the
  // forced chain of runs.
  for (int i = 0; i < 500000; ++i) list.push(ProgramStep::Error("x", *iface, none));
  EXPECT_EQ(list.size(), 500000u);
  list = ProgramTrace();
}

// Steps that the list makes itself share the snapshot of the step before them while the
// variables stay the very same version; changed variables get a snapshot of their own, and the
// earlier steps still show what they were taken on. Their holders keep them past the list.
TEST_F(ProgramStepTest, RecordedStepsShareOnlySnapshotsOfTheSameVersion) {
  const auto& handler = om::AsType<ozm::OnEventStatement>(trigger("p.a").getParent());
  const auto& body = om::AsType<ozm::CompoundStatement>(handler.getStatement());
  StateVector variables = *component;
  // The baseline count: steps recorded before the context is opened must go on showing this
  // number.
  const std::size_t frames = variables.frameCount();
  ProgramTrace list;
  list.record(StepFacts::Error("a"), variables, none);
  list.record(StepFacts::Error("b"), variables, none);
  // Changes the variables between b and c, so c needs its own snapshot with one frame more, while
  // a and b keep sharing theirs.
  variables.OpenContext(body);
  list.record(StepFacts::Error("c"), variables, none);
  std::vector<const ProgramStep*> steps = list.steps();
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(&steps[0]->getState(), &steps[1]->getState());
  EXPECT_NE(&steps[1]->getState(), &steps[2]->getState());
  EXPECT_EQ(steps[1]->getState().frameCount(), frames);
  EXPECT_EQ(steps[2]->getState().frameCount(), frames + 1);

  // A copy that alone reads its run writes over the steps it took off.
  list.pop();
  // Closing the context returns to the version that a and b were recorded on, so d can share their
  // snapshot again. The step c, which had the other one, has been popped.
  variables.CloseContext();
  list.record(StepFacts::Error("d"), variables, none);
  steps = list.steps();
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[2]->getErrorMsg(), "d");
  EXPECT_EQ(&steps[2]->getState(), &steps[0]->getState()) << "back on the first version";

  ProgramTrace branch = list;
  branch.record(StepFacts::Error("e"), variables, none);
  list.record(StepFacts::Error("f"), variables, none);
  // These pointers are taken before both lists are cleared, and they alone must keep the steps and
  // their snapshots: a, b, d and e.
  const std::vector<ProgramStepPtr> held = branch.ToVector();
  list.clear();
  branch.clear();
  ASSERT_EQ(held.size(), 4u);
  EXPECT_EQ(held[2]->getErrorMsg(), "d");
  EXPECT_EQ(held[3]->getErrorMsg(), "e");
  EXPECT_EQ(held[3]->getState().frameCount(), frames);

  // Pushed and recorded steps mix in one run; written over, each is released its own way.
  ProgramTrace mixed;
  const ProgramStepPtr first = ProgramStep::Error("p", *iface, none);
  mixed.push(first);
  mixed.record(StepFacts::Error("r"), variables, none);
  std::weak_ptr<ProgramStep> dropped;
  {
    ProgramStepPtr q = ProgramStep::Error("q", *iface, none);
    dropped = q;
    mixed.push(std::move(q));
  }
  mixed.pop();
  mixed.pop();
  // The list was p, r, q; two pops leave p, and s goes into the place of r. The step q, which
  // stood behind it, is released by the same write.
  mixed.record(StepFacts::Error("s"), variables, none);
  EXPECT_TRUE(dropped.expired());
  const std::vector<ProgramStepPtr> kept = mixed.ToVector();
  ASSERT_EQ(kept.size(), 2u);
  // A pushed step comes back as the very object that went in.
  EXPECT_EQ(kept[0], first);
  EXPECT_EQ(kept[1]->getErrorMsg(), "s");
}

TEST_F(ProgramStepTest, KindNames) {
  ozm::ConstBehaviourStatementVec body = componentBody();
  ASSERT_EQ(body.size(), 4u);
  const IntStateVariableValue one(1);
  // The first column makes the step and the second is its expected kind name. For statements the
  // name follows the statement: an action has a name of its own, while the blocking statement gets
  // the general one.
  struct Case {
    ProgramStepPtr step;
    const char* name;
  } cases[] = {
      {ProgramStep::Statement(*body[0], *component, none), "ActionStatement"},
      {ProgramStep::Statement(*body[3], *component, none), "ozm::BehaviourStatement"},
      {ProgramStep::ValuedReturnAssignment(*body[0], one, *component, none), "ReturnAssignement"},
      {ProgramStep::OnEvent(trigger("a"), *iface, none), "OnEvent"},
      {ProgramStep::Dequeue(none, *iface, none), "Dequeue"},
      {ProgramStep::ThreadExit(none, *iface, none), "ThreadExit"},
      {ProgramStep::Initialize(*iface, none), "Initialize"},
      {ProgramStep::Error("boom", *iface, none), "Error"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.step->getStepKindName(), c.name);
}

TEST_F(ProgramStepTest, NamesInTraces) {
  ozm::ConstBehaviourStatementVec body = componentBody();
  const BoolStateVariableValue yes(true);
  const EnumStateVariableValue red(named<ozm::EnumValueDeclaration>("Red"));
  const ozm::PortEvent pa(&port("p"), &event("a"));
  // The vector decides the prefix: the same trigger reads "p.a" on portP and "a" on iface. A step
  // with neither event nor value shows its kind, such as PSK_Initialize, but entering a thread
  // without an event shows tau.
  struct Case {
    ProgramStepPtr step;
    const char* net;
  } cases[] = {
      {ProgramStep::OnEvent(trigger("a"), *portP, none), "p.a"},
      {ProgramStep::OnEvent(trigger("a"), *iface, none), "a"},
      {ProgramStep::Initialize(*portP, none), "p.PSK_Initialize"},
      {ProgramStep::Initialize(*iface, none), "PSK_Initialize"},
      {ProgramStep::Statement(*body[1], *component, none), "p.o"},
      {ProgramStep::Enqueue(pa, *component, none), "p.a"},
      {ProgramStep::ThreadEnter(none, *component, none), "tau"},
      {ProgramStep::OnEventValuedReturn(trigger("q"), yes, *iface, none), "true"},
      {ProgramStep::OnEventValuedReturn(trigger("q"), yes, *portP, none), "p.true"},
      {ProgramStep::ActionValuedReturn(trigger("k"), red, *iface, none), "Color_Red"},
      {ProgramStep::OnEventVoidReturn(trigger("p.a"), *component, none), "p.return"},
      {ProgramStep::Error("boom", *portP, none), "p.PSK_Error"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.step->to_net_string(), c.net) << c.net;
  // This name is the bare kind even where the step has an event and a port: the trigger a on port
  // p gives PSK_OnEvent, not "p.a".
  EXPECT_EQ(ProgramStep::ThreadExit(none, *iface, none)->getObservableEventName(),
            "PSK_ThreadExit");
  EXPECT_EQ(ProgramStep::OnEvent(trigger("a"), *portP, none)->getObservableEventName(),
            "PSK_OnEvent");
}

TEST_F(ProgramStepTest, SynchronisationKinds) {
  ozm::ConstBehaviourStatementVec body = componentBody();
  const ozm::PortEvent pa(&port("p"), &event("a"));
  const ozm::PortEvent treq(&port("t"), &event("req"));
  // Type and sync are separate answers. A call on the internal port t has type ST_Call and an
  // enqueue of its event has ST_Notification, yet neither synchronises, since that port belongs to
  // the component's own behaviour.
  struct Case {
    const char* what;
    ProgramStepPtr step;
    SyncType type;
    bool sync;
  } cases[] = {
      {"call", ProgramStep::Statement(*body[0], *component, none), ST_Call, true},
      {"send", ProgramStep::Statement(*body[1], *component, none), ST_None, false},
      {"internal call", ProgramStep::Statement(*body[2], *component, none), ST_Call, false},
      {"tau enter", ProgramStep::ThreadEnter(none, *component, none), ST_None, false},
      {"event enter", ProgramStep::ThreadEnter(pa, *component, none), ST_Call, true},
      {"model enter", ProgramStep::ThreadEnter(named<ozm::ModelDeclaration>("C"), *component, none),
       ST_None, false},
      {"receive", ProgramStep::Receive(pa, *component, none), ST_Notification, true},
      {"enqueue", ProgramStep::Enqueue(pa, *component, none), ST_Notification, true},
      {"internal enqueue", ProgramStep::Enqueue(treq, *component, none), ST_Notification, false},
      {"return", ProgramStep::OnEventVoidReturn(trigger("a"), *iface, none), ST_Return, true},
      {"block", ProgramStep::Block(pa, *component, none), ST_None, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.step->getSynchronizationType(), c.type) << c.what;
    EXPECT_EQ(c.step->isSynchronizationStep(), c.sync) << c.what;
  }
  try {
    // An enqueue is judged by its event's port, so an event without one cannot be answered and
    // throws.
    ProgramStep::Enqueue(none, *component, none)->isSynchronizationStep();
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "PortEvent has no port");
  }
}

TEST_F(ProgramStepTest, FactoriesRecordWhatTheStepIsAbout) {
  ozm::ConstBehaviourStatementVec body = componentBody();
  ProgramStepPtr action = ProgramStep::Statement(*body[0], *component, none);
  // Compared by address: the step refers to the event instance in the model. The port and event
  // are found from it.
  EXPECT_EQ(action->eventInstance, &named<ozm::EventInstance>("r.a"));
  EXPECT_EQ(action->getRecordedPortEvent(), ozm::PortEvent(&port("r"), &event("a")));
  EXPECT_EQ(action->getLocation(), body[0]);
  EXPECT_TRUE(action->isAction() && action->isEventCallAction() && !action->isInternalAction());
  EXPECT_EQ(action->tryGetPort(), &port("r"));
  // The blocking statement contains r.a, but the step does not look inside it for an event.
  EXPECT_EQ(ProgramStep::Statement(*body[3], *component, none)->eventInstance, nullptr);

  ProgramStepPtr enqueue = ProgramStep::Enqueue(none, *component, none);
  // With no statement to point at, an enqueue is located at the component's behaviour, and an
  // initialisation at its model.
  EXPECT_EQ(enqueue->getLocation(), &named<ozm::ModelDeclaration>("C").getBehaviour());
  ProgramStepPtr init = ProgramStep::Initialize(*portP, none);
  EXPECT_EQ(init->getLocation(), &named<ozm::ModelDeclaration>("IA"));
  EXPECT_EQ(init->tryGetPort(), &port("p"));
  EXPECT_EQ(ProgramStep::Receive(none, *iface, none)->getLocation(), nullptr);
  // The trigger only serves to make the step; a receive does not keep the instance itself.
  EXPECT_EQ(ProgramStep::Receive(trigger("a"), *iface, none)->eventInstance, nullptr);
  try {
    ProgramStep::Initialize(*iface, none)->getPort();
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "ProgramStep not associated with a port");
  }

  ProgramStepPtr onEvent = ProgramStep::OnEvent(trigger("a"), *portP, none);
  // The recorded event has no port, because the interface's trigger names none. getPortEvent fills
  // it in from the vector, here p.
  EXPECT_EQ(onEvent->getRecordedPortEvent().port, nullptr);
  EXPECT_EQ(onEvent->getPortEvent(), ozm::PortEvent(&port("p"), &event("a")));
  EXPECT_EQ(ProgramStep::Error("boom", *iface, none)->getErrorMsg(), "boom");
}

TEST_F(ProgramStepTest, RepliesCarryTheirValue) {
  const BoolStateVariableValue no(false);
  ProgramStepPtr reply = ProgramStep::OnEventValuedReturn(trigger("q"), no, *iface, none);
  EXPECT_TRUE(reply->hasValue());
  EXPECT_EQ(reply->getValue()->str(), "false");
  // The reply's type comes from the declaration of q, which returns bool.
  EXPECT_EQ(reply->getPortReturn().type, &named<ozm::TypeDeclaration>("bool"));
  EXPECT_EQ(reply->getPortReturn().interface, &named<ozm::InterfaceDeclaration>("IA"));
  EXPECT_FALSE(reply->getPortReturn().bval);
  ProgramStepPtr onPort = ProgramStep::ActionVoidReturn(trigger("p.a"), *component, none);
  EXPECT_EQ(onPort->getPortReturn().port, &port("p"));
  // A void reply has a port but no type.
  EXPECT_EQ(onPort->getPortReturn().type, nullptr);
  EXPECT_EQ(onPort->tryGetPort(), &port("p"));
  // The value must fit the event's declared type: q returns bool, so an integer value fails the
  // cast.
  EXPECT_THROW(
      ProgramStep::OnEventValuedReturn(trigger("q"), IntStateVariableValue(1), *iface, none),
      std::bad_cast);
}

// A step keeps its facts in fewer words than the facts take: each comes back as it went in,
// whatever its neighbours on the same instance hold.
TEST_F(ProgramStepTest, StepsGiveBackTheirFacts) {
  const ozm::ConstBehaviourStatementVec body = componentBody();
  const ozm::EventInstance& q = trigger("q");
  const BoolStateVariableValue yes(true);
  const std::string text = "broken";
  const ozm::PortEvent pa(&port("p"), &event("a")), ra(&port("r"), &event("a"));
  // One entry for each way of naming a subject: statement, model, event instance, port event,
  // error text, and some with a value besides.
  std::vector<StepFacts> table = {
      instanceOf("C")->stepOf(*body[0]),
      StepFacts::OfModel(PSK_ThreadEnter, named<ozm::ModelDeclaration>("C")),
      StepFacts::OnEventReturn(q, &yes),
      StepFacts::ValuedReturnAssignment(*body[1], yes),
      StepFacts::Receive(ra),
      StepFacts::OfPortEvent(PSK_Block, ozm::PortEvent(&port("r"))),
      StepFacts::Error(text, body[2]),
      StepFacts::Receive(trigger("a")),
      StepFacts::Enqueue(*instanceOf("C"), pa),
      StepFacts::Initialize(*instanceOf("IA")),
  };
  // A location apart from what the step names, and none where it names an event instance.
  table.push_back(StepFacts::ValuedReturnAssignment(*body[1], yes));
  // Overrides the location that the factory chose, so the step must store it separately from its
  // statement body[1].
  table.back().location = body[3];
  table.push_back(StepFacts::OnEventReturn(q, nullptr));
  table.back().location = nullptr;
  // Cycled by k % 3, so neighbouring steps differ in their activation, and every third one has
  // none.
  const ozm::PortEvent activations[] = {pa, none, ra};
  // All steps are made before the first is read back, so one that disturbed another's facts would
  // be noticed.
  std::vector<ProgramStepPtr> steps;
  for (std::size_t k = 0; k < table.size(); ++k)
    steps.push_back(ProgramStep::Of(table[k], *component, activations[k % 3]));
  for (std::size_t k = 0; k < table.size(); ++k) {
    SCOPED_TRACE(k);
    const StepFacts& in = table[k];
    const StepFacts out = steps[k]->facts();
    EXPECT_EQ(out.kind, in.kind);
    EXPECT_EQ(out.eventCallAction, in.eventCallAction);
    EXPECT_EQ(out.internalAction, in.internalAction);
    EXPECT_EQ(out.statement, in.statement);
    EXPECT_EQ(out.eventInstance, in.eventInstance);
    EXPECT_EQ(out.expression, in.expression);
    EXPECT_EQ(out.model, in.model);
    EXPECT_EQ(out.location, in.location);
    EXPECT_EQ(out.portEvent, in.portEvent);
    EXPECT_EQ(out.hasValue(), in.hasValue());
    // Only a step with a value has one to read; the pointer must not be followed otherwise.
    if (in.hasValue()) {
      EXPECT_EQ(out.value->str(), in.value->str());
    }
    EXPECT_EQ(out.errorText != nullptr, in.errorText != nullptr);
    EXPECT_EQ(steps[k]->getErrorMsg(), in.errorText != nullptr ? *in.errorText : "");
    EXPECT_EQ(steps[k]->getActivationEvent(), activations[k % 3]);
  }
  // This entry already names a model. With a statement added it has two subjects, which a step
  // cannot hold, so making it throws.
  StepFacts twoSubjects = table[1];
  twoSubjects.statement = body[0];
  EXPECT_THROW(ProgramStep::Of(twoSubjects, *component, none), std::logic_error);
}

TEST_F(ProgramStepTest, StepOrderOfTheLivelockTest) {
  ozm::ConstBehaviourStatementVec body = componentBody();
  const auto& scope = om::AsType<ozm::CompoundStatement>(*body[0]->tryGetParent());
  StateVector deeper(*component);
  // Opens the same scope once here and twice in deepest, which stands for a behaviour that came
  // back to the statement with one more frame.
  deeper.OpenContext(scope);
  StateVector deepest(deeper);
  deepest.OpenContext(scope);
  // The same statement once more with its scope opened again: a candidate for a hidden loop.
  ProgramStepPtr first = ProgramStep::Statement(*body[0], deeper, none);
  ProgramStepPtr again = ProgramStep::Statement(*body[0], deepest, none);
  EXPECT_TRUE(*first <= *again);
  // The order has a direction: the step with more open frames is not below the one with fewer.
  EXPECT_FALSE(*again <= *first);
  // Another statement, or another kind of step in the next line, makes two steps incomparable even
  // on the same variables.
  EXPECT_FALSE(*first <= *ProgramStep::Statement(*body[1], deeper, none));
  EXPECT_FALSE(*first <= *ProgramStep::Block(none, deeper, none));
  const IntStateVariableValue one(1);
  ProgramStepPtr r1 = ProgramStep::ValuedReturnAssignment(*body[0], one, *component, none);
  ProgramStepPtr r2 = ProgramStep::ValuedReturnAssignment(*body[0], one, *component, none);
  // Steps with a value are not ordered by content: r1 and r2 are made from the same arguments, yet
  // r1 is below itself alone.
  EXPECT_FALSE(*r1 <= *r2);
  EXPECT_TRUE(*r1 <= *r1);
  EXPECT_TRUE(r1->isLessEqual(*r1));
  const ozm::PortEvent pa(&port("p"), &event("a"));
  EXPECT_TRUE(*ProgramStep::Receive(pa, deeper, none) <= *ProgramStep::Receive(pa, deepest, none));
  // The same event on different ports is not enough; the port counts too.
  EXPECT_FALSE(*ProgramStep::Receive(pa, *component, none) <=
               *ProgramStep::Receive(ozm::PortEvent(&port("r"), &event("a")), *component, none));
}

/// Records a step as a state that does not keep it: the stretch copies what it reads.
bool record(std::shared_ptr<SilentStretch>& stretch, const ProgramStep& step) {
  return SilentStretch::record(stretch, step.facts(), step.getState(), step.getActivationEvent());
}

// Blocks on different events share the stretch's index key but are never below each other, so
// they all probe one chain, past the table's first growth.
TEST_F(ProgramStepTest, SilentStretchFindsARepeatAmongStepsOfOneKey) {
  std::vector<ozm::PortEvent> events;
  for (const char* p : {"p", "r"}) {
    for (const char* e : {"a", "q", "k", "o"}) events.emplace_back(&port(p), &event(e));
    // A port without an event is one more distinct case, which gives five for each port and ten in
    // all.
    events.emplace_back(&port(p), nullptr);
  }
  auto block = [this](const ozm::PortEvent& pe) {
    return ProgramStep::Block(pe, *component, none);
  };
  std::shared_ptr<SilentStretch> stretch;
  for (const ozm::PortEvent& pe : events) {
    EXPECT_TRUE(record(stretch, *block(pe))) << pe.str();
    EXPECT_FALSE(stretch->newestRepeats()) << pe.str();
  }
  std::shared_ptr<SilentStretch> copy = stretch;
  // The events differ from each other, so only this second block on p.o repeats an earlier one.
  // Recording goes through a reference to the pointer, so copy can be given a stretch of its own
  // while stretch keeps the shared one.
  record(copy, *block(events[3]));
  EXPECT_TRUE(copy->newestRepeats());
  EXPECT_FALSE(stretch->newestRepeats()) << "recording in a copy leaves the shared stretch";

  // A step that is forgotten (an error replaced by the next one) is no longer searched, also
  // once the key has moved it into the table.
  record(copy, *ProgramStep::Error("first", *component, none));
  StateKey settled;
  // The key itself is not checked here. The call is made for its effect on the stretch, so that
  // forgetting is tested on a step already moved into the table.
  SilentStretch::appendKey(copy, settled);
  SilentStretch::forgetNewest(copy);
  record(copy, *ProgramStep::Error("first", *component, none));
  // Had the forgotten error stayed in the table, this one would count as its repeat.
  EXPECT_FALSE(copy->newestRepeats());
  record(copy, *ProgramStep::Error("again", *component, none));
  // The texts "first" and "again" differ, yet the second error repeats the first: the text plays
  // no part in the comparison.
  EXPECT_TRUE(copy->newestRepeats());

  const ProgramStepPtr sync = ProgramStep::Receive(events[0], *component, none);
  // A receive synchronises, so it is not kept and ends the stretch. The return value tells the
  // caller that nothing was recorded.
  EXPECT_FALSE(record(copy, *sync));
  ASSERT_NE(copy, nullptr) << "a stretch of one state alone is emptied for reuse";
  EXPECT_TRUE(SilentStretch::isEmpty(copy));
  StateKey absent, emptied;
  SilentStretch::appendKey(nullptr, absent);
  SilentStretch::appendKey(copy, emptied);
  // An emptied stretch must add the same bytes to a key as none at all; otherwise equal states
  // would get different keys depending on whether a stretch was reused.
  EXPECT_EQ(absent.bytes, emptied.bytes);
  std::shared_ptr<SilentStretch> shared = stretch;
  record(shared, *sync);
  // The pointer is dropped instead of emptied, because emptying would wipe the steps that stretch
  // still reads. The last check confirms it: p.o is still found there.
  EXPECT_EQ(shared, nullptr) << "a shared stretch ends without being changed";
  record(stretch, *block(events[3]));
  EXPECT_TRUE(stretch->newestRepeats());
}

// A step that carries a value is below no other step and ends nothing: the stretch does not keep
// it, and the step before it stays the newest kept.
TEST_F(ProgramStepTest, SilentStretchKeepsNoStepWithAValue) {
  const BoolStateVariableValue yes(true);
  std::shared_ptr<SilentStretch> stretch;
  const ProgramStepPtr blocked =
      ProgramStep::Block(ozm::PortEvent(&port("p"), &event("a")), *component, none);
  record(stretch, *blocked);
  // The second record makes the newest step a repeat, which is the state that the valued step must
  // leave untouched.
  record(stretch, *blocked);
  const ozm::BehaviourStatement& st = *componentBody().front();
  EXPECT_FALSE(record(stretch, *ProgramStep::ValuedReturnAssignment(st, yes, *component, none)));
  // The return value is false, as for a synchronising step, but here the stretch goes on. A caller
  // cannot tell the two apart by that value alone.
  ASSERT_NE(stretch, nullptr);
  EXPECT_TRUE(stretch->newestRepeats());
}

}  // namespace
}  // namespace interptest
