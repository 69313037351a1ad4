// The distinct states a merging search runs, each with its children in creation order, where a
// child equal to a state already run is that state: every run of the full enumeration, which
// runs every copy, is a path from the root to a solution, and equal states share what follows.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class RunGraph {
 public:
  using Node = std::uint32_t;

  /// A state run from `position` of the trace. A search adds its states position by position:
  /// the positions of the nodes never decrease.
  Node add(std::size_t position) {
    assert(m_nodes.empty() || m_nodes.back().position <= position);
    m_nodes.push_back({position, 0, 0, false});
    return static_cast<Node>(m_nodes.size() - 1);
  }
  /// Gives the node `count` children, each linked once its state is run or found equal to one
  /// that was; the first child's slot is returned, the others follow it.
  std::size_t branch(Node node, std::size_t count) {
    m_nodes[node].firstChild = static_cast<std::uint32_t>(m_children.size());
    m_nodes[node].childCount = static_cast<std::uint32_t>(count);
    m_children.resize(m_children.size() + count, kUnlinked);
    return m_nodes[node].firstChild;
  }
  void link(std::size_t slot, Node child) { m_children[slot] = child; }
  /// The node's run ends there as a solution; a node neither branched nor solved is a dead end.
  void solve(Node node) { m_nodes[node].solution = true; }

  std::size_t size() const { return m_nodes.size(); }
  std::size_t position(Node node) const { return m_nodes[node].position; }
  bool isSolution(Node node) const { return m_nodes[node].solution; }
  std::span<const Node> children(Node node) const {
    return {m_children.data() + m_nodes[node].firstChild, m_nodes[node].childCount};
  }

 private:
  static constexpr Node kUnlinked = ~Node{0};

  struct Entry {
    std::size_t position;
    std::uint32_t firstChild;
    std::uint32_t childCount;
    bool solution;
  };
  std::vector<Entry> m_nodes;
  std::vector<Node> m_children;
};
