// The index of a state's silent stretch of steps.
#include "interpreter/SilentStretch.h"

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

void SilentStretch::record(std::shared_ptr<SilentStretch>& stretch, const ProgramStep& step) {
  if (endsStretch(step)) {
    stretch.reset();
    return;
  }
  // A step that carries a value is below no other step, and none is below it.
  if (step.hasValue()) return;
  if (stretch == nullptr)
    stretch = std::make_shared<SilentStretch>();
  else if (stretch.use_count() != 1)
    stretch = std::make_shared<SilentStretch>(*stretch);
  stretch->steps.emplace(keyOf(step), &step);
}

void SilentStretch::forget(std::shared_ptr<SilentStretch>& stretch, const ProgramStep& step) {
  if (stretch == nullptr || step.hasValue()) return;
  if (stretch.use_count() != 1) stretch = std::make_shared<SilentStretch>(*stretch);
  auto [first, last] = stretch->steps.equal_range(keyOf(step));
  for (auto it = first; it != last; ++it) {
    if (it->second == &step) {
      stretch->steps.erase(it);
      return;
    }
  }
}

void SilentStretch::appendKey(StateKey& key) const {
  key.add(std::uint64_t{steps.size()});
  // The index's hash is made of the fields below, so it adds nothing to the key.
  for (const auto& entry : steps) {
    const ProgramStep* step = entry.second;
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
    step->stepState.appendKey(key);
  }
}

bool SilentStretch::repeats(const ProgramStep& last) const {
  if (last.hasValue()) return false;
  auto [first, end] = steps.equal_range(keyOf(last));
  for (auto it = first; it != end; ++it) {
    const ProgramStep& older = *it->second;
    if (&older != &last && older.activationEvent == last.activationEvent && older <= last)
      return true;
  }
  return false;
}
