// Counting goes segment by segment from the last; inside a segment a node's count waits for its
// children's, which stand at its own position or later: those at a later position are counted
// already when the segment is counted from its last node back, and a walk depth first settles
// those at the same position.
#include "interpreter/RunCount.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace {

/// Segments smaller than this gain nothing over keeping every count.
constexpr std::size_t kLeastSegment = 64;

/// The first node of each segment: segments end only where the position changes, so that an
/// edge between two nodes of one position never leaves a segment.
std::vector<RunGraph::Node> segmentStarts(const RunGraph& graph) {
  const auto length = std::max(kLeastSegment, static_cast<std::size_t>(std::sqrt(graph.size())));
  std::vector<RunGraph::Node> starts{0};
  for (RunGraph::Node node = 1; node < graph.size(); ++node) {
    if (node - starts.back() >= length && graph.position(node) != graph.position(node - 1))
      starts.push_back(node);
  }
  return starts;
}

/// Where a node stands in the walk of its segment.
enum class Visit : std::uint8_t { Unseen, Open, Counted };

}  // namespace

RunCount::RunCount(const RunGraph& graph)
    : m_graph(&graph), m_starts(segmentStarts(graph)), m_pinned(graph.size(), false) {
  if (graph.size() != 0) m_pinned[0] = true;
  // A child never stands before its parent's segment: it is in another one when past its end.
  for (std::size_t segment = 0; segment < m_starts.size(); ++segment) {
    const RunGraph::Node end = segmentEnd(segment);
    for (RunGraph::Node node = segmentStart(segment); node < end; ++node) {
      for (const RunGraph::Node child : graph.children(node)) {
        if (child >= end) m_pinned[child] = true;
      }
    }
  }
}

std::optional<RunCount> RunCount::of(const RunGraph& graph) {
  RunCount count(graph);
  for (std::size_t segment = count.m_starts.size(); segment-- > 0;) {
    std::optional<std::vector<BigCount>> counts = count.countSegment(segment);
    if (!counts) return std::nullopt;
    const RunGraph::Node start = count.segmentStart(segment);
    for (RunGraph::Node node = start; node < count.segmentEnd(segment); ++node) {
      if (count.m_pinned[node]) count.m_kept.emplace(node, std::move((*counts)[node - start]));
    }
  }
  return count;
}

std::size_t RunCount::segmentOf(RunGraph::Node node) const {
  return static_cast<std::size_t>(std::upper_bound(m_starts.begin(), m_starts.end(), node) -
                                  m_starts.begin()) -
         1;
}

RunGraph::Node RunCount::segmentEnd(std::size_t segment) const {
  return segment + 1 < m_starts.size() ? m_starts[segment + 1]
                                       : static_cast<RunGraph::Node>(m_graph->size());
}

std::optional<std::vector<BigCount>> RunCount::countSegment(std::size_t segment) const {
  const RunGraph::Node start = segmentStart(segment);
  const RunGraph::Node end = segmentEnd(segment);
  std::vector<BigCount> counts(end - start);
  std::vector<Visit> visits(end - start, Visit::Unseen);
  // The nodes whose children are being counted, each with the next child to look at.
  std::vector<std::pair<RunGraph::Node, std::size_t>> open;
  for (RunGraph::Node first = end; first-- > start;) {
    if (visits[first - start] == Visit::Counted) continue;
    open.emplace_back(first, 0);
    visits[first - start] = Visit::Open;
    while (!open.empty()) {
      auto& [node, next] = open.back();
      const auto children = m_graph->children(node);
      if (next < children.size()) {
        const RunGraph::Node child = children[next];
        assert(child >= start && "a child never stands before its parent");
        if (child < end && visits[child - start] == Visit::Open) return std::nullopt;
        if (child < end && visits[child - start] == Visit::Unseen) {
          visits[child - start] = Visit::Open;
          open.emplace_back(child, 0);
          continue;
        }
        counts[node - start] += child < end ? counts[child - start] : m_kept.at(child);
        ++next;
        continue;
      }
      if (m_graph->isSolution(node)) counts[node - start] = BigCount(1);
      visits[node - start] = Visit::Counted;
      open.pop_back();
    }
  }
  return counts;
}

std::vector<std::uint32_t> RunCount::choicesOf(BigCount index) const {
  assert(index < runs());
  std::vector<std::uint32_t> choices;
  RunGraph::Node node = 0;
  std::size_t segment = 0;
  std::vector<BigCount> counts = *countSegment(segment);
  while (!m_graph->isSolution(node)) {
    const auto children = m_graph->children(node);
    assert(!children.empty() && "the picked run ends in a solution");
    std::uint32_t choice = 0;
    for (;; ++choice) {
      const RunGraph::Node child = children[choice];
      const BigCount& below =
          m_pinned[child] ? m_kept.at(child) : counts[child - m_starts[segment]];
      if (index < below) break;
      index -= below;
    }
    choices.push_back(choice);
    node = children[choice];
    if (node >= segmentEnd(segment)) {
      segment = segmentOf(node);
      counts = *countSegment(segment);
    }
  }
  return choices;
}
