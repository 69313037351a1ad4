// Merging a component's steps with its ports' steps, and the interface-compliance verdicts.
#include <gmock/gmock.h>

#include "interpreter/MicroTrace.h"
#include "tests/interpreter/ChartFixture.h"

namespace charttest {
namespace {

using ::testing::ElementsAre;

// Checks how a component's recorded steps and those of its ports become one sequence, and which
// verdict that sequence gets. Most tests take the fixture's ready-made runs, shorten them or
// insert an error, hand them to the MicroTrace constructor and compare the outline, one
// "instance:kind" text per step, along with the error message. Without a port map the component's
// steps stand alone; with one, each port's list is keyed by its port and merged in. The last tests
// ask the matching predicates directly, on steps built singly.
class MicroTraceTest : public ChartFixture {
 protected:
  const ozm::ModelDeclaration& model() const { return comp->getModel(); }
};

// With no port map there is nothing to merge: the steps are taken in order up to and including the
// first Error, whose text becomes the message. Four steps go in here and three come out, as the
// statement after "boom" is dropped.
TEST_F(MicroTraceTest, UnconstrainedFormEndsAtFirstError) {
  const StateVector s = compState();
  StepList steps = {ProgramStep::Initialize(s, PE()), ProgramStep::Statement(action(), s, PE()),
                    ProgramStep::Error("boom", s, PE()), ProgramStep::Statement(action(), s, PE())};
  MicroTrace utrace(steps, model(), "");
  EXPECT_THAT(outline(utrace), ElementsAre("C:Initialize", "C:ActionStatement", "C:Error"));
  EXPECT_TRUE(utrace.isError());
  EXPECT_EQ(utrace.getErrorMsg(), "boom");

  // getErrorMsg falls back to "failed" even while isError is false, so the message alone does not
  // tell whether a run failed. A later call of error() changes both answers.
  MicroTrace clean({steps[0], steps[1]}, model(), "");
  EXPECT_FALSE(clean.isError());
  EXPECT_EQ(clean.getErrorMsg(), "failed");
  clean.error("given");
  EXPECT_TRUE(clean.isError());
  EXPECT_EQ(clean.getErrorMsg(), "given");
}

// Calls nest: p's interface takes the call before the component handles it, and returns only after
// the component has. r's whole run, its initialisation included, sits between the component's
// ActionStatement and its ActionReturn. The 8 steps of C, 6 of p and 6 of r thus give 20.
TEST_F(MicroTraceTest, CallOnProvidedPortThroughRequiredPortIsMergedInOrder) {
  MicroTrace utrace(componentCall(), model(), "", {{p, pCall()}, {r, rCall()}});
  EXPECT_THAT(
      outline(utrace),
      ElementsAre("C:Initialize", "p:Initialize", "p:ThreadEnter", "p:OnEventStatement",
                  "p:OnEvent", "C:ThreadEnter", "C:OnEventStatement", "C:OnEvent",
                  "C:ActionStatement", "r:Initialize", "r:ThreadEnter", "r:OnEventStatement",
                  "r:OnEvent", "r:OnEventReturn", "r:ThreadExit", "C:ActionReturn",
                  "C:OnEventReturn", "C:ThreadExit", "p:OnEventReturn", "p:ThreadExit"));
  EXPECT_FALSE(utrace.isError());
}

TEST_F(MicroTraceTest, ActionTheRequiredInterfaceDoesNotTakeIsBlamedOnTheComponent) {
  // r's interface has nothing but its initialisation, so the component's action finds no
  // counterpart. The unmatched step stays as the last one, and what followed it in the component's
  // run, the action's return and the thread's exit, is cut.
  StepList rIdle = {ProgramStep::Initialize(rState(), PE())};
  MicroTrace utrace(componentCall(), model(), "", {{p, pCall()}, {r, rIdle}});
  ASSERT_TRUE(utrace.isError());
  EXPECT_EQ(utrace.getErrorMsg(), "r.f not allowed by port r");
  EXPECT_EQ(outline(utrace).back(), "C:ActionStatement");
  EXPECT_EQ(utrace.getViolatedPort(), r);
  ASSERT_NE(utrace.getViolatingStep(), nullptr);
  // The violating step is a pointer to the last element of the merged trace itself, not to a copy,
  // so it is good only as long as utrace is.
  EXPECT_EQ(utrace.getViolatingStep(), &*(utrace.end() - 1));
}

TEST_F(MicroTraceTest, ReturnTheComponentNeverGivesIsReportedAsNotPerformed) {
  // The component's run stops after its initialisation; p's client still awaits the reply.
  StepList compInit = {componentCall()[0]};
  MicroTrace utrace(compInit, model(), "",
                    {{p, pCall()}, {r, {ProgramStep::Initialize(rState(), PE())}}});
  ASSERT_TRUE(utrace.isError());
  // r's lone initialisation counts as a silent transition and goes first.
  EXPECT_THAT(outline(utrace), ElementsAre("r:Initialize", "C:Initialize", "p:Initialize",
                                           "p:ThreadEnter", "p:OnEventStatement", "p:OnEvent"));
  // p's steps are taken up to p:OnEvent, where the component owes its handling and has none. p's
  // own return and thread exit stay out, so a trace blamed this way ends on the port's step rather
  // than on one of the component's.
  EXPECT_EQ(utrace.getErrorMsg(), "p.e not performed by component");
}

TEST_F(MicroTraceTest, CallThePortsInterfaceNeverTookIsBlamedOnTheComponent) {
  // p's interface ran out of trace before the call (a shorter specification trace); the
  // component's handling must still show, and be blamed, instead of silently ending the merge.
  StepList pIdle = {ProgramStep::Initialize(pState(), PE())};
  MicroTrace utrace(componentCall(), model(), "", {{p, pIdle}, {r, rCall()}});
  ASSERT_TRUE(utrace.isError());
  EXPECT_EQ(utrace.getErrorMsg(), "p.e not allowed by port p");
  EXPECT_THAT(outline(utrace), ElementsAre("C:Initialize", "p:Initialize", "C:ThreadEnter",
                                           "C:OnEventStatement", "C:OnEvent"));
  // r's initialisation came after the blamed step: the cut takes it along.
  std::vector<std::string> initialized;
  // These are pointers into the trace's own storage, so after the cut each must still lie between
  // the first and the last step. One kept for r's dropped initialisation would fall outside.
  for (const MicroStep* step : utrace.initializeSteps()) {
    initialized.push_back(step->instanceName());
    EXPECT_TRUE(step >= &*utrace.begin() && step < &*utrace.end());
  }
  EXPECT_THAT(initialized, ElementsAre("C", "p"));
}

TEST_F(MicroTraceTest, ProvidedPortErrorIsDroppedAndOtherErrorsCutTheTrace) {
  // Both lists carry an error, but only the component's ends the run: p's, placed right after its
  // initialisation, leaves no mark on the outline and p's later steps are still merged. The
  // component's goes in at index 4, just before the action, so r is never called and none of its
  // steps show.
  StepList pWithError = pCall();
  pWithError.insert(pWithError.begin() + 1, ProgramStep::Error("port broke", pState(), PE()));
  StepList compWithError = componentCall();
  compWithError.insert(compWithError.begin() + 4,
                       ProgramStep::Error("comp broke", compState(), PE()));
  MicroTrace utrace(compWithError, model(), "comp broke", {{p, pWithError}, {r, rCall()}});
  EXPECT_THAT(outline(utrace), ElementsAre("C:Initialize", "p:Initialize", "p:ThreadEnter",
                                           "p:OnEventStatement", "p:OnEvent", "C:ThreadEnter",
                                           "C:OnEventStatement", "C:OnEvent", "C:Error"));
  // A run that ended in an error is not checked for compliance.
  EXPECT_FALSE(utrace.isInterfaceProtocolViolated());
  EXPECT_EQ(utrace.getErrorMsg(), "comp broke");
}

// The compliance check is taken while merging: a mismatch or a failed check before an error
// must not outweigh the error, which ends the run unchecked.
TEST_F(MicroTraceTest, ErrorAfterAMismatchOrAFailedCheckIsTheVerdict) {
  StepList rIdle = {ProgramStep::Initialize(rState(), PE())};
  StepList mismatchThenError = componentCall();
  // Index 4 is the action that idle r does not take, so index 5 puts the error directly after the
  // mismatch. The outline must run on to C:Error instead of being cut at the action.
  mismatchThenError.insert(mismatchThenError.begin() + 5,
                           ProgramStep::Error("comp broke", compState(), PE()));
  MicroTrace mismatched(mismatchThenError, model(), "comp broke", {{p, pCall()}, {r, rIdle}});
  EXPECT_FALSE(mismatched.isInterfaceProtocolViolated());
  EXPECT_EQ(mismatched.getErrorMsg(), "comp broke");
  EXPECT_EQ(outline(mismatched).back(), "C:Error");

  // An action whose port is lost cannot be checked; only a run without error asks.
  StepFacts withoutPort = ProgramStep::Statement(action(), compState(), PE())->facts();
  // The facts come from an ordinary action and only the port is cleared, so the missing port is
  // the one thing that can make the check fail.
  withoutPort.portEvent.port = nullptr;
  ProgramStepPtr portless = ProgramStep::Of(withoutPort, compState(), PE());
  const StepList unchecked = {componentCall()[0], portless};
  StepList uncheckedThenError = unchecked;
  uncheckedThenError.push_back(ProgramStep::Error("comp broke", compState(), PE()));
  const PortStepsMap idle = {{p, {ProgramStep::Initialize(pState(), PE())}}, {r, rIdle}};
  MicroTrace failed(uncheckedThenError, model(), "comp broke", idle);
  EXPECT_FALSE(failed.isInterfaceProtocolViolated());
  EXPECT_EQ(outline(failed).back(), "C:Error");
  // The same steps without the closing error: now the failed check counts, and it leaves the
  // constructor as an exception.
  EXPECT_THROW(MicroTrace(unchecked, model(), "", idle), std::runtime_error);
}

// The component handles two calls, while p's list holds one call and then a lone ThreadEnter. The
// merge must take that last silent step and go on with the component, although p's list is used
// up. The second handling shows as far as C:OnEvent, its first step that needs a counterpart, and
// is blamed there.
TEST_F(MicroTraceTest, PortWhoseSilentTailEndsItsListHandsOverToTheComponent) {
  const StateVector s = compState();
  const StepList handling = {ProgramStep::ThreadEnter(onPort(p, "e"), s, PE()),
                             ProgramStep::Statement(onEvent(3), s, PE()),
                             ProgramStep::OnEvent(trigger(3), s, PE()),
                             ProgramStep::OnEventVoidReturn(trigger(3), s, PE()),
                             ProgramStep::ThreadExit(onPort(p, "e"), s, PE())};
  StepList twice = {ProgramStep::Initialize(s, PE())};
  twice.insert(twice.end(), handling.begin(), handling.end());
  twice.insert(twice.end(), handling.begin(), handling.end());
  // p's interface took the first call only; its run ends in a silent activation.
  StepList pOnce = pCall();
  pOnce.push_back(ProgramStep::ThreadEnter(PE(), pState(), PE()));
  MicroTrace utrace(twice, model(), "",
                    {{p, pOnce}, {r, {ProgramStep::Initialize(rState(), PE())}}});
  ASSERT_TRUE(utrace.isError());
  EXPECT_EQ(utrace.getErrorMsg(), "p.e not allowed by port p");
  EXPECT_THAT(
      outline(utrace),
      ElementsAre("r:Initialize", "C:Initialize", "p:Initialize", "p:ThreadEnter",
                  "p:OnEventStatement", "p:OnEvent", "C:ThreadEnter", "C:OnEventStatement",
                  "C:OnEvent", "C:OnEventReturn", "C:ThreadExit", "p:OnEventReturn", "p:ThreadExit",
                  "p:ThreadEnter", "C:ThreadEnter", "C:OnEventStatement", "C:OnEvent"));
}

TEST_F(MicroTraceTest, MissingPortStateIsAnErrorAndNoProvidedPortLeavesNothingToFinish) {
  EXPECT_THROW(
      {
        try {
          // The map has no entry for r. EXPECT_THROW looks only at the exception's type, so the
          // inner handler compares the text and then rethrows for the macro to see.
          MicroTrace(componentCall(), model(), "", {{p, pCall()}});
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "MicroTrace: port microtrace missing");
          throw;
        }
      },
      std::runtime_error);
  // A model merged with no provided port has no client that could await a return.
  const auto& ip = named<ozm::ModelDeclaration>("IP");
  // The empty map is passed explicitly so that the merging form runs, not the one called without a
  // map.
  MicroTrace alone(StepList{ProgramStep::Initialize(StateVector(instanceOf("IP")), PE())}, ip, "",
                   PortStepsMap{});
  EXPECT_THAT(outline(alone), ElementsAre("IP:Initialize"));
  EXPECT_FALSE(alone.isError());
}

TEST_F(MicroTraceTest, DebugTextNamesKindInstanceTraceNameAndMessage) {
  EXPECT_EQ(MicroStep(*ProgramStep::ThreadEnter(bare("e"), pState(), PE())).to_dbg_string(),
            "kind: ThreadEnter\ninstance: p\nevent: p.e\nmsg: \n");
  EXPECT_EQ(MicroStep(*ProgramStep::Error("boom", compState(), PE())).to_dbg_string(),
            "kind: Error\ninstance: C\nevent: PSK_Error\nmsg: boom\n");
}

// Steps that carry an event between a component and a port need a partner; entering a thread and
// initialising do not. The kind alone does not decide: Statement(action()) needs one,
// Statement(onEvent(3)) does not.
TEST_F(MicroTraceTest, StepsThatNeedACounterpart) {
  const StateVector s = compState();
  struct Case {
    ProgramStepPtr step;
    bool required;
  };
  const Case cases[] = {
      {ProgramStep::OnEvent(trigger(3), s, PE()), true},
      {ProgramStep::Statement(action(), s, PE()), true},
      {ProgramStep::Receive(onPort(r, "a"), s, PE()), true},
      {ProgramStep::Enqueue(onPort(r, "a"), s, PE()), true},
      {ProgramStep::Dequeue(onPort(r, "a"), s, PE()), true},
      {ProgramStep::ActionVoidReturn(actionEvent(), s, PE()), true},
      {ProgramStep::ThreadEnter(onPort(p, "e"), s, PE()), false},
      {ProgramStep::Statement(onEvent(3), s, PE()), false},
      {ProgramStep::Initialize(s, PE()), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MicroTrace::is_match_required(MicroStep(*c.step)), c.required)
        << c.step->getStepKindName();
  }
  // Without an event on the step the predicate throws instead of answering, so a caller cannot
  // mistake the case for "not required".
  EXPECT_THROW(MicroTrace::is_match_required(MicroStep(*ProgramStep::Enqueue(PE(), s, PE()))),
               std::runtime_error);
}

TEST_F(MicroTraceTest, DequeueAndOnEventOfTheSameEventMatch) {
  const StateVector s = compState();
  // A micro step is a view: the steps outlive it.
  const StepList steps{ProgramStep::Dequeue(onPort(p, "e"), s, PE()),
                       ProgramStep::OnEvent(trigger(3), s, PE()),
                       ProgramStep::OnEvent(trigger(0), pState(), PE())};
  const MicroStep dequeue(*steps[0]);
  const MicroStep handled(*steps[1]);
  const MicroStep portSide(*steps[2]);
  // Matching goes by event, across kinds and across instances: the Dequeue pairs with the
  // component's OnEvent, and so does the OnEvent in p's state. The end of a handling does not pair
  // with its start, though both have the same trigger.
  EXPECT_TRUE(MicroTrace::is_step_match(dequeue, handled));
  EXPECT_TRUE(MicroTrace::is_step_match(portSide, handled));
  EXPECT_FALSE(MicroTrace::is_step_match(
      handled, MicroStep(*ProgramStep::OnEventVoidReturn(trigger(3), s, PE()))));
}

}  // namespace
}  // namespace charttest
