// Replaces the global allocation functions of the test executable that links it: they count the
// allocations of the work in progress and make one of them fail, so that a test can reach every
// point where the work may run out of memory.
#pragma once

namespace failingnew {

/// What one armed piece of work did; kept where a forked parent can read it.
struct Counters {
  long allocations = 0;    // allocation requests counted while armed
  long failAt = 0;         // the first request to refuse, counting from 1; 0 refuses none
  bool exhausted = false;  // whether every request after that one is refused too
  long thrown = 0;         // std::bad_alloc thrown for refused requests
  long refused = 0;        // null returned instead, to the non-throwing forms
  long beforeMain = -1;    // requests counted before main began; -1 where arming came later
};

/// The environment variable that arms a process from its first allocation request: it names an
/// open file descriptor whose file holds the Counters.
constexpr const char* CountersDescriptorVariable = "OZM_FAILING_NEW_COUNTERS";

/// Counts every later allocation request into `counters` and refuses the ones it names: one
/// request, or, as when memory is exhausted, that one and all after it. Null stops counting.
void arm(Counters* counters);

/// Called first thing in main: notes how many requests the process made before it.
void noteMainBegins();

}  // namespace failingnew
