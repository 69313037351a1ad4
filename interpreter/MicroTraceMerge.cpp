// Merges a component's recorded steps with its ports' steps in the order in which they happen:
// control passes between the lists at calls, receives, enqueues, returns and thread ends.
#include <algorithm>
#include <array>
#include <cassert>
#include <optional>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "interpreter/MicroTrace.h"
#include "interpreter/MicroTracePairing.h"
#include "ozm/BuiltinContent.h"
#include "ozm/Classification.h"

namespace {

using TraceHandle = const ozm::PortDeclaration*;
const TraceHandle comp_trace_handle = nullptr;

/// The component's list first, then the ports by identity, so that runs are reproducible.
bool comesBefore(TraceHandle a, TraceHandle b) {
  if (a == nullptr || b == nullptr) {
    return a == nullptr && b != nullptr;
  }
  return a->getOid() < b->getOid();
}

bool isInternalPort(const ozm::PortDeclaration* port) {
  return port != nullptr && port->asInternalDeclaration() != nullptr;
}

const ozm::PortDeclaration& requirePort(const ozm::PortEvent& pe) {
  if (pe.port == nullptr) {
    throw std::runtime_error("PortEvent has no port");
  }
  return *pe.port;
}

bool is_provided_port(TraceHandle h) {
  return h != nullptr && h->getDirection() == ozm::idirProvided;
}

/// Whether a step's event is the illegal one, found once per event instance: the scan for a
/// silent transition asks it of the same few instances again and again.
class IllegalEvents {
 public:
  bool of(const ProgramStep& step) {
    if (step.eventInstance == nullptr) return false;
    const auto [known, isNew] = m_known.try_emplace(step.eventInstance, false);
    if (isNew) known->second = step.isIllegal();
    return known->second;
  }

 private:
  std::unordered_map<const ozm::EventInstance*, bool> m_known;
};

/// For each position of a list, whether from there on a thread exit (or the list's end) comes
/// before anything observable; never at the end itself. Found once, from the end back: the merge
/// asks it of a port's list at nearly every step.
std::vector<char> silentTransitions(const StepView& steps, IllegalEvents& illegal) {
  std::vector<char> silent(steps.size() + 1, 0);
  bool fromHere = true;
  for (std::size_t i = steps.size(); i-- > 0;) {
    if (i >= kStepsAhead) prefetchStep(steps[i - kStepsAhead]);
    const ProgramStep& step = *steps[i];
    if (step.getStepKind() == PSK_ThreadExit) {
      fromHere = true;
    } else if (step.isSynchronizationStep() || illegal.of(step)) {
      fromHere = false;
    }
    silent[i] = fromHere;
  }
  return silent;
}

/// The list that goes on after the given step.
TraceHandle transfer_thread(const MicroStep& step) {
  const bool portStep = step.isPortStep();
  switch (step.getStepKind()) {
    case PSK_OnEvent:
      if (portStep && step.getModelInstance().isProvidedPort() && !step.getPortEvent().IsTau()) {
        return comp_trace_handle;
      }
      break;
    case PSK_Statement:
      if (step.isEventCallAction()) {
        const auto* port = step.getPortEvent().port;
        return port == nullptr || isInternalPort(port) ? comp_trace_handle : port;
      }
      break;
    case PSK_Receive:
      return portStep ? comp_trace_handle : step.getPortEvent().port;
    case PSK_Enqueue: {
      const auto& port = requirePort(step.getPortEvent());
      return isInternalPort(&port) ? comp_trace_handle : &port;
    }
    case PSK_ThreadExit:
      if (portStep || step.isTauThreadExit()) {
        return comp_trace_handle;
      }
      return step.getPortEvent().port;
    default:
      break;
  }
  return portStep ? step.tryGetPort() : comp_trace_handle;
}

/// How a step of each kind changes the busy count of its list, and the count of events queued.
struct KindEffect {
  int depth = 0;
  int queued = 0;
};

constexpr std::array<KindEffect, PSK_Error + 1> kKindEffects = [] {
  std::array<KindEffect, PSK_Error + 1> effects{};
  effects[PSK_ThreadEnter].depth = 1;
  effects[PSK_Release].depth = 1;
  effects[PSK_ThreadExit].depth = -1;
  effects[PSK_Block].depth = -1;
  effects[PSK_Enqueue].queued = 1;
  effects[PSK_Dequeue].queued = -1;
  return effects;
}();

/// One list being merged: its steps, how far the merge has taken them, and its busy count.
struct Lane {
  TraceHandle handle;
  /// Read in place: the micro trace holds the steps it shows.
  const StepView* steps;
  /// Of the steps, asked at every step.
  std::size_t size = 0;
  /// An index, not an iterator: the lanes are moved while they are sorted.
  std::size_t position = 0;
  int depth = 0;
  /// Whether the list is a provided port's, asked at every step.
  bool provided = false;
  /// Of a port's list, from `silentTransitions`: a byte a position, read at nearly every step.
  std::vector<char> silent;

