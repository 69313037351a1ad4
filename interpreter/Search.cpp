// Depth-first search over the interpreter's states for a trace, and the eligibility and
// occupation questions built on it. The search keeps its own worklist, so the depth of the
// choices a trace leads to never reaches the native stack.
#include "interpreter/Search.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>

#include "interpreter/IntroSort.h"
#include "interpreter/TraceChannel.h"
#include "ozm/EventSets.h"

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
/// never changes an answer, so the memory it takes is capped.
class SeenStates {
 public:
  /// True when an equal state was run before; remembers the state otherwise.
  bool seenBefore(const ModelState& state) {
    if (keys.size() >= kMaxKeys) keys.clear();
    return !keys.insert(state.FutureKey()).second;
  }

 private:
  static constexpr std::size_t kMaxKeys = std::size_t{1} << 18;
  std::unordered_set<std::string> keys;
};

/// Runs `start` and every state it branches into, children in creation order, depth first.
/// With `seen`, states equal to one already run are left out.
void CompleteMatchingStates(std::unique_ptr<ModelState> start, SearchLists& lists,
                            SeenStates* seen = nullptr) {
  std::vector<std::unique_ptr<ModelState>> pending;
  pending.push_back(std::move(start));
  while (!pending.empty()) {
    std::unique_ptr<ModelState> state = std::move(pending.back());
    pending.pop_back();
    if (seen != nullptr && seen->seenBefore(*state)) continue;
    state->runToNextBranchPoint();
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
        pending.push_back(std::move(*child));
      }
    }
  }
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

/// The search behind MatchingStates. With merging, equal states count once: the list then holds
/// the same distinct states, but neither every copy nor the order of a full enumeration.
ModelStates searchStates(std::shared_ptr<const ModelInstance> instance,
                         const std::vector<std::string>& trace, bool merge) {
  SearchLists lists;
  SeenStates seen;
  CompleteMatchingStates(std::make_unique<ModelState>(std::move(instance), trace), lists,
                         merge ? &seen : nullptr);
  if (lists.result.empty() && !lists.deadends.empty()) {
    lists.deadends.front()->PromoteToError();
    lists.result.push_back(std::move(lists.deadends.front()));
  }
  orderResults(lists.result);
  if (lists.result.empty())
    throw std::runtime_error("MatchingStates shall never return empty list");
  return std::move(lists.result);
}

/// The distinct matching states, for questions about all of them: whether any is an error
/// comes out as in MatchingStates, since errors still come first.
ModelStates distinctMatchingStates(std::shared_ptr<const ModelInstance> instance,
                                   const std::vector<std::string>& trace) {
  return searchStates(std::move(instance), trace, true);
}

/// Whether the trace of `state`, extended by `name`, can go on without breaking the model.
bool trialSucceeds(const ModelState& state, const std::string& name) {
  SearchLists lists;
  SeenStates seen;
  CompleteMatchingStates(std::make_unique<ModelState>(state, name), lists, &seen);
  if (lists.result.empty()) return false;
  return std::none_of(lists.result.begin(), lists.result.end(),
                      [](const std::unique_ptr<ModelState>& s) { return s->IsIllegal(); });
}

/// The eligible names of an instance from all of its matching states; any copies among the
/// states change nothing.
EventNameSet eligibleOf(const ModelStates& states) {
  EventNameSet eligible;
  if (states.front()->IsProgramError()) return eligible;
  for (const std::unique_ptr<ModelState>& state : states) {
    for (const std::string& name : state->EnabledEventNames()) {
      // A name already known to be eligible needs no second trial.
      if (eligible.count(name) == 0 && trialSucceeds(*state, name)) eligible.insert(name);
    }
  }
  return eligible;
}

EventNameSet getEligible(const std::shared_ptr<const ModelInstance>& instance,
                         const std::vector<std::string>& trace) {
  return eligibleOf(distinctMatchingStates(instance, trace));
}

/// One port of a component, seen as an instance of its interface, with its part of the trace.
struct PortQuestion {
  std::shared_ptr<const ModelInstance> instance;
  std::vector<std::string> trace;
  std::string name;

