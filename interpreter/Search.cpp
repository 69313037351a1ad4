// The search over the interpreter's states for a trace (depth first, or position by position
// where it merges equal states), and the eligibility and occupation questions built on it. The
// search keeps its own worklist, so the depth of the choices a trace leads to never reaches the
// native stack.
#include "interpreter/Search.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>

#include "interpreter/IntroSort.h"
#include "interpreter/StateKeySet.h"
#include "interpreter/TraceChannel.h"
#include "ozm/EventSets.h"

/// The states of a search that first stand at each position of a window of its trace, in the
/// order the search reaches them, each copied with its trace ending at that position. No step
/// before a position reads what follows it, so running these on with that shorter trace gives
/// what the search of that prefix finds from there.
class TraceFronts {
 public:
  /// Keeps the positions `lowest` to `highest`.
  TraceFronts(std::size_t lowest, std::size_t highest)
      : m_lowest(lowest), m_states(highest + 1 - lowest) {}

  void keep(const ModelState& state) {
    const std::size_t position = state.namedEventTraceIndex;
    if (position < m_lowest || position - m_lowest >= m_states.size()) return;
    auto copy = std::make_unique<ModelState>(state);
    copy->namedEventTrace = state.namedEventTrace.prefix(position);
    m_states[position - m_lowest].push_back(std::move(copy));
  }

  /// Hands out the states kept at `position`, in the order they came.
  ModelStates take(std::size_t position) {
    assert(position >= m_lowest && position - m_lowest < m_states.size());
    return std::move(m_states[position - m_lowest]);
  }

 private:
  std::size_t m_lowest = 0;
  std::vector<ModelStates> m_states;
};

namespace {

/// What one search collects: the states that matched, and the dead ends that got furthest
/// while nothing matched yet.
struct SearchLists {
  ModelStates result;
  ModelStates deadends;
};

/// A dead end is only of interest while nothing better was found, and only when no other dead
/// end consumed more of the trace.
void keepDeadEnd(std::unique_ptr<ModelState> state, SearchLists& lists) {
  if (!lists.result.empty()) {
    lists.deadends.clear();
    return;
  }
  if (!lists.deadends.empty()) {
    const size_t furthest = lists.deadends.back()->namedEventTraceIndex;
    if (state->namedEventTraceIndex < furthest) return;
    if (state->namedEventTraceIndex > furthest) lists.deadends.clear();
  }
  lists.deadends.push_back(std::move(state));
}

/// The states a search that answers a question about the set of matching states has already
/// run. A state equal to one of them reaches the same verdicts, so it is left out. Forgetting
/// never changes an answer, so the memory it takes is capped. Such a search runs its states
/// position by position, and equal states stand at the same position: the states of a position
/// it has passed are forgotten.
class SeenStates {
 public:
  /// True when an equal state was run before; remembers the state otherwise.
  bool seenBefore(const ModelState& state) {
    if (state.namedEventTraceIndex != position || keys.size() >= kMaxKeys) {
      keys.clear();
      position = state.namedEventTraceIndex;
    }
    return !keys.insert(state.FutureKey());
  }

 private:
  static constexpr std::size_t kMaxKeys = std::size_t{1} << 18;
  std::size_t position = 0;
  StateKeySet keys;
};

/// A state waiting to be run, with the trace position at which its line of ancestors last stood
/// between two steps.
struct PendingState {
  std::unique_ptr<ModelState> state;
  std::size_t reached;
};

/// Before any position: the root of a search stands somewhere for the first time.
constexpr std::size_t kNowhere = std::numeric_limits<std::size_t>::max();

/// Whether a search runs every state it meets, or leaves out each state equal to one it ran.
enum class Merging { EveryState, EqualStatesOnce };

Merging mergingOf(bool everyState) {
  return everyState ? Merging::EveryState : Merging::EqualStatesOnce;
}

/// Whether a search that runs every state meets two equal states at one position, which a
/// merging search would run once.
class EqualStatesWatch {
 public:
  /// Once two equal states are met the answer is known: no further state is keyed.
  void note(const ModelState& state) {
    if (m_met || m_keys[state.namedEventTraceIndex].insert(state.FutureKey()).second) return;
    m_met = true;
    m_keys.clear();
  }
  bool met() const { return m_met; }

