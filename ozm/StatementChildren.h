// The direct children of a statement, for walks that keep their own stack: one table of what
// each statement class holds, read by the recursion analysis, the type checker and the
// well-formedness rules alike.
#pragma once

#include <vector>

#include "ozm/AllClasses.g.h"

namespace ozm {

/// The inner statements in source order: the statement a guarded, on-event or blocking
/// statement holds, a compound's list, or the then and else branches.
void addChildStatements(const BehaviourStatement& st,
                        std::vector<const BehaviourStatement*>& children);

/// The same, each statement after the expression the statement evaluates itself: the assigned,
/// initial, replied or returned value, the call, or the condition. Guards, triggers and the
/// event of an action are not among them.
void addChildNodes(const BehaviourStatement& st, std::vector<const Location*>& children);

}  // namespace ozm
