// What the first steps of each alternative of a declarative choice certainly do, read off the
// state that makes the choice: an alternative bound to die at once needs no copy of the state
// when a sibling is certain to get further into the trace.
#pragma once

#include <boost/container/small_vector.hpp>
#include <string>
#include <vector>

#include "interpreter/InstanceTables.h"
#include "interpreter/InternedText.h"
#include "ozm/AllClasses.g.h"

class ModelState;

/// The name an activation without event goes by.
inline const char* const kSilentActivation = "tau";
/// Its number.
inline TextId silentActivation() {
  static const TextId silent = internText(kSilentActivation);
  return silent;
}

enum class Outlook {
  /// A dead end at the current trace position, without further choices or copies.
  Dies,
  /// Consumes the current trace entry before it can end or branch.
  Consumes,
  /// Anything else, as far as the state tells.
  Unknown,
};

/// The outlooks of the alternatives a choice takes, in the choice's order.
struct ChoiceOutlook {
  /// Inline for the few alternatives of a usual choice: an outlook is found at every choice.
  boost::container::small_vector<Outlook, 8> each;
  bool anyConsumes = false;
  bool allDie = true;

  /// Whether alternative `i` needs a state of their own. One that dies at once does not when a
  /// sibling consumes the current entry: every end that sibling reaches lies further into the
  /// trace, so its own end can be neither an answer nor the dead end reported.
  bool survives(std::size_t i) const { return !anyConsumes || each[i] != Outlook::Dies; }
};

/// The outlook of the `taken` alternatives of a choice, made by the instance's tables, when
/// `state` takes them under an activation named `activation`. Only the handler an alternative
/// steps to first is looked at; the livelock test is left to the caller.
ChoiceOutlook outlookOf(const ModelState& state,
                        const std::vector<const ozm::BehaviourStatement*>& taken,
                        TextId activation);
