// The iterative walks over behaviour statements and expression operands for the passes, a node
// before its children, children in source order.
#pragma once

#include "ozm/AllClasses.g.h"
#include "ozm/StatementChildren.h"
#include "ozm/TreeWalk.h"

namespace ozm {

/// Walks the statements at and below top, a statement before its children. Expressions are not
/// met. Answers whether a hook stopped the walk.
template <class Pre, class Post = NoPost>
bool walkStatements(const BehaviourStatement& top, Pre&& pre, Post&& post = {}) {
  return walk_detail::walkFrom(top, walk_detail::NoContext{}, pre, post, &addChildStatements);
}

/// The same over the statements of a list, one after the other.
template <class Pre, class Post = NoPost>
bool walkStatements(const ConstBehaviourStatementVec& list, Pre&& pre, Post&& post = {}) {
  return walk_detail::walk<BehaviourStatement>(
      walk_detail::rootsOf<BehaviourStatement>(list, walk_detail::NoContext{}), &addChildStatements,
      pre, post);
}

/// The same with a context for each statement: pre(statement, context&) may change it for the
/// statement's children, and post(statement, context) sees it as pre left it. Top starts from
/// `context`.
template <class Context, class Pre, class Post = NoPost>
bool walkStatementsWith(const BehaviourStatement& top, Context context, Pre&& pre,
                        Post&& post = {}) {
  return walk_detail::walkFrom(top, std::move(context), pre, post, &addChildStatements);
}

/// Walks an expression and its operands, an operator before its operands.
template <class Pre, class Post = NoPost>
bool walkOperands(const Expression& top, Pre&& pre, Post&& post = {}) {
  return walk_detail::walkFrom(top, walk_detail::NoContext{}, pre, post, &addOperands);
}

/// Walks statements and expressions together: a statement, then the expression it evaluates
/// itself and its operands, then its inner statements.
template <class Pre, class Post = NoPost>
bool walkNodes(const Location& top, Pre&& pre, Post&& post = {}) {
  return walk_detail::walkFrom(top, walk_detail::NoContext{}, pre, post, &addNodeChildren);
}

}  // namespace ozm