  bool done() const { return position == size; }
  const ProgramStep& step() const { return *(*steps)[position]; }
  bool silentTransitionHere() const { return silent[position] != 0; }
};

class Zipper {
 public:
  Zipper(const StepView& compSteps, const PortStepViews& portSteps) {
    lanes.reserve(portSteps.size() + 1);
    std::size_t total = compSteps.size();
    for (const auto& entry : portSteps) total += entry.second.size();
    result.reserve(total);
    addLane(comp_trace_handle, compSteps);
    for (const auto& [port, steps] : portSteps) {
      addLane(port, steps);
    }
    std::sort(lanes.begin(), lanes.end(),
              [](const Lane& a, const Lane& b) { return comesBefore(a.handle, b.handle); });
    for (Lane& lane : lanes) {
      if (lane.handle != comp_trace_handle) lane.silent = silentTransitions(*lane.steps, illegal);
    }
  }

  /// The merged steps without the provided ports' errors, cut after any other error.
  MicroTrace::Steps run();
  /// The compliance verdict of the steps that `run` gave.
  const MicroTracePairing& pairing() const { return pairs; }
  /// The positions of the initialisations among the steps that `run` gave.
  std::vector<std::size_t> takeInitializes() { return std::move(initializes); }

 private:
  void addLane(TraceHandle handle, const StepView& steps) {
    lanes.push_back({handle, &steps, steps.size(), 0, 0, is_provided_port(handle), {}});
  }
  /// The few lists of a component are looked up one after the other, the one asked for last
  /// first: the merge mostly stays with one list for a while. None for a handle without a list.
  std::size_t laneIndex(TraceHandle h) const {
    if (recent < lanes.size() && lanes[recent].handle == h) return recent;
    for (std::size_t i = 0; i < lanes.size(); ++i) {
      if (lanes[i].handle == h) return recent = i;
    }
    return kNoLane;
  }
  /// A handle without a list is at its end.
  bool atEnd(std::size_t lane) const { return lane == kNoLane || lanes[lane].done(); }
  /// The callers test atEnd first.
  const ProgramStep& next(std::size_t lane) const { return lanes[lane].step(); }
  /// Busy counts and the component's blocked ports follow every step taken from a list. Most
  /// steps change neither and are kept as they come: the rest is apart.
  void appendNext(std::size_t index) {
    Lane& lane = lanes[index];
    if (lane.position + kStepsAhead < lane.size)
      prefetchStep((*lane.steps)[lane.position + kStepsAhead]);
    const MicroStep step(lane.step());
    ++lane.position;
    const ProgramStepKind kind = step.getStepKind();
    const KindEffect effect = kKindEffects.at(kind);
    if (effect.depth != 0) followDepth(index, step, effect.depth);
    balance += effect.queued;
    taken = step;
    if (cut || kind == PSK_Error || kind == PSK_Initialize) return keepMarked(step);
    result.push_back(step);
    pairs.take(result);
  }

  void followDepth(std::size_t index, const MicroStep& step, int change);

  /// The error of a provided port is left out; any other error is the last step kept. The
  /// merge itself goes on with the steps after it all the same. An initialisation's place is
  /// noted.
  void keepMarked(const MicroStep& step);

  /// The step taken last, kept or not.
  const MicroStep& last() const { return *taken; }

  void consume_silent_transition(std::size_t lane) {
    while (!atEnd(lane)) {
      appendNext(lane);
      if (last().isThreadExit()) {
        return;
      }
    }
  }

  /// Only a port's list is asked.
  bool silentTransitionAt(std::size_t lane) const {
    assert(lane != kCompLane);
    return lane != kNoLane && lanes[lane].silentTransitionHere();
  }

  int active_traces() const;
  std::size_t blocked_port_traces() const;
  TraceHandle next_silent_provided_port_transition() const;
  TraceHandle next_thread_origin() const;
  bool is_queue_empty() const;
  void appendProvidedPortRest();

  static constexpr std::size_t kNoLane = static_cast<std::size_t>(-1);
  /// The component's list comes first.
  static constexpr std::size_t kCompLane = 0;

