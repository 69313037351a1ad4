// The steps a state took since it last synchronised with another instance, indexed by what the
// livelock order compares first, so that the hidden-loop test of a new step looks only at the
// older steps that can be below it, however long the stretch grows.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "interpreter/ProgramStep.h"

class SilentStretch {
 public:
  /// Whether the step ends a stretch: one that synchronises, or a dequeue of outside input.
  static bool endsStretch(const ProgramStep& step);
  /// Adds a recorded step; a stretch shared with copies of the state is copied first, and a
  /// step that ends the stretch leaves it empty. Returns whether the step ended it.
  static bool record(std::shared_ptr<SilentStretch>& stretch, const ProgramStep& step);
  /// Takes a step out again (an error replaced by the next error).
  static void forget(std::shared_ptr<SilentStretch>& stretch, const ProgramStep& step);
  /// Appends everything of the stretch that the livelock order reads to a state's identity; a
  /// missing stretch and an empty one add the same.
  static void appendKey(const std::shared_ptr<SilentStretch>& stretch, class StateKey& key);

  /// Whether no step was taken since the last synchronisation: a missing stretch, or one that a
  /// synchronising step emptied in place.
  static bool isEmpty(const std::shared_ptr<SilentStretch>& stretch) {
    return stretch == nullptr || (stretch->live == 0 && stretch->newest == nullptr);
  }

  /// Whether an older step of the stretch, of the same activation, is below `last`.
  bool repeats(const ProgramStep& last) const {
    // Asked after every step, of a stretch that most often holds no step before the newest.
    if (live == 0 && (&last == newest || newest == nullptr)) return false;
    return repeatsAmongOlder(last);
  }

 private:
  /// One slot of an open-addressing table: a copy of the stretch is one block of memory, not a
  /// node per step. A null step is free; a forgotten step leaves a tombstone, so that probes
  /// still pass it.
  struct Slot {
    std::size_t key = 0;
    const ProgramStep* step = nullptr;
  };

  bool repeatsAmongOlder(const ProgramStep& last) const;
  /// Empties the stretch for the steps after a synchronisation.
  static void end(std::shared_ptr<SilentStretch>& stretch);
  static std::size_t keyOf(const ProgramStep& step);
  static const ProgramStep* tombstone();
  /// Moves the newest step into the table, where it would have gone when it came: the table's
  /// order is part of the key.
  void settle();
  std::size_t newestKeyOf() const;
  /// The livelock order between an older step of the stretch and the newest.
  static bool isBelow(const ProgramStep& older, const ProgramStep& last);
  void insert(std::size_t key, const ProgramStep* step);
  void grow();
  std::size_t mask() const { return slots.size() - 1; }

  /// Its size is zero or a power of two, and always leaves a free slot.
  std::vector<Slot> slots;
  /// Slots that hold a step or a tombstone.
  std::size_t taken = 0;
  /// Slots that hold a step.
  std::size_t live = 0;
  /// The step recorded last, kept out of the table until the next one comes: the livelock test
  /// asks about it after every step, and most stretches end before they grow, so that the
  /// first step of a stretch is asked about without its key and a last one never goes in.
  const ProgramStep* newest = nullptr;
  /// Its key once it was asked for, else zero with `newestKeyKnown` false.
  mutable std::size_t newestKey = 0;
  mutable bool newestKeyKnown = false;
};
