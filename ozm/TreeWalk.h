// The engine of the iterative walks over model trees (statements, expressions, namespaces). The
// nodes wait on a stack of their own, so a model nested twenty thousand levels deep costs heap,
// not native stack. Children are met in stored order, each subtree finished before the next.
#pragma once

#include <boost/container/small_vector.hpp>
#include <type_traits>
#include <utility>
#include <vector>

namespace ozm {

/// What a pre hook asks of the walk after meeting a node. Skip passes over the node's children
/// and its post hook; Stop ends the whole walk at once.
enum class Walk { Into, Skip, Stop };

/// The post hook of a walk that needs none.
struct NoPost {
  template <class... Meets>
  void operator()(const Meets&...) const {}
};

namespace walk_detail {

/// The context of a walk that carries none: its hooks take the node alone.
struct NoContext {};

template <class Node>
using ChildrenOf = void (*)(const Node&, std::vector<const Node*>&);

/// A node still to be met, or whose children are done when `post` is set.
template <class Node, class Context>
struct Pending {
  const Node* node;
  Context context;
  bool post;
};

template <class Hook, class Node, class Context>
decltype(auto) call(Hook& hook, const Node& node, Context& context) {
  if constexpr (std::is_same_v<Context, NoContext>) {
    return hook(node);
  } else {
    return hook(node, context);
  }
}

/// A pre hook that returns nothing asks for every child.
template <class Pre, class Node, class Context>
Walk enter(Pre& pre, const Node& node, Context& context) {
  if constexpr (std::is_void_v<decltype(call(pre, node, context))>) {
    call(pre, node, context);
    return Walk::Into;
  } else {
    return call(pre, node, context);
  }
}

/// The nodes still to be met; a shallow tree, as most are, needs no heap.
template <class Node, class Context>
using PendingStack = boost::container::small_vector<Pending<Node, Context>, 32>;

/// The children of the node at hand, one list per thread and class of node: it is filled and
/// emptied onto the stack before any hook runs, so a walk that a hook starts may use it too.
template <class Node>
std::vector<const Node*>& childList() {
  thread_local std::vector<const Node*> children;
  return children;
}

/// The roots of a walk, the first on top, each with the context it starts from.
template <class Node, class Context, class Range>
PendingStack<Node, Context> rootsOf(const Range& roots, const Context& context) {
  PendingStack<Node, Context> stack;
  for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
    stack.push_back({*root, context, false});
  }
  return stack;
}

/// Walks from the roots on the stack, the last first. The pre hook may change a node's context;
/// its children start from the context as the pre hook left it, and so does its post hook.
template <class Node, class Context, class Pre, class Post>
bool walk(PendingStack<Node, Context>&& stack, ChildrenOf<Node> childrenOf, Pre& pre, Post& post) {
  constexpr bool withPost = !std::is_same_v<std::remove_cvref_t<Post>, NoPost>;
  std::vector<const Node*>& children = childList<Node>();
  while (!stack.empty()) {
    Pending<Node, Context> top = std::move(stack.back());
    stack.pop_back();
    if constexpr (withPost) {
      if (top.post) {
        call(post, *top.node, top.context);
        continue;
      }
    }
    const Walk next = enter(pre, *top.node, top.context);
    if (next == Walk::Stop) return true;
    if (next == Walk::Skip) continue;
    children.clear();
    childrenOf(*top.node, children);
    if constexpr (withPost) stack.push_back({top.node, top.context, true});
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      stack.push_back({*child, top.context, false});
    }
  }
  return false;
}

/// Walks from one root, which starts from `context`.
template <class Node, class Context, class Pre, class Post>
bool walkFrom(const Node& top, Context context, Pre& pre, Post& post, ChildrenOf<Node> childrenOf) {
  PendingStack<Node, Context> roots;
  roots.push_back({&top, std::move(context), false});
  return walk<Node>(std::move(roots), childrenOf, pre, post);
}

}  // namespace walk_detail

}  // namespace ozm
