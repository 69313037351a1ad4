// The runs through graphs of merged states, counted and picked by their place, against every run
// listed depth first; on graphs long enough to be cut into segments, and on counts beyond any
// machine word.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <random>
#include <vector>

#include "interpreter/RunCount.h"
#include "interpreter/RunGraph.h"

namespace {

using Node = RunGraph::Node;
using Choices = std::vector<std::uint32_t>;

/// A graph as a search builds it: positions never decrease from node to node; children stand at
/// a later position, or at the same one in an order without cycles, which may be before their
/// parent when an equal state was run before it.
struct Shape {
  std::vector<std::size_t> positions;
  std::vector<std::vector<Node>> children;
  std::vector<bool> solutions;

  RunGraph graph() const {
    RunGraph built;
    for (const std::size_t position : positions) built.add(position);
    for (Node node = 0; node < positions.size(); ++node) {
      if (solutions[node]) built.solve(node);
      if (children[node].empty()) continue;
      const std::size_t slot = built.branch(node, children[node].size());
      for (std::size_t i = 0; i < children[node].size(); ++i)
        built.link(slot + i, children[node][i]);
    }
    return built;
  }
};

/// `layers` positions of 1 to `width` nodes; a node branches into 2 or 3 children with the
/// chance `branching`, into one otherwise, and is a dead end with the chance `deadEnds`; the
/// last layer ends, each node a solution or not.
Shape randomShape(std::mt19937& random, std::size_t layers, std::size_t width, double branching,
                  double deadEnds) {
  Shape shape;
  std::vector<std::vector<Node>> layerNodes(layers);
  for (std::size_t layer = 0; layer < layers; ++layer) {
    const std::size_t count = layer == 0 ? 1 : 1 + random() % width;
    for (std::size_t i = 0; i < count; ++i) {
      layerNodes[layer].push_back(static_cast<Node>(shape.positions.size()));
      shape.positions.push_back(layer);
    }
  }
  shape.children.resize(shape.positions.size());
  shape.solutions.resize(shape.positions.size(), false);
  std::bernoulli_distribution branches(branching);
  std::bernoulli_distribution dies(deadEnds);
  for (std::size_t layer = 0; layer < layers; ++layer) {
    // The order in which a layer's nodes may lead to one another.
    std::vector<Node> order = layerNodes[layer];
    std::shuffle(order.begin(), order.end(), random);
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
      const Node node = order[rank];
      if (layer + 1 == layers || dies(random)) {
        shape.solutions[node] = layer + 1 == layers && random() % 4 != 0;
        continue;
      }
      const std::size_t count = branches(random) ? 2 + random() % 2 : 1;
      for (std::size_t i = 0; i < count; ++i) {
        if (rank + 1 < order.size() && random() % 4 == 0) {
          shape.children[node].push_back(order[rank + 1 + random() % (order.size() - rank - 1)]);
        } else {
          const std::size_t later =
              layer + 1 + random() % std::min<std::size_t>(3, layers - layer - 1);
          const std::vector<Node>& nodes = layerNodes[later];
          shape.children[node].push_back(nodes[random() % nodes.size()]);
        }
      }
    }
  }
  return shape;
}

/// Every run from the root to a solution, depth first, children in order; none once there are
/// more than `most`.
std::optional<std::vector<Choices>> everyRun(const Shape& shape, std::size_t most) {
  std::vector<Choices> runs;
  Choices path;
  bool tooMany = false;
  auto walk = [&](auto& self, Node node) -> void {
    if (tooMany) return;
    if (shape.solutions[node]) {
      runs.push_back(path);
      tooMany = runs.size() > most;
      return;
    }
    for (std::uint32_t i = 0; i < shape.children[node].size(); ++i) {
      path.push_back(i);
      self(self, shape.children[node][i]);
      path.pop_back();
    }
  };
  walk(walk, 0);
  if (tooMany) return std::nullopt;
  return runs;
}

