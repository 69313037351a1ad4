// The runs through a graph of merged states, counted, and one of them picked by its place in the
// order a full enumeration finds them: depth first, children in creation order.
//
// A count has as many bits as there are choices below its node, so the counts of every node
// would take memory quadratic in the trace. The nodes are cut into about the square root of their
// number of segments, along positions; only the counts of the nodes reached from an earlier
// segment are kept, and a segment's other counts are counted again when a run is picked in it.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "interpreter/BigCount.h"
#include "interpreter/RunGraph.h"

class RunCount {
 public:
  /// Counts the runs of the graph, whose root is its first node; none when the graph has a
  /// cycle, whose runs would never end.
  static std::optional<RunCount> of(const RunGraph& graph);

  /// The number of runs from the root to a solution.
  const BigCount& runs() const { return m_kept.at(0); }
  /// The child taken at each branch point of the run at `index` (below runs()), from the root.
  std::vector<std::uint32_t> choicesOf(BigCount index) const;

 private:
  explicit RunCount(const RunGraph& graph);
  /// The counts of one segment's nodes, from the kept counts of those after it; none on a cycle.
  std::optional<std::vector<BigCount>> countSegment(std::size_t segment) const;
  std::size_t segmentOf(RunGraph::Node node) const;
  RunGraph::Node segmentStart(std::size_t segment) const { return m_starts[segment]; }
  RunGraph::Node segmentEnd(std::size_t segment) const;

  const RunGraph* m_graph;
  /// The first node of each segment.
  std::vector<RunGraph::Node> m_starts;
  /// Whether a node is reached from an earlier segment, or is the root.
  std::vector<bool> m_pinned;
  /// The counts of the pinned nodes.
  std::unordered_map<RunGraph::Node, BigCount> m_kept;
};
