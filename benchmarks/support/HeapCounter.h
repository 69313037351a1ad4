// Heap figures of a benchmark process: bytes in use, their peak, the number of allocations and
// the bytes asked for, kept by the replaced global operator new and delete of HeapCounter.cpp.
// A binary that links ozm_heap_counter counts every allocation of its own.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

namespace heap {

std::size_t bytesInUse();
std::size_t allocations();
/// Bytes asked for by every allocation since the process started.
std::size_t bytesRequested();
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

namespace bench {

/// Sums the allocations of the regions it is started and stopped around, and reports them
/// per unit as the counters "allocs_per_<unit>" and "bytes_per_<unit>".
class AllocationTally {
 public:
  void start();
  void stop();
  /// `units` is the work of all iterations together.
  void report(benchmark::State& state, const char* unit, double units) const;

 private:
  uint64_t m_StartAllocations = 0;
  uint64_t m_StartBytes = 0;
  uint64_t m_Allocations = 0;
  uint64_t m_Bytes = 0;
};

}  // namespace bench
