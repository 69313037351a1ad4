// The replaced allocation functions: every standard form of operator new and delete, over
// malloc and free, with requests refused while armed. A refused request throws std::bad_alloc,
// as an exhausted heap would; the non-throwing forms return null instead.
#include "FailingNew.h"

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace failingnew {

namespace {

// While this is null, requests are neither counted nor refused. Both variables have constant
// initialisers, so they are valid even when a static initialiser elsewhere allocates first.
Counters* armed = nullptr;
bool environmentRead = false;

/// A process started with the counters' descriptor in its environment is armed before anything
/// else of it can allocate, static initialisers included.
void armFromEnvironment() {
  // Set before the lookup, so the environment is consulted once, whether or not it names a
  // descriptor.
  environmentRead = true;
  const char* descriptor = std::getenv(CountersDescriptorVariable);
  if (descriptor == nullptr) return;
  // The mapping is shared so that the counts reach the process that made the file and outlive this
  // one.
  void* page =
      mmap(nullptr, sizeof(Counters), PROT_READ | PROT_WRITE, MAP_SHARED, std::atoi(descriptor), 0);
  if (page != MAP_FAILED) armed = static_cast<Counters*>(page);
}

/// Whether the request being made is to be refused.
bool refuseThisRequest() {
  if (!environmentRead) armFromEnvironment();
  if (armed == nullptr) return false;
  // Requests are numbered from 1 and counted even when failAt is 0, which lets a run without
  // failures measure how many there are.
  const long request = ++armed->allocations;
  if (armed->failAt == 0 || request < armed->failAt) return false;
  // With failAt 3, requests 1 and 2 pass and 3 is refused; 4 and later pass again unless exhausted
  // is set.
  return request == armed->failAt || armed->exhausted;
}

void* allocate(std::size_t size, std::size_t alignment) {
  // malloc may return null for size 0, which the callers would take for a failure.
  if (size == 0) size = 1;
  // Alignment 0, used by the plain forms, also lands here. Larger alignments go to posix_memalign,
  // whose memory free can release as well.
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  void* memory = nullptr;
  return posix_memalign(&memory, alignment, size) == 0 ? memory : nullptr;
}

void* allocateOrThrow(std::size_t size, std::size_t alignment) {
  if (refuseThisRequest()) {
    // Counts only deliberate refusals; a bad_alloc from a truly full heap below leaves it
    // unchanged. A refusal also skips the new handler.
    ++armed->thrown;
    throw std::bad_alloc();
  }
  // A new handler may release memory, so the request is tried again after each call. The loop ends
  // with memory, with no handler installed, or by the handler throwing or ending the process.
  for (;;) {
    if (void* memory = allocate(size, alignment)) return memory;
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void* allocateOrNull(std::size_t size, std::size_t alignment) noexcept {
  if (refuseThisRequest()) {
    // Kept apart from thrown, so a run in which nothing threw can be told from one that had to
    // report an error.
    ++armed->refused;
    return nullptr;
  }
  return allocate(size, alignment);
}

// Zero selects the malloc path in allocate.
std::size_t unaligned() {
  return 0;
}
std::size_t aligned(std::align_val_t alignment) {
  return static_cast<std::size_t>(alignment);
}

}  // namespace

void arm(Counters* counters) {
  // Marks the environment as read, so a later request cannot replace these counters. They must
  // outlive the arming, as only the pointer is kept.
  environmentRead = true;
  armed = counters;
}

void noteMainBegins() {
  // If nothing has been requested yet, the environment is still unread and must be read here, or
  // there would be no counters to write to.
  if (!environmentRead) armFromEnvironment();
  if (armed != nullptr) armed->beforeMain = armed->allocations;
}

}  // namespace failingnew

using failingnew::aligned;
using failingnew::allocateOrNull;
using failingnew::allocateOrThrow;
using failingnew::unaligned;

// No form of new calls another, so each request is counted exactly once.
void* operator new(std::size_t size) {
  return allocateOrThrow(size, unaligned());
}
void* operator new[](std::size_t size) {
  return allocateOrThrow(size, unaligned());
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocateOrThrow(size, aligned(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return allocateOrThrow(size, aligned(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return allocateOrNull(size, unaligned());
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocateOrNull(size, unaligned());
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocateOrNull(size, aligned(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocateOrNull(size, aligned(alignment));
}

// Every form of delete ends in free, whichever way the memory was obtained; sizes and alignments
// are ignored, and null is harmless.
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
// The forms with nothrow run when a constructor throws after a non-throwing new.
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
