// Replaces the global operator new and delete of the benchmark binary to count its heap use.
// Each block carries its size in a header, so that unsized deletes know what they give back.
#include "HeapCounter.h"

#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kHeader = alignof(std::max_align_t);

// The benchmarks run on one thread, so plain counters suffice.
std::size_t g_inUse = 0;
std::size_t g_peak = 0;
std::size_t g_allocations = 0;
std::size_t g_limit = static_cast<std::size_t>(-1);

void* allocate(std::size_t size) noexcept {
  if (g_inUse + size > g_limit) return nullptr;
  void* raw = std::malloc(size + kHeader);
  if (raw == nullptr) return nullptr;
  *static_cast<std::size_t*>(raw) = size;
  g_inUse += size;
  ++g_allocations;
  if (g_inUse > g_peak) g_peak = g_inUse;
  return static_cast<char*>(raw) + kHeader;
}

void* allocateOrThrow(std::size_t size) {
  void* block = allocate(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void release(void* block) noexcept {
  if (block == nullptr) return;
  char* raw = static_cast<char*>(block) - kHeader;
  g_inUse -= *reinterpret_cast<std::size_t*>(raw);
  std::free(raw);
}

}  // namespace

namespace heap {

std::size_t bytesInUse() {
  return g_inUse;
}
std::size_t allocations() {
  return g_allocations;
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

void* operator new(std::size_t size) {
  return allocateOrThrow(size);
}
void* operator new[](std::size_t size) {
  return allocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size);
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