 private:
  std::map<std::size_t, std::unordered_set<std::string>> m_keys;
  bool m_met = false;
};

/// How a search runs its states. A merging search leaves out the states equal to one already
/// run, and so runs them position by position: the merge forgets the positions it has passed.
/// With `fronts`, the states that first reach a position of its window are kept there.
class SearchPolicy {
 public:
  explicit SearchPolicy(Merging merging, TraceFronts* fronts = nullptr) : m_fronts(fronts) {
    if (merging == Merging::EqualStatesOnce) m_seen.emplace();
  }
  /// Runs every state, telling the watch of each.
  explicit SearchPolicy(EqualStatesWatch& watch) : m_fronts(nullptr), m_watch(&watch) {}

  bool byPosition() const { return m_seen.has_value(); }

  /// Whether the pending state is left out, because an equal state was run before.
  bool skips(const ModelState& state, std::size_t& reached) {
    // Before the merge: an equal state run earlier may have stood there without arriving.
    noteArrival(state, reached);
    if (m_watch != nullptr) m_watch->note(state);
    return m_seen && m_seen->seenBefore(state);
  }

  /// Runs the state to its next branch point, noting every position at which it stands between
  /// two steps.
  void run(ModelState& state, std::size_t& reached) {
    if (m_fronts == nullptr) return state.runToNextBranchPoint();
    state.runToNextBranchPoint([&](const ModelState& between) { noteArrival(between, reached); });
  }

 private:
  /// Keeps the state when its line of ancestors stands at its position for the first time.
  void noteArrival(const ModelState& state, std::size_t& reached) {
    if (m_fronts == nullptr || state.namedEventTraceIndex == reached) return;
    reached = state.namedEventTraceIndex;
    m_fronts->keep(state);
  }

  std::optional<SeenStates> m_seen;
  TraceFronts* m_fronts;
  EqualStatesWatch* m_watch = nullptr;
};

/// The states still to run. Without merging, depth first with children in creation order: the
/// order of a full enumeration is part of its answer. With merging, whose answers are sets,
/// position by position, so that a position passed is done with: the alternatives left there
/// end at once instead of at the end of the search, and the merge can forget that position.
class Worklist {
 public:
  Worklist(std::vector<PendingState> stack, bool byPosition) : m_byPosition(byPosition) {
    if (!m_byPosition) {
      m_stack = std::move(stack);
      m_size = m_stack.size();
      return;
    }
    for (PendingState& pending : stack) push(std::move(pending));
  }

  bool empty() const { return m_stack.empty() && m_positions.empty(); }
  std::size_t size() const { return m_size; }

  void push(PendingState pending) {
    ++m_size;
    if (!m_byPosition) return m_stack.push_back(std::move(pending));
    m_positions[pending.state->namedEventTraceIndex].push_back(std::move(pending));
  }

  PendingState pop() {
    std::vector<PendingState>& stack = m_byPosition ? m_positions.begin()->second : m_stack;
    PendingState next = std::move(stack.back());
    stack.pop_back();
    --m_size;
    if (m_byPosition && stack.empty()) m_positions.erase(m_positions.begin());
    return next;
  }