  /// In the order of `comesBefore`.
  std::vector<Lane> lanes;
  mutable std::size_t recent = 0;
  MicroTrace::Steps result;
  std::vector<std::size_t> initializes;
  std::optional<MicroStep> taken;
  /// Set once an error is kept: nothing after it is.
  bool cut = false;
  MicroTracePairing pairs;
  std::set<TraceHandle> blocked;
  /// Enqueue steps minus dequeue steps taken so far.
  long balance = 0;
  /// The lists whose busy count is not zero.
  int busyLanes = 0;
  IllegalEvents illegal;
};

void Zipper::followDepth(std::size_t index, const MicroStep& step, int change) {
  Lane& lane = lanes[index];
  const bool wasBusy = lane.depth != 0;
  lane.depth += change;
  busyLanes += (lane.depth != 0 ? 1 : 0) - (wasBusy ? 1 : 0);
  if (index == kCompLane && step.getStepKind() == PSK_Block) {
    blocked.insert(step.tryGetPort());
  } else if (index == kCompLane && step.getStepKind() == PSK_Release) {
    blocked.erase(step.tryGetPort());
  }
}

void Zipper::keepMarked(const MicroStep& step) {
  if (cut) return;
  if (step.isError()) {
    if (step.instanceRole() == "provided") return;
    cut = true;
    result.push_back(step);
    return;
  }
  initializes.push_back(result.size());
  result.push_back(step);
  pairs.take(result);
}

// A list is busy while its thread enters and releases outnumber its exits and blocks.
int Zipper::active_traces() const {
  // A port whose caller is blocked stays busy, yet counts as idle.
  return busyLanes - static_cast<int>(blocked_port_traces());
}

std::size_t Zipper::blocked_port_traces() const {
  return blocked.size();
}

TraceHandle Zipper::next_silent_provided_port_transition() const {
  for (const Lane& lane : lanes) {
    if (lane.handle == comp_trace_handle || lane.provided) {
      continue;
    }
    if (lane.silentTransitionHere()) {
      return lane.handle;
    }
  }
  return comp_trace_handle;
}

bool Zipper::is_queue_empty() const {
  return balance == 0;
}

TraceHandle Zipper::next_thread_origin() const {
  if (!is_queue_empty() || atEnd(kCompLane)) {
    return comp_trace_handle;
  }
  const ProgramStep& step = next(kCompLane);
  if (step.getStepKind() == PSK_ThreadEnter) {
    return step.tryGetPort();
  }
  if (step.getStepKind() == PSK_Enqueue) {
    const auto& port = requirePort(step.getPortEvent());
    if (!isInternalPort(&port)) {
      return &port;
    }
  }
  return comp_trace_handle;
}

MicroTrace::Steps Zipper::run() {
  assert(lanes.front().handle == comp_trace_handle);
  std::size_t active = kCompLane;
  while (!atEnd(active)) {
    if (active_traces() == 0) {
      active = laneIndex(next_silent_provided_port_transition());
      if (active == kCompLane) {
        active = laneIndex(next_thread_origin());
      }
      // A port whose own run ended earlier cannot start the thread: the component goes on
      // alone, so that its further steps are shown and checked rather than dropped.
      if (atEnd(active)) {
        active = kCompLane;
      }
    }
    if (atEnd(active)) {
      break;
    }
    if (active != kCompLane && next(active).getStepKind() == PSK_ThreadEnter &&
        silentTransitionAt(active)) {
      consume_silent_transition(active);
      // A port whose silent tail ended its list hands over, as a list that ended before it was
      // chosen does; leaving the loop here would drop the component's later steps.
      if (atEnd(active)) {
        active = kCompLane;
      }
      continue;
    }
    appendNext(active);
    if (lanes[active].provided && silentTransitionAt(active)) {
      consume_silent_transition(active);
    }
    const std::size_t next = laneIndex(transfer_thread(last()));
    active = atEnd(next) ? kCompLane : next;
  }
  appendProvidedPortRest();
  // The list becomes the micro trace's own, held through the whole diagram: no spare room.
  if (result.capacity() != result.size()) result.shrink_to_fit();
  return std::move(result);
}

// The client of the first provided port may still await a return the component never gave.
// Without a provided port no client awaits anything.
void Zipper::appendProvidedPortRest() {
  std::size_t provided = kNoLane;
  for (std::size_t i = 0; i < lanes.size(); ++i) {
    if (lanes[i].provided) {
      provided = i;
      break;
    }
  }
  while (!atEnd(provided)) {
    appendNext(provided);
    if (MicroTrace::is_match_required(last())) {
      return;
    }
  }
}

void assert_zip_args(const ozm::ModelDeclaration& model, const PortStepViews& portStates) {
  const auto* component = model.asComponentDeclaration();
  if (component == nullptr) {
    return;
  }
  for (const auto* port : component->getPorts()) {
    if (portStates.count(port) == 0) {
      throw std::runtime_error("MicroTrace: port microtrace missing");
    }
  }
}

}  // namespace

MicroTrace::Steps MicroTrace::zip(const StepView& steps, const ozm::ModelDeclaration& model,
                                  const PortStepViews& portSteps) {
  assert_zip_args(model, portSteps);
  Zipper zipper(steps, portSteps);
  Steps merged = zipper.run();
  initializeAt = zipper.takeInitializes();
  return compliant(std::move(merged), zipper.pairing());
}
