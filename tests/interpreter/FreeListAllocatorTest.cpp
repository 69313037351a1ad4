// The free-list allocator: live objects never share memory, released blocks come back before
// new chunks are cut, and alignments beyond the usual are kept.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "interpreter/FreeListAllocator.h"

namespace {

struct Payload {
  std::uint64_t words[5];
};

struct alignas(64) Wide {
  char byte;
};

template <class T>
std::uintptr_t address(const T* p) {
  return reinterpret_cast<std::uintptr_t>(p);
}

TEST(FreeListAllocatorTest, LiveObjectsAreDistinctAndKeepTheirValues) {
  freelist::Allocator<Payload> allocator;
  std::vector<Payload*> live;
  // More than one chunk, so that refills are crossed.
  for (std::uint64_t i = 0; i < 300; ++i) {
    Payload* p = allocator.allocate(1);
    for (std::uint64_t& word : p->words) word = i;
    live.push_back(p);
  }
  std::set<std::uintptr_t> starts;
  for (std::size_t i = 0; i < live.size(); ++i) {
    EXPECT_EQ(live[i]->words[0], i);
    EXPECT_EQ(live[i]->words[4], i);
    starts.insert(address(live[i]));
  }
  EXPECT_EQ(starts.size(), live.size());
  for (auto it = std::next(starts.begin()); it != starts.end(); ++it)
    EXPECT_GE(*it - *std::prev(it), sizeof(Payload));
  for (Payload* p : live) allocator.deallocate(p, 1);
}

TEST(FreeListAllocatorTest, ReleasedBlocksAreTakenAgainNewestFirst) {
  if (freelist::kUsesHeap) GTEST_SKIP() << "the sanitized build hands out heap blocks";
  freelist::Allocator<Payload> allocator;
  Payload* first = allocator.allocate(1);
  Payload* second = allocator.allocate(1);
  allocator.deallocate(first, 1);
  allocator.deallocate(second, 1);
  EXPECT_EQ(allocator.allocate(1), second);
  EXPECT_EQ(allocator.allocate(1), first);
  allocator.deallocate(first, 1);
  allocator.deallocate(second, 1);
}

// A reused block would hide a read after release from the sanitizer.
TEST(FreeListAllocatorTest, SanitizedBuildCatchesAReadOfAReleasedBlock) {
  if (!freelist::kUsesHeap) GTEST_SKIP() << "only the sanitized build checks released blocks";
  freelist::Allocator<Payload> allocator;
  Payload* released = allocator.allocate(1);
  released->words[0] = 7;
  // Read later through a pointer the compiler cannot follow: the sanitizer, not a warning,
  // judges it.
  Payload* volatile stale = released;
  allocator.deallocate(released, 1);
  EXPECT_DEATH(
      {
        volatile std::uint64_t word = stale->words[0];
        (void)word;
      },
      "use-after-free");
}

TEST(FreeListAllocatorTest, KeepsAlignmentAndServesSharedPointersAndArrays) {
  freelist::Allocator<Wide> allocator;
  std::vector<Wide*> live;
  for (int i = 0; i < 100; ++i) {
    live.push_back(allocator.allocate(1));
    EXPECT_EQ(address(live.back()) % alignof(Wide), 0u);
  }
  for (Wide* p : live) allocator.deallocate(p, 1);
  Wide* array = allocator.allocate(3);
  EXPECT_EQ(address(array) % alignof(Wide), 0u);
  allocator.deallocate(array, 3);
  // The control block and the object share one block of the pool.
  std::shared_ptr<Payload> shared =
      std::allocate_shared<Payload>(freelist::Allocator<Payload>(), Payload{{1, 2, 3, 4, 5}});
  EXPECT_EQ(shared->words[4], 5u);
}

}  // namespace
