// When every matching state is a solution, all of them stand at the end of the trace, and the
// sort of MatchingStates puts first the run found at a place that their number alone tells. The
// counting search merges equal states position by position, as the questions' search does, and
// keeps for each state it runs its children in creation order: equal states have equal futures,
// so the runs below a merged child are those below the state it equals. Anything else that the
// enumeration's order decides (an error, or no solution and so a dead end promoted) leaves the
// answer to the enumeration itself.
#include "interpreter/FirstRun.h"

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "interpreter/IntroSort.h"
#include "interpreter/RunCount.h"
#include "interpreter/RunGraph.h"

namespace {

/// The states a full enumeration may run per trace entry, and for the start, before the runs
/// are counted instead: a model that chooses little runs a few per entry, and is left as it was.
constexpr std::size_t kEnumeratedPerEntry = 4;
constexpr std::size_t kEnumeratedAtStart = 64;
/// The matching states it may find: where the runs double with every call, the first solutions
/// come after one run through the trace, and many soon after.
constexpr std::size_t kEnumeratedMatches = 64;
/// The alternatives it may leave open, depth first: where the runs double with every call, one
/// is left at every call, so the run through the trace before the first solution is told apart
/// as soon as it has passed this many calls, instead of at its end.
constexpr std::size_t kEnumeratedOpen = kEnumeratedMatches;

std::size_t enumerationBound(std::size_t traceSize) {
  return kEnumeratedPerEntry * traceSize + kEnumeratedAtStart;
}

/// A state to run, and the slot of its parent's children that it fills.
struct Pending {
  std::unique_ptr<ModelState> state;
  std::size_t slot;
};

constexpr std::size_t kRootSlot = std::numeric_limits<std::size_t>::max();

/// The states to run, position by position, each position's as a stack: children never stand
/// before their parent, so a position passed is done with. Few positions are open at once, so
/// they are kept in a short list, the nearest last, and a stack emptied lends its storage to
/// the next position opened.
class PositionStacks {
 public:
  bool empty() const { return m_open.empty(); }
  void push(Pending pending) {
    const std::size_t position = pending.state->namedEventTraceIndex;
    std::size_t place = m_open.size();
    while (place > 0 && m_open[place - 1].position < position) --place;
    if (place == 0 || m_open[place - 1].position != position) {
      m_open.insert(m_open.begin() + static_cast<std::ptrdiff_t>(place),
                    Stack{position, std::exchange(m_spare, {})});
      ++place;
    }
    m_open[place - 1].states.push_back(std::move(pending));
  }
  Pending pop() {
    Stack& nearest = m_open.back();
    Pending next = std::move(nearest.states.back());
    nearest.states.pop_back();
    if (nearest.states.empty()) {
      m_spare = std::move(nearest.states);
      m_open.pop_back();
    }
    return next;
  }

 private:
  struct Stack {
    std::size_t position;
    std::vector<Pending> states;
  };
  /// By position, the furthest first.
  std::vector<Stack> m_open;
  std::vector<Pending> m_spare;
};

/// The node of each state run at the current position, by key. Forgetting only costs the runs
/// of a state again, so the memory it takes is capped. A position usually holds a few states,
/// which are compared one by one; beyond those the keys are hashed.
class MergedNodes {
 public:
  /// The node of an equal state run before; else `fresh`, which the state then stands for.
  RunGraph::Node nodeOf(const ModelState& state, RunGraph::Node fresh) {
    if (state.namedEventTraceIndex != m_position || m_hashed.size() >= kMaxKeys) {
      m_few.clear();
      m_hashed.clear();
      m_position = state.namedEventTraceIndex;
    }
    std::string key = state.FutureKey();
    if (!m_hashed.empty()) return m_hashed.try_emplace(std::move(key), fresh).first->second;
    for (const auto& [known, node] : m_few) {
      if (known == key) return node;
    }
    if (m_few.size() < kFew) {
      m_few.emplace_back(std::move(key), fresh);
      return fresh;
    }
    for (auto& [known, node] : m_few) m_hashed.emplace(std::move(known), node);
    m_few.clear();
    m_hashed.emplace(std::move(key), fresh);
    return fresh;
  }

