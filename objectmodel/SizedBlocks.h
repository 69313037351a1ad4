// Storage for the objects of models and for their longer identity lists. A load makes and
// releases them by the hundred thousand, of a few dozen sizes: each size keeps a free list of
// released blocks, and new ones of all sizes are cut from larger chunks in the order asked, which
// spares the heap's bookkeeping per block (its header and rounding) and most of its instructions.
#pragma once

#include <cstddef>

// Under AddressSanitizer a reused block would hide a use after release: hand out heap blocks.
#if defined(__SANITIZE_ADDRESS__)
#define OM_SIZED_BLOCKS_USE_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OM_SIZED_BLOCKS_USE_HEAP 1
#endif
#endif

namespace om::blocks {

#ifdef OM_SIZED_BLOCKS_USE_HEAP
inline constexpr bool kUsesHeap = true;
#else
inline constexpr bool kUsesHeap = false;
#endif

/// Blocks are aligned to this, enough for every model class and for identities.
inline constexpr std::size_t kAlignment = 8;
/// Larger blocks come from the heap.
inline constexpr std::size_t kLargestPooled = 512;

/// A block of at least `size` bytes; throws std::bad_alloc as operator new does.
void* take(std::size_t size);
/// Returns a block that `take` gave for the same `size`.
void give(void* block, std::size_t size) noexcept;

}  // namespace om::blocks
