// Counts the heap allocations of a benchmark binary: linking AllocationCounter.cpp replaces the
// global operator new, so that a benchmark can report allocations and bytes per unit of work.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench {

/// Allocations and requested bytes since the process started (the benchmarks are single-threaded).
struct AllocationCount {
  uint64_t allocations = 0;
  uint64_t bytes = 0;
};

AllocationCount allocationsSoFar();

/// Sums the allocations of the regions it is started and stopped around, and reports them
/// per unit as the counters "allocs_per_<unit>" and "bytes_per_<unit>".
class AllocationTally {
 public:
  void start() { m_Started = allocationsSoFar(); }
  void stop() {
    const AllocationCount now = allocationsSoFar();
    m_Total.allocations += now.allocations - m_Started.allocations;
    m_Total.bytes += now.bytes - m_Started.bytes;
  }
  /// `units` is the work of all iterations together.
  void report(benchmark::State& state, const char* unit, double units) const;

 private:
  AllocationCount m_Started;
  AllocationCount m_Total;
};

}  // namespace bench
