// Free lists by size, per thread: a block released on another thread than the one that took it
// joins the releasing thread's list, which is as good.
#include "objectmodel/SizedBlocks.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <new>

#include "objectmodel/HugePageHeap.h"

namespace om::blocks {

namespace {

struct Free {
  Free* next;
};

/// Chunks grow from this size (a small model wastes little) to the largest.
constexpr std::size_t kFirstChunk = 1024;
constexpr std::size_t kLargestChunk = 64 * 1024;
constexpr std::size_t kClasses = kLargestPooled / kAlignment + 1;

constexpr std::size_t sizeClass(std::size_t size) {
  return (std::max(size, sizeof(Free)) + kAlignment - 1) / kAlignment;
}

/// The free lists' classes, 1 to kClasses - 1, as bits of one word.
static_assert(kClasses - 1 <= 64);
constexpr std::uint64_t bitOf(std::size_t sizeClass) {
  return std::uint64_t{1} << (sizeClass - 1);
}

/// How many classes larger a free block may be to serve a request.
constexpr std::size_t kSlack = 1;

/// Never destroyed, so that an object released at the very end of the process still has its
/// list; every chunk stays reachable from here, and leak checks see it as such.
struct Lists {
  Free* free[kClasses] = {};
  /// The classes whose list holds a block.
  std::uint64_t held = 0;
  /// New blocks of every size are cut from one chunk in the order they are asked for: a
  /// model's objects made one after the other lie side by side, as walks of its trees meet
  /// them, instead of apart by size.
  std::byte* next = nullptr;
  std::size_t left = 0;
  std::size_t nextChunkBytes = kFirstChunk;
  /// The chunks in a list of their own: each starts with the address of the one before.
  void* lastChunk = nullptr;

  void push(std::size_t sizeClass, void* block) {
    auto* released = static_cast<Free*>(block);
    released->next = free[sizeClass];
    free[sizeClass] = released;
    held |= bitOf(sizeClass);
  }

  void* pop(std::size_t sizeClass) {
    Free* block = free[sizeClass];
    free[sizeClass] = block->next;
    if (free[sizeClass] == nullptr) held &= ~bitOf(sizeClass);
    return block;
  }

  /// Objects released in one size (a pass that replaces them) serve later requests of slightly
  /// smaller ones: a free block at most kSlack classes larger is handed out whole. False when
  /// there is none.
  bool takeLarger(std::size_t sizeClass) {
    const std::uint64_t near = (bitOf(sizeClass) << (kSlack + 1)) - (bitOf(sizeClass) << 1);
    const std::uint64_t larger = held & near;
    if (larger == 0) return false;
    const std::size_t from = static_cast<std::size_t>(std::countr_zero(larger)) + 1;
    push(sizeClass, pop(from));
    return true;
  }

  void* cut(std::size_t sizeClass) {
    const std::size_t bytes = sizeClass * kAlignment;
    if (left < bytes) newChunk();
    void* block = next;
    next += bytes;
    left -= bytes;
    return block;
  }

  /// The end of the chunk before, too small for the block asked, joins the list of its size.
  void newChunk() {
    auto* chunk = static_cast<std::byte*>(::operator new(kAlignment + nextChunkBytes));
    heap::noteGrowth();
    if (left >= sizeof(Free)) push(left / kAlignment, next);
    *reinterpret_cast<void**>(chunk) = lastChunk;
    lastChunk = chunk;
    next = chunk + kAlignment;
    left = nextChunkBytes;
    nextChunkBytes = std::min(2 * nextChunkBytes, kLargestChunk);
  }
};

/// This thread's lists, null until the first block is taken or given.
Lists*& localLists() noexcept {
  thread_local Lists* local = nullptr;
  return local;
}

}  // namespace

void* take(std::size_t size) {
  if (kUsesHeap || size > kLargestPooled) return ::operator new(size);
  Lists*& pool = localLists();
  // Refused as a block would be.
  if (pool == nullptr) pool = new Lists;
  const std::size_t index = sizeClass(size);
  if (pool->free[index] == nullptr && !pool->takeLarger(index)) return pool->cut(index);
  return pool->pop(index);
}

void give(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  if (kUsesHeap || size > kLargestPooled) return ::operator delete(block);
  // A thread that cannot make its lists leaves the block in its chunk, unused.
  Lists*& pool = localLists();
  if (pool == nullptr) pool = new (std::nothrow) Lists;
  if (pool == nullptr) return;
  const std::size_t index = sizeClass(size);
  pool->push(index, block);
}

}  // namespace om::blocks
