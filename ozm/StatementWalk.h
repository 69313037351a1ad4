// One iterative walk over behaviour statements and expression operands for the passes. The
// nodes wait on a stack of their own, so a model nested twenty thousand levels deep costs heap,
// not native stack. Children are met in source order, each subtree finished before the next.
#pragma once

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "ozm/AllClasses.g.h"
#include "ozm/StatementChildren.h"

namespace ozm {

/// What a pre hook asks of the walk after meeting a node. Skip passes over the node's children
/// and its post hook; Stop ends the whole walk at once.
enum class Walk { Into, Skip, Stop };

/// The post hook of a walk that needs none.
struct NoPost {
  void operator()(const Location&) const {}
};

namespace walk_detail {

template <class Node>
using ChildrenOf = void (*)(const Node&, std::vector<const Node*>&);

/// A pre hook that returns nothing asks for every child.
template <class Pre, class Node>
Walk enter(Pre& pre, const Node& node) {
  if constexpr (std::is_void_v<decltype(pre(node))>) {
    pre(node);
    return Walk::Into;
  } else {
    return pre(node);
  }
}

/// Walks from the roots on the stack, the last first. A null entry stands for the post hook of
/// the node below it, due when its children are done. Children go onto the same stack, so the
/// walk needs no second buffer.
template <class Node, class Pre, class Post>
bool walk(std::vector<const Node*> stack, ChildrenOf<Node> childrenOf, Pre& pre, Post& post) {
  constexpr bool withPost = !std::is_same_v<std::remove_cvref_t<Post>, NoPost>;
  while (!stack.empty()) {
    const Node* node = stack.back();
    stack.pop_back();
    if constexpr (withPost) {
      if (node == nullptr) {
        const Node* done = stack.back();
        stack.pop_back();
        post(*done);
        continue;
      }
    }
    const Walk next = enter(pre, *node);
    if (next == Walk::Stop) return true;
    if (next == Walk::Skip) continue;
    if constexpr (withPost) {
      stack.push_back(node);
      stack.push_back(nullptr);
    }
    const std::size_t first = stack.size();
    childrenOf(*node, stack);
    std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(first), stack.end());
  }
  return false;
}

}  // namespace walk_detail

/// Walks the statements at and below top, a statement before its children. Expressions are not
/// met. Answers whether a hook stopped the walk.
template <class Pre, class Post = NoPost>
bool walkStatements(const BehaviourStatement& top, Pre&& pre, Post&& post = {}) {
  return walk_detail::walk<BehaviourStatement>({&top}, &addChildStatements, pre, post);
}

/// The same over the statements of a list, one after the other.
template <class Pre, class Post = NoPost>
bool walkStatements(const ConstBehaviourStatementVec& list, Pre&& pre, Post&& post = {}) {
  return walk_detail::walk<BehaviourStatement>({list.rbegin(), list.rend()}, &addChildStatements,
                                               pre, post);
}

/// Walks an expression and its operands, an operator before its operands.
template <class Pre, class Post = NoPost>
bool walkOperands(const Expression& top, Pre&& pre, Post&& post = {}) {
  return walk_detail::walk<Expression>({&top}, &addOperands, pre, post);
}

/// Walks statements and expressions together: a statement, then the expression it evaluates
/// itself and its operands, then its inner statements.
template <class Pre, class Post = NoPost>
bool walkNodes(const Location& top, Pre&& pre, Post&& post = {}) {
  return walk_detail::walk<Location>({&top}, &addNodeChildren, pre, post);
}

}  // namespace ozm