 private:
  bool m_byPosition;
  std::size_t m_size = 0;
  std::vector<PendingState> m_stack;
  /// Each position's states as a stack; children never stand before their parent.
  std::map<std::size_t, std::vector<PendingState>> m_positions;
};

constexpr SearchBound kUnbounded{std::numeric_limits<std::size_t>::max(),
                                 std::numeric_limits<std::size_t>::max()};

/// Runs the pending states, the last first, and every state they branch into, children in
/// creation order, as the policy says. False when it would go beyond the bound: it stops there.
bool CompleteMatchingStates(std::vector<PendingState> start, SearchLists& lists,
                            SearchPolicy policy, SearchBound bound = kUnbounded) {
  Worklist pending(std::move(start), policy.byPosition());
  std::size_t runs = 0;
  while (!pending.empty()) {
    auto [state, reached] = pending.pop();
    if (policy.skips(*state, reached)) continue;
    if (runs++ == bound.runs || lists.result.size() > bound.matches) return false;
    policy.run(*state, reached);
    if (state->IsSolution() || state->IsProgramError()) {
      lists.result.push_back(std::move(state));
    } else if (!state->IsPartialSolution()) {
      keepDeadEnd(std::move(state), lists);
    } else {
      ModelStates children = state->GetContinuations();
      assert(!children.empty() && "a state that neither stopped nor ended must have branched");
      state.reset();
      // Reversed onto the stack, so that the first child is run first.
      for (auto child = children.rbegin(); child != children.rend(); ++child) {
        pending.push({std::move(*child), reached});
      }
      if (pending.size() > bound.open) return false;
    }
  }
  return true;
}

/// The states to run, first first, as the pending stack of a search.
std::vector<PendingState> pendingOf(ModelStates states, std::size_t reached) {
  std::vector<PendingState> pending;
  pending.reserve(states.size());
  for (auto state = states.rbegin(); state != states.rend(); ++state) {
    pending.push_back({std::move(*state), reached});
  }
  return pending;
}

std::vector<PendingState> pendingOf(std::unique_ptr<ModelState> state) {
  std::vector<PendingState> pending;
  pending.push_back({std::move(state), kNowhere});
  return pending;
}

/// Furthest into the trace first; errors moved to the front, each group keeping its order.
void orderResults(ModelStates& result) {
  introsort::sort(result.begin(), result.end(),
                  [](const std::unique_ptr<ModelState>& a, const std::unique_ptr<ModelState>& b) {
                    return a->namedEventTraceIndex > b->namedEventTraceIndex;
                  });
  std::stable_partition(result.begin(), result.end(),
                        [](const std::unique_ptr<ModelState>& s) { return s->IsProgramError(); });
}

/// What a search found: the matches in order; when there are none, the furthest dead end turned
/// into an error.
ModelStates finishedResults(SearchLists& lists) {
  if (lists.result.empty() && !lists.deadends.empty()) {
    lists.deadends.front()->PromoteToError();
    lists.result.push_back(std::move(lists.deadends.front()));
  }
  orderResults(lists.result);
  if (lists.result.empty())
    throw std::runtime_error("MatchingStates shall never return empty list");
  return std::move(lists.result);
}

/// The search behind MatchingStates. With merging, equal states count once: the list then holds
/// the same distinct states, but neither every copy nor the order of a full enumeration. None
/// when it would go beyond the bound.
std::optional<ModelStates> searchStatesWithin(std::shared_ptr<const ModelInstance> instance,
                                              SharedTrace trace, SearchPolicy policy,
                                              SearchBound bound) {
  SearchLists lists;
  if (!CompleteMatchingStates(
          pendingOf(std::make_unique<ModelState>(std::move(instance), std::move(trace))), lists,
          policy, bound))
    return std::nullopt;
  return finishedResults(lists);
}

ModelStates searchStates(std::shared_ptr<const ModelInstance> instance, SharedTrace trace,
                         SearchPolicy policy) {
  return *searchStatesWithin(std::move(instance), std::move(trace), policy, kUnbounded);
}

ModelStates searchStates(std::shared_ptr<const ModelInstance> instance, SharedTrace trace,
                         Merging merging, TraceFronts* fronts = nullptr) {
  return searchStates(std::move(instance), std::move(trace), SearchPolicy(merging, fronts));
}

/// The distinct matching states, for questions about all of them: whether any is an error
/// comes out as in MatchingStates, since errors still come first.
ModelStates distinctMatchingStates(std::shared_ptr<const ModelInstance> instance,
                                   SharedTrace trace) {
  return searchStates(std::move(instance), std::move(trace), Merging::EqualStatesOnce);
}

/// Whether the trial state's trace, extended by one entry, can go on without breaking the model.
bool trialSucceeds(std::unique_ptr<ModelState> trial) {
  SearchLists lists;
  CompleteMatchingStates(pendingOf(std::move(trial)), lists,
                         SearchPolicy(Merging::EqualStatesOnce));
  if (lists.result.empty()) return false;
  return std::none_of(lists.result.begin(), lists.result.end(),
                      [](const std::unique_ptr<ModelState>& s) { return s->IsIllegal(); });
}

/// Whether the trace of `state`, extended by `name`, can go on without breaking the model.
bool trialSucceeds(const ModelState& state, const std::string& name) {
  return trialSucceeds(std::make_unique<ModelState>(state, name));
}

/// Every integer reply of an event, each named with a prefix, but the exceptions (named without
/// it).
struct ReplyRange {
  std::string prefix;
  ozm::PortEvent event;
  EventNameSet except;
};

/// Eligible names one by one, and the replies of wide subranges eligible as whole ranges.
struct Eligible {
  EventNameSet names;
  std::vector<ReplyRange> ranges;
};

/// Adds the names of a range until `into` holds more than `atMost`.
void addRange(const ReplyRange& range, std::size_t atMost, EventNameSet& into) {
  const ozm::IntTypeDeclaration& type = *range.event.getIntReturnType();
  for (std::int64_t value = type.getMinValue(); value <= type.getMaxValue(); ++value) {
    if (into.size() > atMost) return;
    const std::string text = range.event.IntReturn(value)->str();
    if (range.except.count(text) == 0) into.insert(range.prefix + text);
  }
}

/// The names, or more than `atMost` of them.
EventNameSet listed(const Eligible& eligible, std::size_t atMost) {
  EventNameSet names = eligible.names;
  for (const ReplyRange& range : eligible.ranges) addRange(range, atMost, names);
  return names;
}

/// The port name and a dot before each name.
Eligible addName(const Eligible& eligible, const std::string& portName) {
  Eligible named{channel::addName(eligible.names, portName), eligible.ranges};
  for (ReplyRange& range : named.ranges) range.prefix = channel::prefixOf(portName) + range.prefix;
  return named;
}

/// The replies of `event` that the probe found compared with the trace, in the state's naming.
EventNameSet probedReplies(const ozm::PortEvent& event, const ReplyProbe& probe) {
  EventNameSet texts;
  for (const std::string& text : probe.comparedTexts) {
    if (event.FindReturn(text)) texts.insert(text);
  }
  for (const ozm::PortEvent& awaited : probe.anyReplyOf) {
    const ozm::IntTypeDeclaration* type = awaited.getIntReturnType();
    if (type == nullptr) continue;
    for (std::int64_t value = type->getMinValue(); value <= type->getMaxValue(); ++value) {
      const std::string text = awaited.IntReturn(value)->str();
      if (event.FindReturn(text)) texts.insert(text);
    }
  }
  return texts;
}

/// The integer replies of `event` as candidates of `state`: one trial with an entry that names
/// nothing answers for every reply that it was not compared with, and those it was compared
/// with are tried one by one.
void addWideReplies(const ModelState& state, const ozm::PortEvent& event, Eligible& eligible) {
  // Leads with the port like the replies, so that a component reads the same port from it.
  const std::string nothing = (event.port != nullptr ? event.port->getName() + "." : "") + "\x01";
  ReplyProbe probe;
  auto trial = std::make_unique<ModelState>(state, nothing);
  trial->replyProbe = &probe;
  const bool whole = trialSucceeds(std::move(trial));
  ReplyRange range{"", event, {}};
  for (const std::string& text : probedReplies(event, probe)) {
    if (eligible.names.count(text) != 0) continue;
    const bool succeeds = trialSucceeds(state, text);
    if (whole && !succeeds) range.except.insert(text);
    if (!whole && succeeds) eligible.names.insert(text);
  }
  if (whole) eligible.ranges.push_back(std::move(range));
}

/// Whether a question keeps the integer replies among the eligible names: one that keeps only
/// events leaves the wide subranges untried.
enum class Replies { Kept, Dropped };

/// The eligible names of an instance from all of its matching states; any copies among the
/// states change nothing.
Eligible eligibleOf(const ModelStates& states, Replies replies = Replies::Kept) {
  Eligible eligible;
  if (states.front()->IsProgramError()) return eligible;
  for (const std::unique_ptr<ModelState>& state : states) {
    const EnabledEvents enabled = state->EnabledEventNames();
    for (const std::string& name : enabled.names) {
      // A name already known to be eligible needs no second trial.
      if (eligible.names.count(name) == 0 && trialSucceeds(*state, name))
        eligible.names.insert(name);
    }
    if (replies == Replies::Dropped) continue;
    for (const ozm::PortEvent& event : enabled.wideReplies) addWideReplies(*state, event, eligible);
  }
  return eligible;
}

/// The port's earlier search, when it was for exactly the port's part of the component trace and
/// serves as the merging search of it.
const PortSearch* searchedFor(const ozm::PortDeclaration& port, const EventTrace& componentTrace,
                              const PortSearches& searchedPorts) {
  const auto found = searchedPorts.find(&port);
  if (found == searchedPorts.end() || !found->second.servesMerged ||
      !channel::isPortPart(componentTrace, port.getName(), found->second.trace))
    return nullptr;
  return &found->second;
}

/// One port of a component, seen as an instance of its interface, with its part of the trace:
/// its eligible events and whether it is busy both read one search of that part, or the port's
/// earlier search of the same part where that serves as it.
class PortQuestion {
 public:
  PortQuestion(const ozm::PortDeclaration& port, const EventTrace& componentTrace,
               const PortSearches& searchedPorts)
      : m_name(port.getName()) {
    if (const PortSearch* searched = searchedFor(port, componentTrace, searchedPorts)) {
      // The identities stay those the left-out search would have left.
      ModelState::skipIdentities(searched->identities);
      m_states = &searched->states;
      return;
    }
    m_searched = distinctMatchingStates(std::make_shared<const ModelInstance>(port),
                                        SharedTrace(channel::portPart(componentTrace, m_name)));
    m_states = &m_searched;
  }
  PortQuestion(const PortQuestion&) = delete;
  PortQuestion& operator=(const PortQuestion&) = delete;

