// The model state's construction, copies and identities, verdicts and their message texts,
// the recording of error steps, the provided-port claim and the trace position.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "StateFixture.h"

namespace statetest {
namespace {

// Drives single ModelState objects by hand, without a search: each test builds a root state from
// this model text, changes it through its methods or fields, and then checks the verdict flags,
// the message and the recorded steps. The fixture loads the text before each test; rootOf makes a
// root for a named model, with an optional event trace, and rootOfPort makes one for a port of the
// component. Identities come from the static counter ModelState::next_oid, which outlives a test,
// so expectations are written relative to a root's own oid. Copies are checked in both directions:
// what they share with their origin and what must stay apart.
const char* const Lamp = R"(
interface ILamp {
  in void start();
  out void lit();
  behaviour {
    on start: { lit; }
  }
}
interface IBare {
  in void e();
}
component Lamp {
  provides ILamp p;
  provides ILamp q;
  requires ILamp r;
  behaviour {
    on p.start: {}
  }
}
)";

class ModelStateTest : public StateFixture {
 protected:
  void SetUp() override { load(Lamp); }
};

TEST_F(ModelStateTest, CopiesTakeTheNextIdentityAndNameTheirOrigin) {
  auto root = rootOf("ILamp", {"start"});
  // A root has no origin, so it stands as its own parent.
  EXPECT_EQ(root->parent_oid, root->oid);
  ModelState copy(*root);
  // Holds only while no other state is made between the root and this copy, since each
  // construction takes one number. With a root at 5 the copy gets 6 and prints as (ILamp:5-6).
  EXPECT_EQ(copy.oid, root->oid + 1);
  EXPECT_EQ(copy.parent_oid, root->oid);
  EXPECT_EQ(copy.GetIdStr(),
            "(ILamp:" + std::to_string(root->oid) + "-" + std::to_string(root->oid + 1) + ")");
  // A later search goes on counting.
  auto second = rootOf("ILamp");
  EXPECT_EQ(second->oid, copy.oid + 1);
  EXPECT_EQ(second->GetIdStr(),
            "(ILamp:" + std::to_string(second->oid) + "-" + std::to_string(second->oid) + ")");
}

TEST_F(ModelStateTest, IdentityCounterWrapsPastItsLargestValue) {
  // The counter is shared by every test in the process, so its value is put back at the end. The
  // checks are EXPECT and not ASSERT, so a failed one does not skip that last line.
  const std::int32_t saved = ModelState::next_oid;
  ModelState::next_oid = INT32_MAX;
  auto root = rootOf("ILamp");
  ModelState copy(*root);
  EXPECT_EQ(root->oid, INT32_MAX);
  EXPECT_EQ(copy.oid, INT32_MIN);
  // The first dash separates parent and own identity, the second is the minus sign of -2147483648.
  EXPECT_EQ(copy.GetIdStr(), "(ILamp:2147483647--2147483648)");
  EXPECT_EQ(ModelState::next_oid, INT32_MIN + 1);
  ModelState::next_oid = saved;
}

TEST_F(ModelStateTest, RootStateRecordsTheInitialisationOnly) {
  auto root = rootOf("ILamp", {"start", "lit"});
  EXPECT_EQ(kinds(*root), std::vector<ProgramStepKind>{PSK_Initialize});
  EXPECT_FALSE(root->isDeadEnd);
  EXPECT_TRUE(root->IsIdle());
  // Construction only stores the two trace entries: the index stays 0 and no event is run.
  EXPECT_EQ(root->namedEventTrace.size(), 2u);
  EXPECT_EQ(root->namedEventTraceIndex, 0u);
  // Compared by address: the program counter points at the statement inside the model and not at a
  // copy of it.
  EXPECT_EQ(root->programCounter.TopStatement(), &root->GetModel().getBehaviour().getStatement());
}

TEST_F(ModelStateTest, ModelWithoutBehaviourIsAnErrorWithOnlyTheErrorStep) {
  auto root = rootOf("IBare", {"e"});
  EXPECT_TRUE(root->isDeadEnd);
  EXPECT_TRUE(root->IsProgramError());
  EXPECT_EQ(root->GetMessage(), "model has no behaviour: IBare");
  // The constructor itself gives the verdict, and the error step stands alone, with no
  // PSK_Initialize before it.
  EXPECT_EQ(kinds(*root), std::vector<ProgramStepKind>{PSK_Error});
  EXPECT_EQ(root->GetProgramTrace().back()->getErrorMsg(), "model has no behaviour: IBare");
}

TEST_F(ModelStateTest, ErrorRightAfterAnErrorTakesItsPlaceWithoutChangingCopies) {
  auto root = rootOf("ILamp");
  root->programError("first");
  ModelState copy(*root);
  // The record goes from Initialize, first to Initialize, second, so it stays at two steps. The
  // copy shares that record, so the replacement must not write into the step the copy still reads.
  root->programError("second");
  EXPECT_EQ(kinds(*root), (std::vector<ProgramStepKind>{PSK_Initialize, PSK_Error}));
  EXPECT_EQ(root->GetProgramTrace().back()->getErrorMsg(), "second");
  EXPECT_EQ(root->GetMessage(), "second");
  // The copy taken in between keeps its own view of the record.
  EXPECT_EQ(copy.GetProgramTrace().back()->getErrorMsg(), "first");
}

TEST_F(ModelStateTest, CopiesShareEarlierStepsAndAppendTheirOwn) {
  auto root = rootOf("ILamp");
  ModelState a(*root);
  ModelState b(*root);
  a.programError("a");
  // A dead end records nothing, so b stays at the one inherited step while a grows to two.
  b.deadend("b");
  EXPECT_EQ(a.GetProgramTrace().size(), 2u);
  EXPECT_EQ(b.GetProgramTrace().size(), 1u);
  // The pointers are equal: the copies refer to the same step object, not to two equal ones.
  EXPECT_EQ(a.GetProgramTrace().front(), root->GetProgramTrace().front());
  EXPECT_FALSE(root->isDeadEnd);
}

TEST_F(ModelStateTest, DeadEndHasAMessageButNoStep) {
  auto root = rootOf("ILamp");
  root->deadend("no way");
  EXPECT_TRUE(root->isDeadEnd);
  EXPECT_FALSE(root->IsProgramError());
  EXPECT_EQ(root->GetMessage(), "no way");
  EXPECT_EQ(kinds(*root), std::vector<ProgramStepKind>{PSK_Initialize});
}

TEST_F(ModelStateTest, HiddenLoopIsAnErrorOnlyInAComponent) {
  auto interface = rootOf("ILamp");
  // In an interface the loop stops the state as a mere dead end, with its own message; the same
  // call on the component below gives a program error.
  interface->tauLoop();
  EXPECT_TRUE(interface->isTauLoop);
  EXPECT_TRUE(interface->isDeadEnd);
  EXPECT_FALSE(interface->IsProgramError());
  EXPECT_EQ(interface->GetMessage(), "hidden loop found in program execution");

  auto component = rootOf("Lamp");
  component->tauLoop();
  EXPECT_TRUE(component->isTauLoop);
  EXPECT_TRUE(component->IsProgramError());
  EXPECT_EQ(component->GetMessage(), "livelock in model Lamp");
}

TEST_F(ModelStateTest, IllegalInAProvidedPortIsADeadEndThatPromotesToTheError) {
  auto port = rootOfPort("p");
  port->illegal();
  EXPECT_TRUE(port->isDeadEnd);
  EXPECT_FALSE(port->IsProgramError());
  EXPECT_TRUE(port->IsIllegal());
  // Until this call the verdict is only a dead end, although IsIllegal already holds. Promotion
  // keeps the text "illegal" instead of making up one about an implicit choice.
  port->PromoteToError();
  EXPECT_TRUE(port->IsProgramError());
  EXPECT_EQ(port->GetMessage(), "illegal");

  // An interface checked by itself and a component have no deferral: illegal is an error at once.
  // The required port below behaves the same, so among these four only the provided port waits for
  // promotion.
  for (const char* other : {"ILamp", "Lamp"}) {
    auto state = rootOf(other);
    state->illegal();
    EXPECT_TRUE(state->IsProgramError()) << other;
    EXPECT_TRUE(state->IsIllegal()) << other;
  }
  auto required = rootOfPort("r");
  required->illegal();
  EXPECT_TRUE(required->IsProgramError());
}

TEST_F(ModelStateTest, PromotionNamesTheEventThatADeclarativeChoiceDidNotTake) {
  const ozm::EventDeclaration& start = event("start");
  // The message depends on two inputs. An active state names its activation event; with an empty
  // event the name is empty, which leaves the leading blank in the second text. An inactive state
  // blames the trace instead.
  struct Case {
    bool active;
    ozm::PortEvent activation;
    std::string message;
  } cases[] = {
      {true, ozm::PortEvent(nullptr, &start), "start (implicitly) illegal"},
      {true, ozm::PortEvent(), " (implicitly) illegal"},
      {false, ozm::PortEvent(), "Invalid event trace"},
  };
  for (const Case& c : cases) {
    auto state = rootOf("ILamp", {"start"});
    state->isActive = c.active;
    state->activationEvent = c.activation;
    // This text does not survive: promotion replaces "stuck" in the message and records an error
    // step with the same new text.
    state->deadend("stuck");
    state->PromoteToError();
    EXPECT_TRUE(state->IsProgramError());
    EXPECT_EQ(state->GetMessage(), c.message);
    EXPECT_EQ(state->GetProgramTrace().back()->getErrorMsg(), c.message);
  }
}

TEST_F(ModelStateTest, PromotionOfAComponentFallsBackToTheQueueFront) {
  auto state = rootOf("Lamp", {"r.lit"});
  state->isActive = true;
  // No activation event is set here, so the queue's front entry supplies the name in the message.
  state->variables.enqueue("r.lit");
  state->deadend("stuck");
  state->PromoteToError();
  EXPECT_EQ(state->GetMessage(), "r.lit (implicitly) illegal");
}

TEST_F(ModelStateTest, OnlyOneProvidedPortMayBeClaimedPerCallContext) {
  const ozm::PortDeclaration& p = port("p");
  const ozm::PortDeclaration& q = port("q");
  auto state = rootOf("Lamp");
  state->claimProvidedPort(&p);
  // Claiming the port already held is no conflict, so several out-events on one port may follow
  // each other.
  state->claimProvidedPort(&p);
  EXPECT_FALSE(state->isDeadEnd);
  // Without the release the claim on q would fail, just as the later claim on p does while q is
  // held.
  state->releaseProvidedPort();
  state->claimProvidedPort(&q);
  EXPECT_FALSE(state->isDeadEnd);
  EXPECT_EQ(state->claimedProvidedPort, &q);

  state->claimProvidedPort(&p);
  EXPECT_TRUE(state->IsProgramError());
  EXPECT_EQ(state->GetMessage(),
            "Out-events on provides port p not allowed. Only out-events on provides port q "
            "allowed in current call context.");
  // The refused claim leaves the earlier holder in place.
  EXPECT_EQ(state->claimedProvidedPort, &q);
}

TEST_F(ModelStateTest, TraceIsConsumedUpToItsEndAndNoFurther) {
  auto state = rootOf("ILamp", {"start", "lit"});
  EXPECT_FALSE(state->isEventTraceEmpty());
  state->namedEventConsumed();
  state->namedEventConsumed();
  EXPECT_TRUE(state->isEventTraceEmpty());
  EXPECT_TRUE(state->isEventTraceConsumed());
  // The inner handler checks the text and throws again, because EXPECT_THROW must still see the
  // exception to check its type.
  EXPECT_THROW(
      try { state->namedEventConsumed(); } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unable to consume events beyond end of namedEventTrace");
        throw;
      },
      std::runtime_error);
  // The refused call leaves the index at the trace's length, 2.
  EXPECT_EQ(state->namedEventTraceIndex, 2u);
}

