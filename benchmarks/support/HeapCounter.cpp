// Replaces the global operator new and delete of the benchmark binary to count its heap use.
// Each block carries its size in a header, so that unsized deletes know what they give back; an
// over-aligned block's header is as large as its alignment, which its delete is told again.
#include "HeapCounter.h"

#include <cstdlib>
#include <new>
#include <string>

namespace {

constexpr std::size_t kHeader = alignof(std::max_align_t);

// The benchmarks run on one thread, and an atomic would weigh on the figures.
std::size_t g_inUse = 0;
std::size_t g_peak = 0;
std::size_t g_allocations = 0;
std::size_t g_requested = 0;
std::size_t g_limit = static_cast<std::size_t>(-1);

std::size_t headerFor(std::size_t alignment) {
  return alignment > kHeader ? alignment : kHeader;
}

void* allocate(std::size_t size, std::size_t alignment = 0) noexcept {
  if (g_inUse + size > g_limit) return nullptr;
  const std::size_t header = headerFor(alignment);
  // aligned_alloc wants a size that is a multiple of the alignment.
  void* raw =
      alignment > kHeader
          ? std::aligned_alloc(alignment, (size + header + alignment - 1) / alignment * alignment)
          : std::malloc(size + header);
  if (raw == nullptr) return nullptr;
  *static_cast<std::size_t*>(raw) = size;
  g_inUse += size;
  g_requested += size;
  ++g_allocations;
  if (g_inUse > g_peak) g_peak = g_inUse;
  return static_cast<char*>(raw) + header;
}

void* allocateOrThrow(std::size_t size, std::size_t alignment = 0) {
  void* block = allocate(size, alignment);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void release(void* block, std::size_t alignment = 0) noexcept {
  if (block == nullptr) return;
  char* raw = static_cast<char*>(block) - headerFor(alignment);
  g_inUse -= *reinterpret_cast<std::size_t*>(raw);
  std::free(raw);
}

std::size_t alignmentOf(std::align_val_t alignment) {
  return static_cast<std::size_t>(alignment);
}

}  // namespace

namespace heap {

std::size_t bytesInUse() {
  return g_inUse;
}
std::size_t allocations() {
  return g_allocations;
}
std::size_t bytesRequested() {
  return g_requested;
}
void setLimit(std::size_t bytes) {
  g_limit = bytes;
}

// The peak is restarted at the current use, so that each stretch sees only its own.
Mark::Mark() : m_base(g_inUse), m_allocations(g_allocations) {
  g_peak = g_inUse;
}

Figures Mark::figures() const {
  return {g_peak - m_base, g_allocations - m_allocations};
}

}  // namespace heap

namespace bench {

void AllocationTally::start() {
  m_StartAllocations = heap::allocations();
  m_StartBytes = heap::bytesRequested();
}

void AllocationTally::stop() {
  m_Allocations += heap::allocations() - m_StartAllocations;
  m_Bytes += heap::bytesRequested() - m_StartBytes;
}

void AllocationTally::report(benchmark::State& state, const char* unit, double units) const {
  if (units <= 0) return;
  const std::string name(unit);
  state.counters["allocs_per_" + name] = static_cast<double>(m_Allocations) / units;
  state.counters["bytes_per_" + name] = static_cast<double>(m_Bytes) / units;
}

}  // namespace bench

void* operator new(std::size_t size) {
  return allocateOrThrow(size);
}
void* operator new[](std::size_t size) {
  return allocateOrThrow(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocateOrThrow(size, alignmentOf(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return allocateOrThrow(size, alignmentOf(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocate(size, alignmentOf(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocate(size, alignmentOf(alignment));
}

void operator delete(void* block) noexcept {
  release(block);
}
void operator delete[](void* block) noexcept {
  release(block);
}
void operator delete(void* block, std::size_t) noexcept {
  release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
  release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  release(block);
}
void operator delete(void* block, std::align_val_t alignment) noexcept {
  release(block, alignmentOf(alignment));
}
void operator delete[](void* block, std::align_val_t alignment) noexcept {
  release(block, alignmentOf(alignment));
}
void operator delete(void* block, std::size_t, std::align_val_t alignment) noexcept {
  release(block, alignmentOf(alignment));
}
void operator delete[](void* block, std::size_t, std::align_val_t alignment) noexcept {
  release(block, alignmentOf(alignment));
}
void operator delete(void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  release(block, alignmentOf(alignment));
}
void operator delete[](void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  release(block, alignmentOf(alignment));
}
