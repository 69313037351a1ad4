// An allocator for objects made and released by the hundred thousand, one at a time: released
// blocks go on a free list of their size and are handed out again, and new blocks are cut from
// larger chunks, so that most allocations cost a few instructions instead of the heap's.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

#include "objectmodel/HugePageHeap.h"

// Under AddressSanitizer a reused block would hide a use after release: hand out heap blocks.
#if defined(__SANITIZE_ADDRESS__)
#define OZM_FREELIST_USES_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OZM_FREELIST_USES_HEAP 1
#endif
#endif

namespace freelist {

#ifdef OZM_FREELIST_USES_HEAP
inline constexpr bool kUsesHeap = true;
#else
inline constexpr bool kUsesHeap = false;
#endif

/// The blocks of one size and alignment, of this thread. A pool is never destroyed, so that an
/// object released at the very end of the process still has its list to go back to; its
/// chunks stay reachable, and the heap's leak checks see them as such.
template <std::size_t Size, std::size_t Align>
class Pool {
 public:
  static void* take() {
    if constexpr (kUsesHeap) return ::operator new (kBlock, std::align_val_t{kAlign});
    Pool& pool = local();
    if (Free* block = pool.free) {
      pool.free = block->next;
      return block;
    }
    if (pool.cursor == pool.end) pool.refill();
    std::byte* block = pool.cursor;
    pool.cursor += kBlock;
    return block;
  }

  static void give(void* block) {
    if constexpr (kUsesHeap) return ::operator delete (block, std::align_val_t{kAlign});
    Pool& pool = local();
    Free* released = static_cast<Free*>(block);
    released->next = pool.free;
    pool.free = released;
  }

  Pool() = default;
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

 private:
  struct Free {
    Free* next;
  };
  static constexpr std::size_t kAlign = Align < alignof(Free) ? alignof(Free) : Align;
  static constexpr std::size_t kStride = (Size < sizeof(Free) ? sizeof(Free) : Size) + kAlign - 1;
  static constexpr std::size_t kBlock = kStride / kAlign * kAlign;
  static constexpr std::size_t kBlocksPerChunk = 64;

  static Pool& local() {
    thread_local Pool* pool = nullptr;
    if (pool == nullptr) pool = new Pool;
    return *pool;
  }

  /// A new chunk, whose blocks are cut one by one in address order as they are first taken:
  /// linking them all at once would write to every one of them ahead of its use.
  void refill() {
    auto* chunk =
        static_cast<std::byte*>(::operator new (kBlock* kBlocksPerChunk, std::align_val_t{kAlign}));
    chunks.push_back(chunk);
    om::heap::noteGrowth();
    cursor = chunk;
    end = chunk + kBlock * kBlocksPerChunk;
  }

  Free* free = nullptr;
  /// The blocks of the newest chunk not yet taken.
  std::byte* cursor = nullptr;
  std::byte* end = nullptr;
  std::vector<std::byte*> chunks;
};

/// For std::allocate_shared and the like: single objects come from the pool of their size,
/// arrays from the heap.
template <class T>
struct Allocator {
  using value_type = T;

  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n == 1) return static_cast<T*>(Pool<sizeof(T), alignof(T)>::take());
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n == 1)
      Pool<sizeof(T), alignof(T)>::give(p);
    else
      std::allocator<T>().deallocate(p, n);
  }

  template <class U>
  bool operator==(const Allocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace freelist
