// Selecting one port's part of a component trace and naming answers back onto the port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/TraceChannel.h"

namespace {

using Names = std::vector<std::string>;

// An entry belongs to the port when it starts with the name and a dot. So pe.x and the bare p fall
// out, xp.e fails because the match is not at its start, and p. stays although nothing follows the
// dot.
TEST(TraceChannel, FilterKeepsOnlyEntriesOfThePortItself) {
  const Names trace{"p.e", "pe.x", "q.e", "p.", "p", "p.f.g", "xp.e"};
  EXPECT_EQ(channel::filter(trace, "p"), (Names{"p.e", "p.", "p.f.g"}));
  EXPECT_EQ(channel::filter({}, "p"), Names{});
}

// Stripping does not filter: entries of other ports pass through unchanged, and five entries in
// give five out.
TEST(TraceChannel, StripRemovesThePrefixOnlyWhereItBeginsAnEntry) {
  const Names trace{"p.e", "q.e", "q.p.e", "p.<<flush_queue>>", "p"};
  EXPECT_EQ(channel::strip(trace, "p"), (Names{"e", "q.e", "q.p.e", "<<flush_queue>>", "p"}));
}

// The entry p. becomes an empty name and keeps its place in the result.
TEST(TraceChannel, PortPartIsTheFilteredEntriesStripped) {
  const Names trace{"p.e", "pe.x", "q.p.e", "p.", "p", "p.f.g", "p.<<flush_queue>>"};
  EXPECT_EQ(channel::portPart(trace, "p"), (Names{"e", "", "f.g", "<<flush_queue>>"}));
  EXPECT_EQ(channel::portPart(trace, "p"), channel::strip(channel::filter(trace, "p"), "p"));
}

TEST(TraceChannel, InternedPortPartAndIsPortPartAgreeWithThePartOfTexts) {
  // The last entry repeats the first, so the part has five entries and must keep duplicates and
  // order.
  const Names trace{"p.e", "pe.x", "q.p.e", "p.", "p", "p.f.g", "p.<<flush_queue>>", "p.e"};
  const EventTrace interned = internAll(trace);
  const EventTrace part = channel::portPart(interned, "p");
  EXPECT_EQ(textsOf(part), channel::portPart(trace, "p"));
  EXPECT_TRUE(channel::isPortPart(interned, "p", part));
  // An empty part fits both an empty trace and one that holds only other ports' entries.
  EXPECT_TRUE(channel::isPortPart(EventTrace{}, "p", {}));
  EXPECT_TRUE(channel::isPortPart(internAll({"q.e"}), "p", {}));
  // Near misses of the five-entry part: one entry short, one too many, a changed name in the
  // middle, a prefix left on, and nothing at all.
  const Names others[] = {{"e", "", "f.g", "<<flush_queue>>"},
                          {"e", "", "f.g", "<<flush_queue>>", "e", "e"},
                          {"e", "x", "f.g", "<<flush_queue>>", "e"},
                          {"p.e", "", "f.g", "<<flush_queue>>", "e"},
                          {}};
  for (const Names& other : others)
    EXPECT_FALSE(channel::isPortPart(interned, "p", internAll(other))) << other.size();
}

// No names give an empty set, not a set holding the bare port.
TEST(TraceChannel, AddNamePutsThePortBeforeEachName) {
  EXPECT_EQ(channel::addName({"e", "f"}, "p"), (EventNameSet{"p.e", "p.f"}));
  EXPECT_EQ(channel::addName({}, "p"), EventNameSet{});
}

TEST(TraceChannel, FlushMarkerNamesItsPortAndIsKnownAnywhere) {
  EXPECT_EQ(channel::flushMarker("r"), "r.<<flush_queue>>");
  // The port is read back from the marker's text, so the two functions must agree on the dot. A
  // text without a dot comes back whole, as port does below.
  EXPECT_EQ(channel::portOf(channel::flushMarker("r")), "r");
  EXPECT_TRUE(channel::isFlushMarker("x.y.<<flush_queue>>z"));
  EXPECT_FALSE(channel::isFlushMarker("<<flush_queue>>"));
  EXPECT_EQ(channel::portOf("port"), "port");
}

}  // namespace