TEST_F(ModelStateTest, TraceExtensionAddsAnEntryToTheCopyOnly) {
  auto state = rootOf("ILamp", {"start"});
  state->namedEventConsumed();
  // The copy inherits index 1, so of its two entries "start" counts as consumed and only "lit" is
  // still to come.
  ModelState extended(*state, std::string("lit"));
  EXPECT_EQ(extended.namedEventTrace, (std::vector<std::string>{"start", "lit"}));
  EXPECT_EQ(extended.namedEventTraceIndex, 1u);
  EXPECT_FALSE(extended.isEventTraceEmpty());
  EXPECT_EQ(state->namedEventTrace.size(), 1u);
}

// Extensions of one trace share its entries: siblings, extensions of extensions and of prefixes
// each see their own entries alone.
TEST(SharedTraceTest, ExtensionsSeeTheirOwnEntriesAlone) {
  using Entries = std::vector<std::string>;
  const SharedTrace base(Entries{"a", "b", "c"});
  SharedTrace first = base;
  first.push_back(internText("x"));
  // Starts from the same base as first, so both put a fourth entry after the same three: x in one
  // must not turn up as y in the other.
  SharedTrace second = base;
  second.push_back(internText("y"));
  SharedTrace deeper = first;
  deeper.push_back(internText("z"));
  // The prefix of length 4 is a, b, c, x; w then takes the position where deeper holds z, and
  // deeper must keep its z.
  SharedTrace shorter = deeper.prefix(4);
  shorter.push_back(internText("w"));
  // Cuts inside the base itself: v lands at the position where base and all the others hold c.
  SharedTrace cut = base.prefix(2);
  cut.push_back(internText("v"));
  cut.push_back(internText("u"));
  EXPECT_EQ(base, (Entries{"a", "b", "c"}));
  EXPECT_EQ(first, (Entries{"a", "b", "c", "x"}));
  EXPECT_EQ(second, (Entries{"a", "b", "c", "y"}));
  EXPECT_EQ(deeper, (Entries{"a", "b", "c", "x", "z"}));
  EXPECT_EQ(shorter, (Entries{"a", "b", "c", "x", "w"}));
  EXPECT_EQ(cut, (Entries{"a", "b", "v", "u"}));
  // Equality looks at the length too: three entries do not equal four that begin alike, nor the
  // other way round in the next check.
  EXPECT_FALSE(deeper.prefix(3) == (Entries{"a", "b", "c", "x"}));
  EXPECT_FALSE(first == (Entries{"a", "b", "c"}));
}

