// The steps a state took since it last synchronised with another instance, as compact records
// of what the livelock order compares, indexed by what it compares first, so that the
// hidden-loop test of a new step looks only at the older steps that can be below it, however
// long the stretch grows. The stretch owns its records: a state records no step beyond them
// where nothing prints the steps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "interpreter/StateVector.h"
#include "interpreter/StepFacts.h"

class ProgramStep;

class SilentStretch {
 public:
  /// Adds the step `facts` describes, taken on `state` under `activation`; a stretch shared with
  /// copies of the state is copied first, and a step that ends the stretch leaves it empty.
  /// Returns whether the step was kept: a step that ends the stretch, or that carries a value,
  /// is below no other step, and none is below it.
  /// The stretch keeps a copy of `state`.
  static bool record(std::shared_ptr<SilentStretch>& stretch, const StepFacts& facts,
                     const StateVector& state, const ozm::PortEvent& activation);
  /// The same for a step that the state keeps as `kept`, made from the facts under
  /// `activation`: the stretch reads its snapshot where it is, so that the state must keep the
  /// step as long as its copies of the stretch hold it.
  static bool recordKept(std::shared_ptr<SilentStretch>& stretch, const StepFacts& facts,
                         const ozm::PortEvent& activation, const ProgramStep& kept);
  /// Takes the newest kept step out again (an error replaced by the next error).
  static void forgetNewest(std::shared_ptr<SilentStretch>& stretch);
  /// Appends everything of the stretch that the livelock order reads to a state's identity; a
  /// missing stretch and an empty one add the same.
  static void appendKey(const std::shared_ptr<SilentStretch>& stretch, class StateKey& key);

  /// Whether no step was taken since the last synchronisation: a missing stretch, or one that a
  /// synchronising step emptied in place.
  static bool isEmpty(const std::shared_ptr<SilentStretch>& stretch) {
    return stretch == nullptr || stretch->steps.empty();
  }

  /// Whether an older step of the stretch, of the same activation, is below the newest kept one.
  bool newestRepeats() { return !newestAlone && newestRepeatsAmongOlder(); }

 private:
  /// What the livelock order and the key read of a step.
  struct Step {
    ProgramStepKind kind;
    const ozm::BehaviourStatement* statement;
    const ozm::EventInstance* eventInstance;
    const ozm::FunctionCallExpression* expression;
    ozm::PortEvent activation;
    /// The port event as the instance's steps show it, for a step that has one.
    bool ownEvent;
    ozm::PortEvent shownEvent;
    /// The variables it was taken on: the kept step's own, or else one of `snapshots`.
    const StateVector* kept;
    std::uint32_t snapshot;
  };
  /// One slot of an open-addressing table: a copy of the stretch is a few blocks of memory, not
  /// a node per step. A free slot holds kFree; a forgotten step leaves kTombstone, so that
  /// probes still pass it.
  struct Slot {
    std::size_t key = 0;
    std::uint32_t step = kFree;
  };
  static constexpr std::uint32_t kFree = UINT32_MAX;
  static constexpr std::uint32_t kTombstone = UINT32_MAX - 1;
  static bool holdsStep(const Slot& slot) { return slot.step < kTombstone; }

  /// Empties the stretch for the steps after a synchronisation.
  static void end(std::shared_ptr<SilentStretch>& stretch);
  static std::size_t keyOf(const Step& step);
  /// One of 64 marks, the same for steps that can be below one another.
  static std::uint64_t markOf(const Step& step);
  bool newestRepeatsAmongOlder();
  /// `kept`: the state keeps the step made from the facts, whose snapshot the stretch reads.
  static bool record(std::shared_ptr<SilentStretch>& stretch, const StepFacts& facts,
                     const StateVector& state, const ozm::PortEvent& activation,
                     const StateVector* kept);
  const StateVector& stateOf(const Step& step) const {
    return step.kept != nullptr ? *step.kept : snapshots[step.snapshot];
  }
  /// Brings the table up to the first `count` steps, inserted one by one in the order they
  /// came, so that it is the table that inserting each step as it came would have made: its
  /// order is part of the key.
  void index(std::size_t count);
  /// The livelock order between an older step of the stretch and the newest.
  bool isBelow(const Step& older, const Step& last) const;
  void insert(std::size_t key, std::uint32_t step);
  void grow();
  std::size_t mask() const { return slots.size() - 1; }

  /// Every kept step, oldest first.
  std::vector<Step> steps;
  /// The variables the steps were taken on; steps taken on the same variables share one. The
  /// last one outlives the end of the stretch, for the first steps after it.
  std::vector<StateVector> snapshots;
  /// The marks of the kept steps, and whether the newest one's mark was new: then no older step
  /// can be below it, and the livelock test looks at none.
  std::uint64_t marks = 0;
  bool newestAlone = true;
  /// The table is made only when it is read: most stretches end after a few steps, whose
  /// livelock test looks at each older step at once.
  std::size_t indexed = 0;
  /// Its size is zero or a power of two, and always leaves a free slot.
  std::vector<Slot> slots;
  /// Slots that hold a step or a tombstone.
  std::size_t taken = 0;
  /// Slots that hold a step.
  std::size_t live = 0;
};
