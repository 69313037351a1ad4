// Depth-first search over the interpreter's states for a trace, and the eligibility and
// occupation questions built on it. The search keeps its own worklist, so the depth of the
// choices a trace leads to never reaches the native stack.
#include "interpreter/Search.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>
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

/// Runs `start` and every state it branches into, children in creation order, depth first.
void CompleteMatchingStates(std::unique_ptr<ModelState> start, SearchLists& lists) {
  std::vector<std::unique_ptr<ModelState>> pending;
  pending.push_back(std::move(start));
  while (!pending.empty()) {
    std::unique_ptr<ModelState> state = std::move(pending.back());
    pending.pop_back();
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

/// Whether the trace of `state`, extended by `name`, can go on without breaking the model.
bool trialSucceeds(const ModelState& state, const std::string& name) {
  SearchLists lists;
  CompleteMatchingStates(std::make_unique<ModelState>(state, name), lists);
  if (lists.result.empty()) return false;
  return std::none_of(lists.result.begin(), lists.result.end(),
                      [](const std::unique_ptr<ModelState>& s) { return s->IsIllegal(); });
}

/// The eligible names of the instance itself, from all of its matching states.
EventNameSet getEligible(const std::shared_ptr<const ModelInstance>& instance,
                         const std::vector<std::string>& trace) {
  const ModelStates states = MatchingStates(instance, trace);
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
EventNameSet idleComponentEligible(const ModelState& first,
                                   const std::shared_ptr<const ModelInstance>& instance,
                                   const std::vector<std::string>& trace) {
  EventNameSet eligible;
  for (const ozm::PortDeclaration* port : first.GetOpenPorts()) {
    const EventNameSet portNames = PortQuestion(*port, trace).eligible();
    for (const ozm::PortEvent& input : ozm::InputEvents(*port)) {
      const std::string name = input.str();
      if (portNames.count(name) != 0) eligible.insert(name);
    }
  }
  if (first.IsArmed()) {
    for (const std::string& name : getEligible(instance, trace)) {
      if (instance->isOutputEvent(name)) eligible.insert(name);
    }
  }
  return eligible;
}

/// A component thread activated through a required port whose interface is still busy waits
/// for that port; otherwise the component's own behaviour decides.
EventNameSet actingComponentEligible(const ModelState& first,
                                     const std::shared_ptr<const ModelInstance>& instance,
                                     const std::vector<std::string>& trace) {
  const ozm::PortDeclaration* port = first.GetActivationPort();
  if (port != nullptr && port->getDirection() == ozm::idirRequired) {
    const PortQuestion question(*port, trace);
    if (IsModelOccupied(question.instance, question.trace)) return question.eligible();
  }
  return getEligible(instance, trace);
}

EventNameSet componentEligible(const std::shared_ptr<const ModelInstance>& instance,
                               const std::vector<std::string>& trace) {
  const ModelStates states = MatchingStates(instance, trace);
  const ModelState& first = *states.front();
  if (first.IsProgramError()) return {};
  if (first.IsIdle()) return idleComponentEligible(first, instance, trace);
  if (first.IsActing()) return actingComponentEligible(first, instance, trace);
  // Awaiting the return of an action: the called port's interface decides.
  const ozm::PortDeclaration* port = first.GetActionPort();
  if (port == nullptr) return {};
  return PortQuestion(*port, trace).eligible();
}

}  // namespace

ModelStates MatchingStates(std::shared_ptr<const ModelInstance> instance,
                           const std::vector<std::string>& trace) {
  SearchLists lists;
  CompleteMatchingStates(std::make_unique<ModelState>(std::move(instance), trace), lists);
  if (lists.result.empty() && !lists.deadends.empty()) {
    lists.deadends.front()->PromoteToError();
    lists.result.push_back(std::move(lists.deadends.front()));
  }
  orderResults(lists.result);
  if (lists.result.empty()) throw std::runtime_error("MatchingStates shall never return empty list");
  return std::move(lists.result);
}

EventNameSet EligibleEvents(std::shared_ptr<const ModelInstance> instance,
                            const std::vector<std::string>& trace) {
  if (instance->isInterface()) return getEligible(instance, trace);
  if (!instance->isComponent()) return {};
  return componentEligible(instance, trace);
}

bool IsModelOccupied(std::shared_ptr<const ModelInstance> instance,
                     const std::vector<std::string>& trace) {
  const ModelStates states = MatchingStates(std::move(instance), trace);
  if (states.front()->IsProgramError()) return false;
  return std::all_of(states.begin(), states.end(),
                     [](const std::unique_ptr<ModelState>& s) { return !s->IsIdle(); });
}