TEST_F(ModelStateTest, StatementCopyPushesItsAlternative) {
  auto state = rootOf("ILamp");
  const ozm::CompoundStatement& top = state->GetModel().getBehaviour().getStatement();
  // The first statement of the behaviour is the handler for start. The copy constructor that takes
  // a statement puts it on top of the child's program counter only.
  const ozm::BehaviourStatement& handler = *top.getStatements().front();
  ModelState child(*state, handler);
  EXPECT_EQ(child.programCounter.TopStatement(), &handler);
  EXPECT_EQ(state->programCounter.TopStatement(), &top);
}

TEST_F(ModelStateTest, CopyDeepCopiesTheReplyAndSharesPendingValues) {
  auto state = rootOf("ILamp");
  state->currentCallReply = std::make_unique<BoolStateVariableValue>(true);
  state->pendingReturns.push_back({nullptr, std::make_shared<IntStateVariableValue>(3)});
  ModelState copy(*state);
  ASSERT_NE(copy.currentCallReply, nullptr);
  // The reply belongs to one state alone, so the copy holds another object with the same value.
  // Pending return values are shared pointers, and there the two states point at one object.
  EXPECT_NE(copy.currentCallReply.get(), state->currentCallReply.get());
  EXPECT_EQ(copy.currentCallReply->str(), "true");
  EXPECT_EQ(copy.pendingReturns.front().value, state->pendingReturns.front().value);
}

