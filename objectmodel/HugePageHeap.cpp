#include "objectmodel/HugePageHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <limits>

#include "objectmodel/SizedBlocks.h"

namespace om::heap {

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
/// Below this a run touches too little of its heap for huge pages to pay for their clearing.
constexpr std::uintptr_t kSmallHeap = 16 << 20;
/// How far ahead of its use the heap grows: one step serves many chunks, and the chunks' notes
/// advise it before the blocks cut from it are first touched.
constexpr int kStep = 64 << 20;
/// Blocks up to this come from the heap, not from a mapping of their own, which would not be
/// advised (a large model's tables grow to megabytes).
constexpr int kMappedFrom = 32 << 20;

/// The end of what is advised, or 0 while notes are off.
std::atomic<std::uintptr_t> advisedEnd{0};

bool underAddressSpaceLimit() noexcept {
  rlimit limit{};
  return getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur != RLIM_INFINITY;
}

std::uintptr_t heapEnd() noexcept {
  return reinterpret_cast<std::uintptr_t>(sbrk(0));
}

}  // namespace

void growInHugePages() noexcept {
  if (blocks::kUsesHeap || underAddressSpaceLimit()) return;
  const std::uintptr_t end = heapEnd();
  if (end == static_cast<std::uintptr_t>(-1)) return;
  mallopt(M_MMAP_THRESHOLD, kMappedFrom);
  mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
  mallopt(M_TOP_PAD, kStep);
  advisedEnd.store((end + kSmallHeap + kHugePage - 1) & ~(kHugePage - 1),
                   std::memory_order_relaxed);
}

void noteGrowth() noexcept {
  const std::uintptr_t from = advisedEnd.load(std::memory_order_relaxed);
  if (from == 0) return;
  const std::uintptr_t end = heapEnd();
  // Only whole huge pages inside the heap can be backed by one.
  const std::uintptr_t to = end & ~(kHugePage - 1);
  if (to <= from || end == static_cast<std::uintptr_t>(-1)) return;
  advisedEnd.store(to, std::memory_order_relaxed);
  madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace om::heap
