// The index of a state's silent stretch of steps.
#include "interpreter/SilentStretch.h"

#include <algorithm>
#include <functional>

#include "interpreter/StateKey.h"
#include "ozm/AllClasses.g.h"

namespace {

long oidOf(const om::Object* object) {
  return object != nullptr ? object->getOid() : -1;
}

void mix(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

constexpr std::size_t kFirstSize = 8;
/// A stretch that grew past this is dropped at its end rather than kept for reuse, so that one
/// long stretch does not make every later copy of the state large.
constexpr std::size_t kLargestKeptSize = 64;

}  // namespace

bool SilentStretch::endsStretch(const ProgramStep& step) {
  if (step.isSynchronizationStep()) return true;
  if (step.stepKind != PSK_Dequeue) return false;
  // A dequeue from a component's own internal port does not come from outside.
  const ozm::PortDeclaration* port = step.portEvent.port;
  return port == nullptr || port->asInternalDeclaration() == nullptr;
}

// Steps of different kinds, statements, event instances, expressions or activations are never
// in the livelock order, so they need not meet.
std::size_t SilentStretch::keyOf(const ProgramStep& step) {
  std::size_t key = std::hash<int>()(step.stepKind);
  mix(key, std::hash<long>()(oidOf(step.stepStatement)));
  mix(key, std::hash<long>()(oidOf(step.eventInstance)));
  mix(key, std::hash<long>()(oidOf(step.expression)));
  mix(key, std::hash<const void*>()(step.activationEvent.port));
  mix(key, std::hash<const void*>()(step.activationEvent.event));
  return key;
}

const ProgramStep* SilentStretch::tombstone() {
  static const char marker = 0;
  return reinterpret_cast<const ProgramStep*>(&marker);
}

bool SilentStretch::record(std::shared_ptr<SilentStretch>& stretch, const ProgramStep& step) {
  if (endsStretch(step)) {
    end(stretch);
    return true;
  }
  // A step that carries a value is below no other step, and none is below it.
  if (step.hasValue()) return false;
  if (stretch == nullptr)
    stretch = std::make_shared<SilentStretch>();
  else if (stretch.use_count() != 1)
    stretch = std::make_shared<SilentStretch>(*stretch);
  stretch->settle();
  stretch->newest = &step;
  return false;
}

void SilentStretch::end(std::shared_ptr<SilentStretch>& stretch) {
  // A stretch of this state alone is emptied in place, so that the next one reuses it.
  if (stretch == nullptr || stretch.use_count() != 1 || stretch->slots.size() > kLargestKeptSize) {
    stretch.reset();
    return;
  }
  if (stretch->taken != 0) std::fill(stretch->slots.begin(), stretch->slots.end(), Slot());
  stretch->taken = stretch->live = 0;
  stretch->newest = nullptr;
  stretch->newestKeyKnown = false;
}

void SilentStretch::settle() {
  if (newest == nullptr) return;
  insert(newestKeyOf(), newest);
  newest = nullptr;
  newestKeyKnown = false;
}

std::size_t SilentStretch::newestKeyOf() const {
  if (!newestKeyKnown) {
    newestKey = keyOf(*newest);
    newestKeyKnown = true;
  }
  return newestKey;
}

void SilentStretch::insert(std::size_t key, const ProgramStep* step) {
  // At most three quarters taken, so that probes stay short and always meet a free slot.
  if (4 * (taken + 1) > 3 * slots.size()) grow();
  std::size_t i = key & mask();
  while (slots[i].step != nullptr) i = (i + 1) & mask();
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
    if (slot.step != nullptr && slot.step != tombstone()) insert(slot.key, slot.step);
  }
}

// The forgotten step leaves a tombstone, as it would had it gone into the table when it came.
void SilentStretch::forget(std::shared_ptr<SilentStretch>& stretch, const ProgramStep& step) {
  if (isEmpty(stretch) || step.hasValue()) return;
  if (stretch.use_count() != 1) stretch = std::make_shared<SilentStretch>(*stretch);
  stretch->settle();
  const std::size_t key = keyOf(step);
  std::vector<Slot>& slots = stretch->slots;
  for (std::size_t i = key & stretch->mask(); slots[i].step != nullptr;
       i = (i + 1) & stretch->mask()) {
    if (slots[i].step == &step) {
      slots[i].step = tombstone();
      --stretch->live;
      return;
    }
  }
}

// Settling changes no copy's stretch, only where it holds the newest step.
void SilentStretch::appendKey(const std::shared_ptr<SilentStretch>& stretch, StateKey& key) {
  if (isEmpty(stretch)) return;
  stretch->settle();
  key.add(std::uint64_t{stretch->live});
  // The table's hash is made of the fields below, so it adds nothing to the key.
  for (const Slot& slot : stretch->slots) {
    if (slot.step == nullptr || slot.step == tombstone()) continue;
    const ProgramStep* step = slot.step;
    key.add(static_cast<std::uint64_t>(step->stepKind));
    key.add(step->stepStatement);
    key.add(step->eventInstance);
    key.add(step->expression);
    key.add(step->activationEvent.port);
    key.add(step->activationEvent.event);
    const bool ownEvent = step->hasPortEvent();
    key.add(std::uint64_t{ownEvent});
    if (ownEvent) {
      const ozm::PortEvent pe = step->getPortEvent();
      key.add(pe.port);
      key.add(pe.event);
    }
    step->stepState.appendSnapshotKey(key);
  }
}

bool SilentStretch::repeatsAmongOlder(const ProgramStep& last) const {
  if (last.hasValue()) return false;
  const bool isNewest = &last == newest;
  const std::size_t key = isNewest ? newestKeyOf() : keyOf(last);
  if (!isNewest && newest != nullptr && newestKeyOf() == key && isBelow(*newest, last)) return true;
  if (live == 0) return false;
  for (std::size_t i = key & mask(); slots[i].step != nullptr; i = (i + 1) & mask()) {
    const Slot& slot = slots[i];
    if (slot.key != key || slot.step == tombstone() || slot.step == &last) continue;
    if (isBelow(*slot.step, last)) return true;
  }
  return false;
}

bool SilentStretch::isBelow(const ProgramStep& older, const ProgramStep& last) {
  return older.activationEvent == last.activationEvent && older <= last;
}