 private:
  static constexpr std::size_t kFew = 8;
  static constexpr std::size_t kMaxKeys = std::size_t{1} << 18;
  std::size_t m_position = 0;
  std::vector<std::pair<std::string, RunGraph::Node>> m_few;
  std::unordered_map<std::string, RunGraph::Node> m_hashed;
};

/// What the counting search found: the graph of its states and the distinct solutions.
struct Counted {
  RunGraph graph;
  ModelStates solutions;
};

/// Runs the state to its next branch point as the node; false when the enumeration's order
/// could tell in its answer: the state ends in an error, or ends as a solution elsewhere than at
/// the end of the trace.
bool runNode(Pending pending, RunGraph::Node node, Counted& counted, PositionStacks& stacks) {
  ModelState& state = *pending.state;
  state.runToNextBranchPoint();
  if (state.IsProgramError()) return false;
  if (state.IsSolution()) {
    if (state.namedEventTraceIndex != state.namedEventTrace.size()) return false;
    counted.graph.solve(node);
    counted.solutions.push_back(std::move(pending.state));
  } else if (state.IsPartialSolution()) {
    ModelState::Continuations children = state.GetContinuations();
    const std::size_t slot = counted.graph.branch(node, children.size());
    // Pushed last to first, so that the first child is run first.
    for (std::size_t i = children.size(); i-- > 0;) stacks.push({std::move(children[i]), slot + i});
  }
  return true;
}

/// The merging search that keeps the graph of its states; none when the enumeration's order
/// could tell, or nothing matches.
std::optional<Counted> countingSearch(const std::shared_ptr<const ModelInstance>& instance,
                                      const SharedTrace& trace) {
  Counted counted;
  PositionStacks stacks;
  MergedNodes merged;
  stacks.push({std::make_unique<ModelState>(instance, trace), kRootSlot});
  while (!stacks.empty()) {
    Pending next = stacks.pop();
    const auto fresh = static_cast<RunGraph::Node>(counted.graph.size());
    const RunGraph::Node node = merged.nodeOf(*next.state, fresh);
    if (next.slot != kRootSlot) counted.graph.link(next.slot, node);
    if (node != fresh) continue;
    counted.graph.add(next.state->namedEventTraceIndex);
    if (!runNode(std::move(next), node, counted, stacks)) return std::nullopt;
  }
  if (counted.solutions.empty()) return std::nullopt;
  return counted;
}

/// The run that takes the given children from the root, stepped again alone.
std::unique_ptr<ModelState> replay(const std::shared_ptr<const ModelInstance>& instance,
                                   const SharedTrace& trace,
                                   const std::vector<std::uint32_t>& choices) {
  auto state = std::make_unique<ModelState>(instance, trace);
  for (const std::uint32_t choice : choices) {
    state->runToNextBranchPoint();
    ModelState::Continuations children = state->GetContinuations();
    state = std::move(children[choice]);
  }
  state->runToNextBranchPoint();
  return state;
}

/// The sort's first run, replayed, then the distinct solutions; none where the enumeration's
/// order could tell otherwise.
std::optional<ModelStates> countedStates(const std::shared_ptr<const ModelInstance>& instance,
                                         const SharedTrace& shared) {
  std::optional<Counted> counted = countingSearch(instance, shared);
  if (!counted) return std::nullopt;
  std::vector<std::uint32_t> choices;
  {
    const std::optional<RunCount> count = RunCount::of(counted->graph);
    if (!count) return std::nullopt;
    choices = count->choicesOf(introsort::firstOfEqual(count->runs()));
  }
  counted->graph = RunGraph();
  ModelStates states;
  states.reserve(counted->solutions.size() + 1);
  states.push_back(replay(instance, shared, choices));
  for (std::unique_ptr<ModelState>& solution : counted->solutions)
    states.push_back(std::move(solution));
  return states;
}

}  // namespace

ModelStates FirstMatchingStates(std::shared_ptr<const ModelInstance> instance,
                                const std::vector<std::string>& trace) {
  return FirstMatchingStates(std::move(instance), SharedTrace(trace));
}

ModelStates FirstMatchingStates(std::shared_ptr<const ModelInstance> instance,
                                const std::vector<std::string>& trace, std::size_t maxEnumerated) {
  return FirstMatchingStates(std::move(instance), SharedTrace(trace), maxEnumerated);
}

ModelStates FirstMatchingStates(std::shared_ptr<const ModelInstance> instance,
                                const SharedTrace& trace) {
  return FirstMatchingStates(std::move(instance), trace, enumerationBound(trace.size()));
}

ModelStates FirstMatchingStates(std::shared_ptr<const ModelInstance> instance,
                                const SharedTrace& trace, std::size_t maxEnumerated) {
  if (std::optional<ModelStates> states = MatchingStatesWithin(
          instance, trace, {maxEnumerated, kEnumeratedMatches, kEnumeratedOpen}))
    return std::move(*states);
  if (std::optional<ModelStates> states = countedStates(instance, trace)) return std::move(*states);
  return MatchingStates(std::move(instance), trace);
}

PortSearch SearchPortFirst(const ozm::PortDeclaration& port, EventTrace portTrace) {
  const std::size_t bound = enumerationBound(portTrace.size());
  return SearchPortFirst(port, std::move(portTrace), bound);
}

PortSearch SearchPortFirst(const ozm::PortDeclaration& port,
                           const std::vector<std::string>& portTrace) {
  return SearchPortFirst(port, internAll(portTrace));
}

PortSearch SearchPortFirst(const ozm::PortDeclaration& port,
                           const std::vector<std::string>& portTrace, std::size_t maxEnumerated) {
  return SearchPortFirst(port, internAll(portTrace), maxEnumerated);
}

PortSearch SearchPortFirst(const ozm::PortDeclaration& port, EventTrace portTrace,
                           std::size_t maxEnumerated) {
  if (std::optional<PortSearch> search = SearchPortWithin(
          port, std::move(portTrace), {maxEnumerated, kEnumeratedMatches, kEnumeratedOpen}))
    return std::move(*search);
  // A dump shows every state's identity, and never reads counted states: none is passed over.
  if (std::optional<ModelStates> states =
          countedStates(std::make_shared<const ModelInstance>(port), SharedTrace(portTrace)))
    return PortSearch{std::move(portTrace), std::move(*states), true, 0};
  return SearchPort(port, std::move(portTrace));
}