/// Every place up to 64 runs; beyond, the first, the last and some between.
std::vector<std::size_t> someIndexes(std::size_t runs, std::mt19937& random) {
  std::vector<std::size_t> indexes(std::min<std::size_t>(runs, 64));
  std::iota(indexes.begin(), indexes.end(), 0);
  if (runs <= indexes.size()) return indexes;
  indexes.back() = runs - 1;
  for (std::size_t i = 1; i + 1 < indexes.size(); ++i) indexes[i] = random() % runs;
  return indexes;
}

// Short graphs in one segment, and long ones with rare choices in many.
TEST(RunCount, PicksEachRunInTheOrderOfTheFullEnumeration) {
  struct Family {
    std::size_t layers, width;
    double branching, deadEnds;
  };
  const Family families[] = {
      {4, 3, 0.6, 0.1}, {7, 3, 0.4, 0.1}, {300, 2, 0.04, 0.002}, {900, 3, 0.01, 0.001}};
  std::mt19937 random(2026);
  for (const Family& family : families) {
    std::size_t checked = 0;
    for (int seed = 0; seed < 400 && checked < 40; ++seed) {
      const Shape shape =
          randomShape(random, family.layers, family.width, family.branching, family.deadEnds);
      const std::optional<std::vector<Choices>> runs = everyRun(shape, 5000);
      if (!runs || runs->empty()) continue;
      ++checked;
      const RunGraph graph = shape.graph();
      const std::optional<RunCount> count = RunCount::of(graph);
      ASSERT_TRUE(count.has_value());
      ASSERT_EQ(count->runs(), BigCount(runs->size())) << family.layers << " layers";
      for (const std::size_t index : someIndexes(runs->size(), random)) {
        ASSERT_EQ(count->choicesOf(BigCount(index)), (*runs)[index])
            << family.layers << " layers, run " << index;
      }
    }
    EXPECT_GT(checked, 10u) << family.layers << " layers";
  }
}

// Two states at each of 3000 positions, each leading to both of the next: 2^3000 runs, and the
// choices of a run are the binary digits of its place.
TEST(RunCount, PicksRunsAmongMoreThanAnyWordCounts) {
  constexpr std::size_t kLayers = 3000;
  Shape shape;
  shape.positions.push_back(0);
  for (std::size_t layer = 1; layer <= kLayers; ++layer) {
    shape.positions.insert(shape.positions.end(), 2, layer);
  }
  shape.children.resize(shape.positions.size());
  shape.solutions.resize(shape.positions.size(), false);
  for (Node node = 0; node + 2 < shape.positions.size(); ++node) {
    const Node next = node == 0 ? 1 : static_cast<Node>(node + 2 - (node + 1) % 2);
    shape.children[node] = {next, next + 1};
  }
  shape.solutions[shape.positions.size() - 1] = true;
  shape.solutions[shape.positions.size() - 2] = true;
  std::mt19937 random(7);
  Choices digits;
  BigCount index;
  for (std::size_t layer = 0; layer < kLayers; ++layer) {
    digits.push_back(random() % 2);
    index += index;
    index += BigCount(digits.back());
  }
  BigCount runs(1);
  for (std::size_t layer = 0; layer < kLayers; ++layer) runs += runs;
  const RunGraph graph = shape.graph();
  const std::optional<RunCount> count = RunCount::of(graph);
  ASSERT_TRUE(count.has_value());
  EXPECT_EQ(count->runs(), runs);
  EXPECT_EQ(count->choicesOf(index), digits);
  EXPECT_EQ(count->choicesOf(BigCount()), Choices(kLayers, 0));
  EXPECT_EQ(count->choicesOf(runs - BigCount(1)), Choices(kLayers, 1));
}

TEST(RunCount, TellsACycleApart) {
  Shape shape{{0, 1, 1, 2}, {{1}, {2, 3}, {1}, {}}, {false, false, false, true}};
  EXPECT_FALSE(RunCount::of(shape.graph()).has_value());
}

}  // namespace
