// The free lists that objects and identity lists come from: blocks of every size hold their
// bytes apart from each other, through release and reuse.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "objectmodel/SizedBlocks.h"

namespace {

struct Taken {
  unsigned char* block;
  std::size_t size;
  unsigned char mark;
};

Taken takeMarked(std::size_t size, unsigned char mark) {
  auto* block = static_cast<unsigned char*>(om::blocks::take(size));
  std::memset(block, mark, size);
  return {block, size, mark};
}

bool holdsItsMark(const Taken& taken) {
  for (std::size_t i = 0; i < taken.size; ++i) {
    if (taken.block[i] != taken.mark) return false;
  }
  return true;
}

// Sizes below, at and between the free lists' steps, and past the largest pooled one; enough
// blocks of each that every list cuts several chunks.
TEST(SizedBlocks, BlocksOfEverySizeKeepTheirBytesThroughReuse) {
  std::vector<std::size_t> sizes{
      1, 7, 8, 9, 24, 100, om::blocks::kLargestPooled, om::blocks::kLargestPooled + 1, 4096};
  std::vector<Taken> live;
  unsigned char mark = 1;
  for (int round = 0; round < 3; ++round) {
    for (std::size_t size : sizes) {
      for (int i = 0; i < 40; ++i) live.push_back(takeMarked(size, mark++));
    }
    // Release every other block; the next round's blocks reuse them and must not overlap any
    // that stayed.
    std::vector<Taken> kept;
    for (std::size_t i = 0; i < live.size(); ++i) {
      if (i % 2 == 0) {
        om::blocks::give(live[i].block, live[i].size);
      } else {
        kept.push_back(live[i]);
      }
    }
    live = kept;
  }
  for (const Taken& taken : live) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(taken.block) % om::blocks::kAlignment, 0u);
    EXPECT_TRUE(holdsItsMark(taken)) << taken.size;
    om::blocks::give(taken.block, taken.size);
  }
  om::blocks::give(nullptr, 8);
}

}  // namespace
