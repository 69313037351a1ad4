// Heap figures of the benchmark process: bytes in use, their peak and the number of
// allocations, kept by the replaced global operator new and delete of HeapCounter.cpp.
#pragma once

#include <cstddef>

namespace heap {

std::size_t bytesInUse();
std::size_t allocations();
/// Allocations beyond this many bytes in use throw std::bad_alloc, so that a runaway size
/// ends its benchmark instead of the shared machine's memory.
void setLimit(std::size_t bytes);

/// What one stretch of work took from the heap beyond what was in use when it began.
struct Figures {
  std::size_t peakBytes;
  std::size_t allocations;
};

/// Starts a stretch: the peak is measured from the bytes in use now.
class Mark {
 public:
  Mark();
  Figures figures() const;

 private:
  std::size_t m_base;
  std::size_t m_allocations;
};

}  // namespace heap
