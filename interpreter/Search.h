// The three questions the programs ask of the interpreter about a trace: the states that match
// it, the event names that may extend it, and whether the instance is still busy after it.
#pragma once

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "interpreter/ModelInstance.h"
#include "interpreter/ModelState.h"
#include "interpreter/TraceChannel.h"

using ModelStates = std::vector<std::unique_ptr<ModelState>>;

/// Every state the instance can be in after the trace: the solutions and the program errors,
/// errors first, then by progress into the trace; when there are none, the furthest dead end
/// turned into an error. Never empty.
ModelStates MatchingStates(std::shared_ptr<const ModelInstance> instance,
                           const std::vector<std::string>& trace);
ModelStates MatchingStates(std::shared_ptr<const ModelInstance> instance, const SharedTrace& trace);
/// How far a search goes before it gives up: the states it runs, each to its next branch point,
/// the matching states it finds, and the states it has made but not run yet.
struct SearchBound {
  std::size_t runs;
  std::size_t matches;
  std::size_t open = std::numeric_limits<std::size_t>::max();
};
/// The same, unless the search would go beyond the bound: none then.
std::optional<ModelStates> MatchingStatesWithin(std::shared_ptr<const ModelInstance> instance,
                                                const std::vector<std::string>& trace,
                                                SearchBound bound);
std::optional<ModelStates> MatchingStatesWithin(std::shared_ptr<const ModelInstance> instance,
                                                const SharedTrace& trace, SearchBound bound);

/// The matching states that both questions below read, so that a program asking both about one
/// trace searches it once: equal states merged. A component's eligible events also read its
/// first state's mode: when the merged states differ in it, every state in MatchingStates' order.
ModelStates QuestionStates(std::shared_ptr<const ModelInstance> instance,
                           const std::vector<std::string>& trace);
ModelStates QuestionStates(const std::shared_ptr<const ModelInstance>& instance,
                           const SharedTrace& trace);

class TraceFronts;

/// The QuestionStates of a trace, found so that those of a prefix within a window at its end, or
/// of the trace extended by one event, cost only the steps after the position where the traces
/// part: the search keeps the states that first stand at each position of the window.
class QuestionSearch {
 public:
  /// Searches the trace; `window` is how many of its shorter prefixes can be asked for.
  QuestionSearch(std::shared_ptr<const ModelInstance> instance, EventTrace trace,
                 std::size_t window);
  ~QuestionSearch();

  const EventTrace& trace() const { return *m_trace; }
  const ModelStates& states() const { return m_states; }
  /// The shortest prefix that prefixStates answers.
  std::size_t lowest() const { return m_lowest; }
  /// The QuestionStates of the first `length` entries, from lowest() to the trace's length less
  /// one; each length once.
  ModelStates prefixStates(std::size_t length);
  /// Extends the trace by one event; the window is then the new end alone.
  void extend(TextId event);

 private:
  bool hasError() const;
  /// Replaces merged states that would answer otherwise than the full enumeration by it, and
  /// goes on with the full enumeration from then on: its states always answer alike.
  void keepOnlyExact();
  ModelStates runOn(ModelStates starts, std::size_t position, TraceFronts* fronts);

  std::shared_ptr<const ModelInstance> m_instance;
  /// Shared with the states searched, so that the trace is held once.
  std::shared_ptr<const EventTrace> m_trace;
  std::size_t m_lowest;
  std::unique_ptr<TraceFronts> m_fronts;
  ModelStates m_states;
  /// Whether the search runs every state rather than equal states once; its fronts are then
  /// those of that enumeration.
  bool m_everyState = false;
};

/// No bound on the names that EligibleEvents lists.
constexpr std::size_t kEveryEligible = std::numeric_limits<std::size_t>::max();

/// The event names by which the trace can be extended; empty when the trace is already broken.
/// With `atMost`, when more are eligible, only `atMost + 1` of them: whether there are none, or
/// exactly one, is then told without listing every reply of a wide integer subrange.
EventNameSet EligibleEvents(std::shared_ptr<const ModelInstance> instance,
                            const std::vector<std::string>& trace,
                            std::size_t atMost = kEveryEligible);
/// The same, from the QuestionStates of the trace.
EventNameSet EligibleEvents(const std::shared_ptr<const ModelInstance>& instance,
                            const std::vector<std::string>& trace, const ModelStates& states,
                            std::size_t atMost = kEveryEligible);
EventNameSet EligibleEvents(const std::shared_ptr<const ModelInstance>& instance,
                            const EventTrace& trace, const ModelStates& states,
                            std::size_t atMost = kEveryEligible);

/// The matching states of a port's interface for the port's part of some trace, as
/// MatchingStates finds them, and what lets the questions about that same part read them instead
/// of their own search, which merges equal states.
struct PortSearch {
  EventTrace trace;
  ModelStates states;
  /// Whether that search would find these same states and read them alike: it met no two equal
  /// states, so it makes the same ones, and their order cannot tell.
  bool servesMerged = false;
  /// The state identities that search takes, passed over where it is left out.
  std::size_t identities = 0;
};
/// Searches the port's interface against the port's part of a trace.
PortSearch SearchPort(const ozm::PortDeclaration& port, EventTrace portTrace);
PortSearch SearchPort(const ozm::PortDeclaration& port, const std::vector<std::string>& portTrace);
/// The same, unless the search would go beyond the bound: none then, and the trace is left to
/// the caller.
std::optional<PortSearch> SearchPortWithin(const ozm::PortDeclaration& port, EventTrace&& portTrace,
                                           SearchBound bound);
using PortSearches = std::map<const ozm::PortDeclaration*, PortSearch>;

/// The same, where a component's questions about a port read that port's earlier search instead
/// of searching again whenever they ask about the very part of the trace it was found for.
EventNameSet EligibleEvents(const std::shared_ptr<const ModelInstance>& instance,
                            const std::vector<std::string>& trace, const ModelStates& states,
                            const PortSearches& searchedPorts, std::size_t atMost);
EventNameSet EligibleEvents(const std::shared_ptr<const ModelInstance>& instance,
                            const EventTrace& trace, const ModelStates& states,
                            const PortSearches& searchedPorts, std::size_t atMost);

/// Whether every way of consuming the trace leaves the instance inside the handling of an event.
bool IsModelOccupied(std::shared_ptr<const ModelInstance> instance,
                     const std::vector<std::string>& trace);
/// The same, from the matching states of the trace (any copies among them change nothing).
bool IsModelOccupied(const ModelStates& states);