  Eligible eligible(Replies replies = Replies::Kept) const {
    return addName(eligibleOf(*m_states, replies), m_name);
  }
  bool occupied() const { return IsModelOccupied(*m_states); }

 private:
  std::string m_name;
  ModelStates m_searched;
  const ModelStates* m_states;
};

/// An idle component takes input on its open ports, as far as each port's interface allows;
/// when armed, it may also produce output itself. Integer replies are neither.
Eligible idleComponentEligible(const ModelStates& states,
                               const std::shared_ptr<const ModelInstance>& instance,
                               const EventTrace& trace, const PortSearches& searchedPorts) {
  const ModelState& first = *states.front();
  Eligible eligible;
  for (const ozm::PortDeclaration* port : first.GetOpenPorts()) {
    const std::vector<ozm::PortEvent> inputs = ozm::InputEvents(*port);
    // A port that gives the component no input needs no search.
    if (inputs.empty()) continue;
    const EventNameSet portNames =
        PortQuestion(*port, trace, searchedPorts).eligible(Replies::Dropped).names;
    for (const ozm::PortEvent& input : inputs) {
      const std::string name = input.str();
      if (portNames.count(name) != 0) eligible.names.insert(name);
    }
  }
  if (first.IsArmed()) {
    for (const std::string& name : eligibleOf(states, Replies::Dropped).names) {
      if (instance->isOutputEvent(name)) eligible.names.insert(name);
    }
  }
  return eligible;
}

/// A component thread activated through a required port whose interface is still busy waits
/// for that port; otherwise the component's own behaviour decides.
Eligible actingComponentEligible(const ModelStates& states, const EventTrace& trace,
                                 const PortSearches& searchedPorts) {
  const ozm::PortDeclaration* port = states.front()->GetActivationPort();
  if (port != nullptr && port->getDirection() == ozm::idirRequired) {
    const PortQuestion question(*port, trace, searchedPorts);
    if (question.occupied()) return question.eligible();
  }
  return eligibleOf(states);
}

Eligible componentEligible(const ModelStates& states,
                           const std::shared_ptr<const ModelInstance>& instance,
                           const EventTrace& trace, const PortSearches& searchedPorts) {
  const ModelState& first = *states.front();
  if (first.IsProgramError()) return {};
  if (first.IsIdle()) return idleComponentEligible(states, instance, trace, searchedPorts);
  if (first.IsActing()) return actingComponentEligible(states, trace, searchedPorts);
  // Awaiting the return of an action: the called port's interface decides.
  const ozm::PortDeclaration* port = first.GetActionPort();
  if (port == nullptr) return {};
  return PortQuestion(*port, trace, searchedPorts).eligible();
}

/// What a component's eligible events read of its first state alone; the rest of them are
/// unions over all of its states.
struct ComponentMode {
  bool idle = false;
  bool armed = false;
  bool acting = false;
  const ozm::PortDeclaration* actionPort = nullptr;
  const ozm::PortDeclaration* activationPort = nullptr;
  ozm::ConstPortDeclarationVec openPorts;

