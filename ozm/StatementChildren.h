// The direct children of a statement or an expression, as the walk of ozm/StatementWalk.h meets
// them: one table of what each class holds.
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

/// The operands in source order: the negated expression, the two sides of a binary operator or
/// the arguments of a call. The arguments of an action are not among them.
void addOperands(const Expression& expr, std::vector<const Expression*>& operands);

/// The children of a statement as addChildNodes gives them, or the operands of an expression.
void addNodeChildren(const Location& node, std::vector<const Location*>& children);

}  // namespace ozm