TEST_F(ModelStateTest, PortQueriesFollowActivationActionAndQueue) {
  const ozm::PortDeclaration& p = port("p");
  const ozm::PortDeclaration& r = port("r");
  auto state = rootOf("Lamp");
  EXPECT_EQ(state->GetActivationPort(), nullptr);
  EXPECT_EQ(state->GetQueuePort(), nullptr);
  // Setting the event is not enough: the activation port is reported only once isActive is true.
  state->activationEvent = ozm::PortEvent(&p);
  EXPECT_EQ(state->GetActivationPort(), nullptr);  // idle
  state->isActive = true;
  EXPECT_EQ(state->GetActivationPort(), &p);
  EXPECT_EQ(state->GetActionPort(), nullptr);
  // The queue holds the name as text, and the query finds the port declaration r from it.
  state->variables.enqueue("r.lit");
  EXPECT_EQ(state->GetQueuePort(), &r);
}

TEST_F(ModelStateTest, OpenPortsLeaveOutTheActivationPort) {
  auto state = rootOf("Lamp");
  // Before any activation all three ports of the component are open: p, q and r.
  EXPECT_EQ(state->GetOpenPorts().size(), 3u);
  // isActive stays false here, so open ports go by the event alone, unlike GetActivationPort. The
  // order of declaration is kept for the rest.
  state->activationEvent = ozm::PortEvent(&port("q"));
  const ozm::ConstPortDeclarationVec open = state->GetOpenPorts();
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[0]->getName(), "p");
  EXPECT_EQ(open[1]->getName(), "r");
  EXPECT_TRUE(rootOf("ILamp")->GetOpenPorts().empty());
}

TEST_F(ModelStateTest, ChildrenAreMovedOutOnce) {
  auto state = rootOf("ILamp");
  state->continuations.push_back(std::make_unique<ModelState>(*state));
  // The call hands over ownership of the children and empties the state's own list, so a second
  // call returns nothing.
  ModelState::Continuations children = state->GetContinuations();
  EXPECT_EQ(children.size(), 1u);
  EXPECT_TRUE(state->continuations.empty());
  EXPECT_TRUE(state->GetContinuations().empty());
}

TEST_F(ModelStateTest, DumpListsVerdictPredicatesAndVariables) {
  auto state = rootOf("Lamp");
  state->variables.enqueue("r.lit");
  state->programError("broken");
  // Taken from the state, because the number depends on how many states were made before.
  const std::string id = state->GetIdStr();
  // Compares the whole text, line order included. The queued entry shows up twice, as IsQueued and
  // as receive.queue among the variables, and an empty activation event prints as tau.
  EXPECT_EQ(state->Print(),
            "ModelState  " + id +
                "\nIsProgramError = true\nisProgramExecutionStopped = true\nMessage = broken\n"
                "IsIdle = true\nIsQueued = true\nIsArmed = false\nIsAwaitingActionReturn = false\n"
                "IsActing = false\nIsAutoActive = false\nvariables = \n(receive.queue, r.lit)\n"
                "isActive = false\nisAutoActive = false\nactivationEvent = tau\n"
                "currentCallContext = 0\nactiveActionEvent = 0\n");
}

}  // namespace
}  // namespace statetest