  bool operator==(const ComponentMode&) const = default;
};

ComponentMode modeOf(const ModelState& state) {
  ComponentMode mode{state.IsIdle(),        state.IsArmed(),           state.IsActing(),
                     state.GetActionPort(), state.GetActivationPort(), {}};
  if (mode.idle) mode.openPorts = state.GetOpenPorts();
  return mode;
}

/// Whether merged states answer every question as the full enumeration would. The first state
/// of that enumeration is a copy of one of them, so a component's answers hold when they all
/// share its mode; an error comes first in both, and answers alike.
bool answersAsEveryState(const ModelInstance& instance, const ModelStates& merged) {
  if (!instance.isComponent() || merged.size() == 1 || merged.front()->IsProgramError())
    return true;
  const ComponentMode mode = modeOf(*merged.front());
  return std::all_of(merged.begin() + 1, merged.end(),
                     [&mode](const std::unique_ptr<ModelState>& s) { return modeOf(*s) == mode; });
}

ModelStates questionStates(const std::shared_ptr<const ModelInstance>& instance,
                           const SharedTrace& trace) {
  ModelStates merged = searchStates(instance, trace, Merging::EqualStatesOnce);
  if (answersAsEveryState(*instance, merged)) return merged;
  return searchStates(instance, trace, Merging::EveryState);
}

}  // namespace

