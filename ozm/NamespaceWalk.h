// The iterative walks over namespaces, whose nesting comes from the model text: a namespace
// before its sub-namespaces, which come in stored order, each subtree finished before the next.
#pragma once

#include "ozm/AllClasses.g.h"
#include "ozm/TreeWalk.h"

namespace ozm {

namespace walk_detail {

inline void addSubNamespaces(const Namespace& ns, std::vector<const Namespace*>& subs) {
  for (const Namespace* sub : ns.getNamespaces()) subs.push_back(sub);
}

}  // namespace walk_detail

/// Walks the namespace and every namespace nested in it; post meets a namespace after all of
/// its sub-namespaces. Answers whether a hook stopped the walk.
template <class Pre, class Post = NoPost>
bool walkNamespaces(const Namespace& top, Pre&& pre, Post&& post = {}) {
  return walk_detail::walkFrom(top, walk_detail::NoContext{}, pre, post,
                               &walk_detail::addSubNamespaces);
}

/// The same over the namespaces of a list, one after the other.
template <class Pre, class Post = NoPost>
bool walkNamespaces(const ConstNamespaceVec& list, Pre&& pre, Post&& post = {}) {
  return walk_detail::walk<Namespace>(
      walk_detail::rootsOf<Namespace>(list, walk_detail::NoContext{}),
      &walk_detail::addSubNamespaces, pre, post);
}

/// The same with a context for each namespace: pre(namespace, context&) may change it for the
/// namespace's sub-namespaces, and post(namespace, context) sees it as pre left it. Each root
/// starts from `context`.
template <class Context, class Pre, class Post = NoPost>
bool walkNamespacesWith(const Namespace& top, Context context, Pre&& pre, Post&& post = {}) {
  return walk_detail::walkFrom(top, std::move(context), pre, post, &walk_detail::addSubNamespaces);
}

template <class Context, class Pre, class Post = NoPost>
bool walkNamespacesWith(const ConstNamespaceVec& list, const Context& context, Pre&& pre,
                        Post&& post = {}) {
  return walk_detail::walk<Namespace>(walk_detail::rootsOf<Namespace>(list, context),
                                      &walk_detail::addSubNamespaces, pre, post);
}

/// Meets each namespace after the namespaces inside it, each level in stored order: the order in
/// which a declaration pass settles inner namespaces before the one that holds them.
template <class Visit>
void walkNamespacesBottomUp(const Namespace& top, Visit&& visit) {
  walkNamespaces(
      top, [](const Namespace&) {}, visit);
}

}  // namespace ozm
