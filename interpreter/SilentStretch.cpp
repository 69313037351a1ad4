// The records and the index of a state's silent stretch of steps.
#include "interpreter/SilentStretch.h"

#include <algorithm>
#include <functional>

#include "interpreter/ProgramStep.h"
#include "interpreter/StateKey.h"
#include "ozm/AllClasses.g.h"

namespace {

long oidOf(const om::Object* object) {
  return object != nullptr ? object->getOid() : -1;
}

bool sameObject(const om::Object* a, const om::Object* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return a->getOid() == b->getOid();
}

void mix(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

constexpr std::size_t kFirstSize = 8;
/// A stretch that grew past this is dropped at its end rather than kept for reuse, so that one
/// long stretch does not make every later copy of the state large.
constexpr std::size_t kLargestKeptSize = 64;
/// Up to this many older steps, the livelock test looks at each instead of the table.
constexpr std::size_t kLookedThrough = 16;

}  // namespace

// Steps of different kinds, statements, event instances, expressions or activations are never
// in the livelock order, so they need not meet.
std::size_t SilentStretch::keyOf(const Step& step) {
  std::size_t key = std::hash<int>()(step.kind);
  mix(key, std::hash<long>()(oidOf(step.statement)));
  mix(key, std::hash<long>()(oidOf(step.eventInstance)));
  mix(key, std::hash<long>()(oidOf(step.expression)));
  mix(key, std::hash<const void*>()(step.activation.port));
  mix(key, std::hash<const void*>()(step.activation.event));
  return key;
}

bool SilentStretch::record(std::shared_ptr<SilentStretch>& stretch, const StepFacts& facts,
                           const StateVector& state, const ozm::PortEvent& activation) {
  return record(stretch, facts, state, activation, nullptr);
}

bool SilentStretch::recordKept(std::shared_ptr<SilentStretch>& stretch, const StepFacts& facts,
                               const ProgramStep& kept) {
  return record(stretch, facts, kept.getState(), kept.getActivationEvent(), &kept.getState());
}

bool SilentStretch::record(std::shared_ptr<SilentStretch>& stretch, const StepFacts& facts,
                           const StateVector& state, const ozm::PortEvent& activation,
                           const StateVector* kept) {
  const ModelInstance& instance = *state.getModelInstance();
  if (facts.endsSilence(instance)) {
    end(stretch);
    return false;
  }
  if (facts.hasValue()) return false;
  if (stretch == nullptr)
    stretch = std::make_shared<SilentStretch>();
  else if (stretch.use_count() != 1)
    stretch = std::make_shared<SilentStretch>(*stretch);
  std::vector<StateVector>& snapshots = stretch->snapshots;
  if (kept == nullptr && (snapshots.empty() || !snapshots.back().isSameVersion(state)))
    snapshots.push_back(state);
  const bool ownEvent = facts.hasPortEvent();
  const Step& step = stretch->steps.emplace_back(
      Step{facts.kind, facts.statement, facts.eventInstance, facts.expression, activation, ownEvent,
           ownEvent ? facts.shownPortEvent(instance) : ozm::PortEvent(), kept,
           static_cast<std::uint32_t>(snapshots.size() - 1)});
  const std::uint64_t mark = markOf(step);
  stretch->newestAlone = (stretch->marks & mark) == 0;
  stretch->marks |= mark;
  return true;
}

void SilentStretch::end(std::shared_ptr<SilentStretch>& stretch) {
  // A stretch of this state alone is emptied in place, so that the next one reuses it.
  if (stretch == nullptr || stretch.use_count() != 1 || stretch->slots.size() > kLargestKeptSize) {
    stretch.reset();
    return;
  }
  if (stretch->taken != 0) std::fill(stretch->slots.begin(), stretch->slots.end(), Slot());
  stretch->steps.clear();
  std::vector<StateVector>& snapshots = stretch->snapshots;
  if (snapshots.size() > 1) snapshots.erase(snapshots.begin(), snapshots.end() - 1);
  stretch->indexed = stretch->taken = stretch->live = 0;
  stretch->marks = 0;
  stretch->newestAlone = true;
}

void SilentStretch::index(std::size_t count) {
  for (; indexed < count; ++indexed)
    insert(keyOf(steps[indexed]), static_cast<std::uint32_t>(indexed));
}

void SilentStretch::insert(std::size_t key, std::uint32_t step) {
  // At most three quarters taken, so that probes stay short and always meet a free slot.
  if (4 * (taken + 1) > 3 * slots.size()) grow();
  std::size_t i = key & mask();
  while (slots[i].step != kFree) i = (i + 1) & mask();
  slots[i] = {key, step};
  ++taken;
  ++live;
}

// Tombstones are left behind; reinserting in slot order keeps equal keys in their order.
void SilentStretch::grow() {
  std::vector<Slot> old = std::move(slots);
  slots.assign(old.empty() ? kFirstSize : 2 * old.size(), Slot());
  taken = live = 0;
  for (const Slot& slot : old) {
    if (holdsStep(slot)) insert(slot.key, slot.step);
  }
}

// The forgotten step leaves a tombstone, as it would had it gone into the table when it came.
void SilentStretch::forgetNewest(std::shared_ptr<SilentStretch>& stretch) {
  if (isEmpty(stretch)) return;
  if (stretch.use_count() != 1) stretch = std::make_shared<SilentStretch>(*stretch);
  std::vector<Step>& steps = stretch->steps;
  stretch->index(steps.size());
  const auto newest = static_cast<std::uint32_t>(steps.size() - 1);
  const std::size_t key = keyOf(steps.back());
  std::vector<Slot>& slots = stretch->slots;
  for (std::size_t i = key & stretch->mask(); slots[i].step != kFree;
       i = (i + 1) & stretch->mask()) {
    if (slots[i].step == newest) {
      slots[i].step = kTombstone;
      --stretch->live;
      break;
    }
  }
  steps.pop_back();
  stretch->indexed = steps.size();
  // The marks stay: a forgotten step's mark only makes the test look where it finds nothing.
  stretch->newestAlone = false;
}

// Indexing changes no copy's stretch, only whether its table is made yet.
void SilentStretch::appendKey(const std::shared_ptr<SilentStretch>& stretch, StateKey& key) {
  if (isEmpty(stretch)) return;
  stretch->index(stretch->steps.size());
  key.add(std::uint64_t{stretch->live});
  // The table's hash is made of the fields below, so it adds nothing to the key.
  for (const Slot& slot : stretch->slots) {
    if (!holdsStep(slot)) continue;
    const Step& step = stretch->steps[slot.step];
    key.add(static_cast<std::uint64_t>(step.kind));
    key.add(step.statement);
    key.add(step.eventInstance);
    key.add(step.expression);
    key.add(step.activation.port);
    key.add(step.activation.event);
    key.add(std::uint64_t{step.ownEvent});
    if (step.ownEvent) {
      key.add(step.shownEvent.port);
      key.add(step.shownEvent.event);
    }
    stretch->stateOf(step).appendSnapshotKey(key);
  }
}

// A short stretch is looked through step by step: a step below the newest has its key. A long
// one is indexed but for the newest, and only the steps of the newest's key are looked at.
// Steps below one another share their kind, statement, event, expression and activation: the
// very objects of one model, each at one address.
std::uint64_t SilentStretch::markOf(const Step& step) {
  const auto word = [](const void* object) { return reinterpret_cast<std::uintptr_t>(object); };
  const std::uint64_t hash =
      (word(step.statement) ^ word(step.eventInstance) * 3 ^ word(step.expression) * 5 ^
       word(step.activation.port) * 7 ^ word(step.activation.event) * 11) +
      static_cast<std::uint64_t>(step.kind);
  return std::uint64_t{1} << ((hash * 0x9e3779b97f4a7c15ull) >> 58);
}

bool SilentStretch::newestRepeatsAmongOlder() {
  if (steps.size() < 2) return false;
  const Step& last = steps.back();
  const std::size_t older = steps.size() - 1;
  if (older <= kLookedThrough) {
    for (std::size_t i = 0; i < older; ++i)
      if (isBelow(steps[i], last)) return true;
    return false;
  }
  index(older);
  const std::size_t key = keyOf(last);
  for (std::size_t i = key & mask(); slots[i].step != kFree; i = (i + 1) & mask()) {
    const Slot& slot = slots[i];
    if (slot.key != key || !holdsStep(slot) || slot.step == older) continue;
    if (isBelow(steps[slot.step], last)) return true;
  }
  return false;
}

bool SilentStretch::isBelow(const Step& older, const Step& last) const {
  return older.activation == last.activation && older.kind == last.kind &&
         sameObject(older.statement, last.statement) &&
         sameObject(older.eventInstance, last.eventInstance) &&
         sameObject(older.expression, last.expression) && older.ownEvent == last.ownEvent &&
         (!older.ownEvent || older.shownEvent == last.shownEvent) &&
         stateOf(older) <= stateOf(last);
}