ModelStates MatchingStates(std::shared_ptr<const ModelInstance> instance,
                           const std::vector<std::string>& trace) {
  return MatchingStates(std::move(instance), SharedTrace(trace));
}

ModelStates MatchingStates(std::shared_ptr<const ModelInstance> instance,
                           const SharedTrace& trace) {
  return searchStates(std::move(instance), trace, Merging::EveryState);
}

std::optional<ModelStates> MatchingStatesWithin(std::shared_ptr<const ModelInstance> instance,
                                                const std::vector<std::string>& trace,
                                                SearchBound bound) {
  return MatchingStatesWithin(std::move(instance), SharedTrace(trace), bound);
}

std::optional<ModelStates> MatchingStatesWithin(std::shared_ptr<const ModelInstance> instance,
                                                const SharedTrace& trace, SearchBound bound) {
  return searchStatesWithin(std::move(instance), trace, SearchPolicy(Merging::EveryState), bound);
}

PortSearch SearchPort(const ozm::PortDeclaration& port, EventTrace portTrace) {
  return *SearchPortWithin(port, std::move(portTrace), kUnbounded);
}

PortSearch SearchPort(const ozm::PortDeclaration& port, const std::vector<std::string>& portTrace) {
  return SearchPort(port, internAll(portTrace));
}

