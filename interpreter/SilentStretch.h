// The steps a state took since it last synchronised with another instance, indexed by what the
// livelock order compares first, so that the hidden-loop test of a new step looks only at the
// older steps that can be below it, however long the stretch grows.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "interpreter/ProgramStep.h"

class SilentStretch {
 public:
  /// Whether the step ends a stretch: one that synchronises, or a dequeue of outside input.
  static bool endsStretch(const ProgramStep& step);
  /// Adds a recorded step; a stretch shared with copies of the state is copied first, and a
  /// step that ends the stretch leaves it empty (null).
  static void record(std::shared_ptr<SilentStretch>& stretch, const ProgramStep& step);
  /// Takes a step out again (an error replaced by the next error).
  static void forget(std::shared_ptr<SilentStretch>& stretch, const ProgramStep& step);

  /// Appends everything of the stretch that the livelock order reads to a state's identity.
  void appendKey(class StateKey& key) const;

  /// Whether an older step of the stretch, of the same activation, is below `last`.
  bool repeats(const ProgramStep& last) const;

 private:
  static std::size_t keyOf(const ProgramStep& step);

  std::unordered_multimap<std::size_t, const ProgramStep*> steps;
};
