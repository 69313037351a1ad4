// The replaced global allocation functions behind AllocationCounter.h. Every form of operator
// new counts and forwards to malloc or aligned_alloc, every form of delete frees.
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>
#include <string>

namespace {

// Plain integers: the benchmarks run on one thread, and an atomic would weigh on the figures.
uint64_t allocationCalls = 0;
// Sum of the sizes as requested: neither the padding for an alignment nor the raising of an empty
// request to one byte is included.
uint64_t allocatedBytes = 0;

// Counts before it allocates, so a request that fails is counted too. Failure comes back as null,
// and the calling form decides whether that becomes an exception.
void* countedAllocation(std::size_t size, std::size_t alignment) {
  ++allocationCalls;
  allocatedBytes += size;
  // malloc(0) may return null, which allocateOrThrow would take for exhausted memory, while
  // operator new owes a non-null pointer even for size zero.
  if (size == 0) size = 1;
  // The forms without an alignment pass 0 and so end here. Above the limit the size is rounded up:
  // 40 bytes at alignment 32 take (40 + 31) / 32 * 32 = 64, though 40 were counted.
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  // aligned_alloc wants a size that is a multiple of the alignment.
  return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* allocateOrThrow(std::size_t size, std::size_t alignment) {
  void* memory = countedAllocation(size, alignment);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

}  // namespace

namespace bench {

// No delete lowers the totals, so the cost of a region is the difference between two of these
// snapshots.
AllocationCount allocationsSoFar() {
  return {allocationCalls, allocatedBytes};
}

// Without work to divide by, both counters stay unset. A total of 300 allocations over 100 units
// reports 3.
void AllocationTally::report(benchmark::State& state, const char* unit, double units) const {
  if (units <= 0) return;
  const std::string name(unit);
  state.counters["allocs_per_" + name] = static_cast<double>(m_Total.allocations) / units;
  state.counters["bytes_per_" + name] = static_cast<double>(m_Total.bytes) / units;
}

}  // namespace bench

void* operator new(std::size_t size) {
  return allocateOrThrow(size, 0);
}
void* operator new[](std::size_t size) {
  return allocateOrThrow(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
// Bypasses allocateOrThrow: the caller expects null on failure, and an exception leaving a
// noexcept function would terminate the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return countedAllocation(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return countedAllocation(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return countedAllocation(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return countedAllocation(size, static_cast<std::size_t>(alignment));
}

// free takes back memory from malloc and aligned_alloc alike, so the delete forms can ignore the
// size and alignment they are handed.
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
  std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(memory);
}