std::optional<PortSearch> SearchPortWithin(const ozm::PortDeclaration& port, EventTrace&& portTrace,
                                           SearchBound bound) {
  const auto firstIdentity = static_cast<std::uint32_t>(ModelState::next_oid);
  EqualStatesWatch watch;
  // The states read a store of their own: the trace stays with the caller when the bound is hit.
  std::optional<ModelStates> states =
      searchStatesWithin(std::make_shared<const ModelInstance>(port), SharedTrace(portTrace),
                         SearchPolicy(watch), bound);
  if (!states) return std::nullopt;
  // Several states might be listed in another order, and the questions' trials go by it.
  const bool servesMerged =
      !watch.met() && (states->size() == 1 || states->front()->IsProgramError());
  const std::size_t identities = static_cast<std::uint32_t>(ModelState::next_oid) - firstIdentity;
  return PortSearch{std::move(portTrace), std::move(*states), servesMerged, identities};
}

ModelStates QuestionStates(std::shared_ptr<const ModelInstance> instance,
                           const std::vector<std::string>& trace) {
  return questionStates(instance, SharedTrace(trace));
}

ModelStates QuestionStates(const std::shared_ptr<const ModelInstance>& instance,
                           const SharedTrace& trace) {
  return questionStates(instance, trace);
}

EventNameSet EligibleEvents(std::shared_ptr<const ModelInstance> instance,
                            const std::vector<std::string>& trace, std::size_t atMost) {
  if (!instance->isInterface() && !instance->isComponent()) return {};
  const ModelStates states = QuestionStates(instance, trace);
  return EligibleEvents(instance, trace, states, atMost);
}

EventNameSet EligibleEvents(const std::shared_ptr<const ModelInstance>& instance,
                            const std::vector<std::string>& trace, const ModelStates& states,
                            std::size_t atMost) {
  return EligibleEvents(instance, trace, states, PortSearches(), atMost);
}

EventNameSet EligibleEvents(const std::shared_ptr<const ModelInstance>& instance,
                            const EventTrace& trace, const ModelStates& states,
                            std::size_t atMost) {
  if (instance->isInterface()) return listed(eligibleOf(states), atMost);
  if (!instance->isComponent()) return {};
  return listed(componentEligible(states, instance, trace, PortSearches()), atMost);
}

EventNameSet EligibleEvents(const std::shared_ptr<const ModelInstance>& instance,
                            const std::vector<std::string>& trace, const ModelStates& states,
                            const PortSearches& searchedPorts, std::size_t atMost) {
  if (instance->isInterface()) return listed(eligibleOf(states), atMost);
  if (!instance->isComponent()) return {};
  return EligibleEvents(instance, internAll(trace), states, searchedPorts, atMost);
}

EventNameSet EligibleEvents(const std::shared_ptr<const ModelInstance>& instance,
                            const EventTrace& trace, const ModelStates& states,
                            const PortSearches& searchedPorts, std::size_t atMost) {
  if (instance->isInterface()) return listed(eligibleOf(states), atMost);
  if (!instance->isComponent()) return {};
  return listed(componentEligible(states, instance, trace, searchedPorts), atMost);
}

bool IsModelOccupied(std::shared_ptr<const ModelInstance> instance,
                     const std::vector<std::string>& trace) {
  return IsModelOccupied(distinctMatchingStates(std::move(instance), SharedTrace(trace)));
}

