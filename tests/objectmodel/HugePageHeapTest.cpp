// The heap's huge pages are an optimisation: once turned on, the heap must still serve and
// release blocks of every size, and what it grows past a small run's must be advised (a change
// that silently advised nothing would show only as a slower load).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "objectmodel/HugePageHeap.h"
#include "objectmodel/SizedBlocks.h"

namespace {

/// Whether some part of the heap carries the huge-page advice, by the kernel's own account.
bool heapAdvisedForHugePages() {
  std::ifstream maps("/proc/self/smaps");
  bool inHeap = false;
  for (std::string line; std::getline(maps, line);) {
    if (line.find('-') < line.find(' ') && line.find(' ') != std::string::npos)
      inHeap = line.find("[heap]") != std::string::npos;
    if (inHeap && line.rfind("VmFlags:", 0) == 0 && (line + " ").find(" hg ") != std::string::npos)
      return true;
  }
  return false;
}

bool underAddressSpaceLimit() {
  rlimit limit{};
  return getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur != RLIM_INFINITY;
}

TEST(HugePageHeapTest, HeapGrownPastASmallRunIsAdvisedAndServesEverySize) {
  om::heap::growInHugePages();
  std::vector<std::unique_ptr<char[]>> chunks;
  for (int i = 0; i < 1024; ++i) {
    chunks.emplace_back(new char[64 << 10]);
    std::memset(chunks.back().get(), 1, 64 << 10);
    om::heap::noteGrowth();
  }
  if (om::blocks::kUsesHeap || underAddressSpaceLimit())
    EXPECT_FALSE(heapAdvisedForHugePages());
  else
    EXPECT_TRUE(heapAdvisedForHugePages());
  // From a few bytes to beyond the size mapped apart, written through, freed and taken again.
  std::vector<std::unique_ptr<char[]>> blocks;
  for (std::size_t bytes = 16; bytes <= (std::size_t{64} << 20); bytes *= 4) {
    blocks.emplace_back(new char[bytes]);
    std::memset(blocks.back().get(), 2, bytes);
  }
  blocks.clear();
  chunks.clear();
  std::unique_ptr<char[]> again(new char[std::size_t{8} << 20]);
  std::memset(again.get(), 3, std::size_t{8} << 20);
  EXPECT_EQ(again[(std::size_t{8} << 20) - 1], 3);
}

}  // namespace