  PortQuestion(const ozm::PortDeclaration& port, const std::vector<std::string>& componentTrace)
      : instance(std::make_shared<const ModelInstance>(port)),
        trace(channel::strip(channel::filter(componentTrace, port.getName()), port.getName())),
        name(port.getName()) {}

  EventNameSet eligible() const { return channel::addName(getEligible(instance, trace), name); }
};

/// An idle component takes input on its open ports, as far as each port's interface allows;
/// when armed, it may also produce output itself.
EventNameSet idleComponentEligible(const ModelStates& states,
                                   const std::shared_ptr<const ModelInstance>& instance,
                                   const std::vector<std::string>& trace) {
  const ModelState& first = *states.front();
  EventNameSet eligible;
  for (const ozm::PortDeclaration* port : first.GetOpenPorts()) {
    const EventNameSet portNames = PortQuestion(*port, trace).eligible();
    for (const ozm::PortEvent& input : ozm::InputEvents(*port)) {
      const std::string name = input.str();
      if (portNames.count(name) != 0) eligible.insert(name);
    }
  }
  if (first.IsArmed()) {
    for (const std::string& name : eligibleOf(states)) {
      if (instance->isOutputEvent(name)) eligible.insert(name);
    }
  }
  return eligible;
}

/// A component thread activated through a required port whose interface is still busy waits
/// for that port; otherwise the component's own behaviour decides.
EventNameSet actingComponentEligible(const ModelStates& states,
                                     const std::vector<std::string>& trace) {
  const ozm::PortDeclaration* port = states.front()->GetActivationPort();
  if (port != nullptr && port->getDirection() == ozm::idirRequired) {
    const PortQuestion question(*port, trace);
    if (IsModelOccupied(question.instance, question.trace)) return question.eligible();
  }
  return eligibleOf(states);
}

EventNameSet componentEligible(const ModelStates& states,
                               const std::shared_ptr<const ModelInstance>& instance,
                               const std::vector<std::string>& trace) {
  const ModelState& first = *states.front();
  if (first.IsProgramError()) return {};
  if (first.IsIdle()) return idleComponentEligible(states, instance, trace);
  if (first.IsActing()) return actingComponentEligible(states, trace);
  // Awaiting the return of an action: the called port's interface decides.
  const ozm::PortDeclaration* port = first.GetActionPort();
  if (port == nullptr) return {};
  return PortQuestion(*port, trace).eligible();
}

}  // namespace

ModelStates MatchingStates(std::shared_ptr<const ModelInstance> instance,
                           const std::vector<std::string>& trace) {
  return searchStates(std::move(instance), trace, false);
}

ModelStates QuestionStates(std::shared_ptr<const ModelInstance> instance,
                           const std::vector<std::string>& trace) {
  const bool merge = !instance->isComponent();
  return searchStates(std::move(instance), trace, merge);
}

EventNameSet EligibleEvents(std::shared_ptr<const ModelInstance> instance,
                            const std::vector<std::string>& trace) {
  if (!instance->isInterface() && !instance->isComponent()) return {};
  const ModelStates states = QuestionStates(instance, trace);
  return EligibleEvents(instance, trace, states);
}

EventNameSet EligibleEvents(const std::shared_ptr<const ModelInstance>& instance,
                            const std::vector<std::string>& trace, const ModelStates& states) {
  if (instance->isInterface()) return eligibleOf(states);
  if (!instance->isComponent()) return {};
  return componentEligible(states, instance, trace);
}

bool IsModelOccupied(std::shared_ptr<const ModelInstance> instance,
                     const std::vector<std::string>& trace) {
  return IsModelOccupied(distinctMatchingStates(std::move(instance), trace));
}

bool IsModelOccupied(const ModelStates& states) {
  if (states.front()->IsProgramError()) return false;
  return std::all_of(states.begin(), states.end(),
                     [](const std::unique_ptr<ModelState>& s) { return !s->IsIdle(); });
}