bool IsModelOccupied(const ModelStates& states) {
  if (states.front()->IsProgramError()) return false;
  return std::all_of(states.begin(), states.end(),
                     [](const std::unique_ptr<ModelState>& s) { return !s->IsIdle(); });
}

QuestionSearch::QuestionSearch(std::shared_ptr<const ModelInstance> instance, EventTrace trace,
                               std::size_t window)
    : m_instance(std::move(instance)),
      m_trace(std::make_shared<const EventTrace>(std::move(trace))),
      m_lowest(m_trace->size() - std::min(window, m_trace->size())),
      m_fronts(std::make_unique<TraceFronts>(m_lowest, m_trace->size())) {
  m_states = searchStates(m_instance, SharedTrace(m_trace),
                          SearchPolicy(Merging::EqualStatesOnce, m_fronts.get()));
  keepOnlyExact();
}

QuestionSearch::~QuestionSearch() = default;

ModelStates QuestionSearch::prefixStates(std::size_t length) {
  assert(length >= m_lowest && length < m_trace->size() && "a prefix outside the window");
  ModelStates ends = m_fronts->take(length);
  // The errors found before a position also belong to the prefixes beyond it, and a prefix that
  // nothing matched has its furthest dead end anywhere: both are searched afresh.
  const SharedTrace prefix = SharedTrace(m_trace).prefix(length);
  if (!hasError()) {
    ModelStates found = runOn(std::move(ends), length, nullptr);
    if (!found.empty()) {
      if (m_everyState || answersAsEveryState(*m_instance, found)) return found;
      // A fresh merging search finds the same distinct states, whose modes differ all the same.
      return searchStates(m_instance, prefix, Merging::EveryState);
    }
  }
  return questionStates(m_instance, prefix);
}

void QuestionSearch::extend(TextId event) {
  const bool searchAfresh = hasError();
  ModelStates ends = m_fronts->take(m_trace->size());
  // The states searched so far still read the old store.
  auto longer = std::make_shared<EventTrace>();
  longer->reserve(m_trace->size() + 1);
  longer->assign(m_trace->begin(), m_trace->end());
  longer->push_back(event);
  m_trace = std::move(longer);
  m_lowest = m_trace->size();
  m_fronts = std::make_unique<TraceFronts>(m_lowest, m_lowest);
  const SharedTrace extended(m_trace);
  if (!searchAfresh) {
    for (const std::unique_ptr<ModelState>& state : ends) state->namedEventTrace = extended;
    m_states = runOn(std::move(ends), m_trace->size() - 1, m_fronts.get());
    if (!m_states.empty()) return keepOnlyExact();
    m_fronts = std::make_unique<TraceFronts>(m_lowest, m_lowest);
  }
  m_states =
      searchStates(m_instance, extended, SearchPolicy(mergingOf(m_everyState), m_fronts.get()));
  keepOnlyExact();
}

// Once the modes differed the search stays a full enumeration: continuing it from its fronts
// costs the steps after them, where going back to merging would enumerate the whole trace again
// at every step whose modes differ.
void QuestionSearch::keepOnlyExact() {
  if (m_everyState || answersAsEveryState(*m_instance, m_states)) return;
  m_everyState = true;
  m_fronts = std::make_unique<TraceFronts>(m_lowest, m_trace->size());
  m_states = searchStates(m_instance, SharedTrace(m_trace),
                          SearchPolicy(Merging::EveryState, m_fronts.get()));
}

bool QuestionSearch::hasError() const {
  // Errors come first.
  return m_states.front()->IsProgramError();
}

ModelStates QuestionSearch::runOn(ModelStates starts, std::size_t position, TraceFronts* fronts) {
  SearchLists lists;
  CompleteMatchingStates(pendingOf(std::move(starts), position), lists,
                         SearchPolicy(mergingOf(m_everyState), fronts));
  if (lists.result.empty()) return {};
  orderResults(lists.result);
  return std::move(lists.result);
}
