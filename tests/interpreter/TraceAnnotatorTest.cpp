// Queue-flush markers: where a required port's silent thread delivered events to the component.
#include <gmock/gmock.h>

#include "interpreter/TraceAnnotator.h"
#include "tests/interpreter/ChartFixture.h"

namespace charttest {
namespace {

using ::testing::ElementsAre;
using Trace = TraceAnnotator::NamedEventTrace;

// The full text expected in an annotated trace: the port's name, a dot, then the marker itself.
// The port must be part of it, since removal and recognition work on the entry's text alone.
const char* const kMarker = "r.<<flush_queue>>";

// Each test pairs a trace of named events with the steps port r took and checks where markers
// land.
class TraceAnnotatorTest : public ChartFixture {
 protected:
  /// A silent thread of r that receives the given events.
  StepList silentThread(const std::vector<std::string>& received) const {
    // One state vector serves every step, so threads built here differ only in the events they
    // receive. An empty list gives a thread that enters and exits with nothing between.
    const StateVector s = rState();
    StepList steps = {ProgramStep::ThreadEnter(PE(), s, PE())};
    for (const auto& name : received) {
      steps.push_back(ProgramStep::Receive(bare(name), s, PE()));
    }
    steps.push_back(ProgramStep::ThreadExit(PE(), s, PE()));
    return steps;
  }
  Trace annotate(const Trace& trace, const StepList& rSteps) const {
    // Port p always gets the steps of pCall(), so a difference between two results comes from r's
    // steps or from the trace.
    return TraceAnnotator::add_queue_flushes(trace, PortStepsMap{{p, pCall()}, {r, rSteps}});
  }
};

// The marker comes after the last event the thread received, not after each one: two received
// events give r.a, r.a and then a single marker. A silent thread that received nothing leaves the
// trace as it was.
TEST_F(TraceAnnotatorTest, MarkerFollowsTheEventsOfASilentThread) {
  const Trace trace = {"p.x", "r.a", "p.y"};
  EXPECT_THAT(annotate(trace, silentThread({"a"})), ElementsAre("p.x", "r.a", kMarker, "p.y"));
  EXPECT_THAT(annotate(trace, silentThread({})), ElementsAre("p.x", "r.a", "p.y"));
  EXPECT_THAT(annotate({"r.a", "r.a", "p.y"}, silentThread({"a", "a"})),
              ElementsAre("r.a", "r.a", kMarker, "p.y"));
}

TEST_F(TraceAnnotatorTest, ThreadsWithAnEventNeverGetAMarker) {
  StepList steps = rCall();
  // The received event goes in at index 2 of the call's steps, matching r.a between r.f and
  // r.return in the trace. Receiving an event is thus not enough for a marker when the thread
  // belongs to a call.
  steps.insert(steps.begin() + 2, ProgramStep::Receive(bare("a"), rState(), PE()));
  EXPECT_THAT(annotate({"r.f", "r.a", "r.return"}, steps), ElementsAre("r.f", "r.a", "r.return"));
}

TEST_F(TraceAnnotatorTest, PortThatWentAnotherWayGetsNoLaterMarkers) {
  StepList steps = silentThread({"a"});
  // A second vector is needed because inserting a vector's own range into itself is undefined
  // behaviour.
  const StepList again = silentThread({"a"});
  steps.insert(steps.end(), again.begin(), again.end());
  // The steps expect r.a first, so r.b departs from them at once and even the two later r.a
  // entries get no marker. The next line is the counterpart: when the trace follows the steps,
  // each of the two threads gets its own marker.
  EXPECT_THAT(annotate({"r.b", "r.a", "r.a"}, steps), ElementsAre("r.b", "r.a", "r.a"));
  EXPECT_THAT(annotate({"r.a", "r.a"}, steps), ElementsAre("r.a", kMarker, "r.a", kMarker));
}

TEST_F(TraceAnnotatorTest, ProvidedPortsAndEmptyMapLeaveTheTraceAlone) {
  const Trace trace = {"p.e", "r.a", "x"};
  EXPECT_EQ(TraceAnnotator::add_queue_flushes(trace, PortStepsMap{}), trace);
  // This has the same shape as a silent thread of r, but on p, and it yields no marker.
  const StepList pSilent = {ProgramStep::ThreadEnter(PE(), pState(), PE()),
                            ProgramStep::Receive(bare("n"), pState(), PE()),
                            ProgramStep::ThreadExit(PE(), pState(), PE())};
  EXPECT_EQ(TraceAnnotator::add_queue_flushes({"p.n"}, PortStepsMap{{p, pSilent}}), Trace{"p.n"});
}

TEST_F(TraceAnnotatorTest, RemovingMarkersRestoresTheTrace) {
  const Trace trace = {"p.x", "r.a", "p.y"};
  const Trace annotated = annotate(trace, silentThread({"a"}));
  EXPECT_TRUE(TraceAnnotator::is_annotated(annotated));
  EXPECT_FALSE(TraceAnnotator::is_annotated(trace));
  EXPECT_EQ(TraceAnnotator::rm_queue_flushes(annotated), trace);
  // The same on the numbers of the texts, where each distinct entry is read once.
  Trace twice = annotated;
  // Doubling the trace makes every entry, the marker included, occur twice, so removal on interned
  // entries must drop both markers and keep both copies of the rest.
  twice.insert(twice.end(), annotated.begin(), annotated.end());
  EXPECT_TRUE(TraceAnnotator::is_annotated(internAll(twice)));
  EXPECT_FALSE(TraceAnnotator::is_annotated(internAll(trace)));
  EXPECT_EQ(textsOf(TraceAnnotator::rm_queue_flushes(internAll(twice))),
            TraceAnnotator::rm_queue_flushes(twice));
}

// A dot directly before the marker text is what counts: the bare text is refused, while a longer
// prefix or trailing characters do no harm.
TEST(QueueFlushTest, MarkerIsRecognisedAnywhereInTheText) {
  struct Case {
    const char* text;
    bool marker;
  } cases[] = {{"r.<<flush_queue>>", true},
               {"x.y.<<flush_queue>>z", true},
               {"<<flush_queue>>", false},
               {"r.flush_queue", false},
               {"", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(TraceAnnotator::is_queue_flush(c.text), c.marker) << c.text;
  }
}

}  // namespace
}  // namespace charttest
