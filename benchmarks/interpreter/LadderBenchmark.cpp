// The benchmark ladder of the three programs' work: one search, stepahead, stepundo and
// lanechart over traces of 10^3 to 10^6 events, per event in time, peak heap and allocations,
// and against the floor, a plain loop over the same trace. Beside it the shapes whose cost
// grows faster than their size. Sizes too slow or too big to run today are left out unless
// --ladder_full is given; --ladder_heap_mb bounds the heap of any one run.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "CountingStream.h"
#include "LadderModels.h"
#include "ProgramWork.h"
#include "benchmarks/support/HeapCounter.h"
#include "interpreter/CommandLineUtil.h"

namespace {

using ladder::Trace;
using Work = std::function<void(const ozm::ModelDeclaration&, const Trace&, std::ostream&)>;

/// The unit of a ladder whose size is the number of events in the trace.
const std::string kEvents = "events";

struct Program {
  const char* name;
  Work work;
  /// The search reads an interface's events without the interface's name; the programs strip
  /// the name themselves.
  bool wantsInterpreterNaming = false;
  bool writesDiagram = false;
};

/// One model and the family of traces it is run against; n is the size of the ladder step.
struct Case {
  std::string name;
  /// What n counts: kEvents for a trace of n events, else what grows in the model.
  std::string unit;
  std::function<const ozm::ModelDeclaration&(std::size_t n)> model;
  /// The trace as the programs read it (an interface's events named with its name in front).
  std::function<Trace(std::size_t n)> trace;
  std::vector<std::size_t> sizes;
};

Trace interpreterNaming(const ozm::ModelDeclaration& model, const Trace& trace) {
  if (model.asInterfaceDeclaration() == nullptr) return trace;
  return stripOffCspChannelName(trace, model.getName());
}

/// CPU time of this thread: the machine is shared, so wall time says more about the others.
double cpuNanos() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

/// The floor: nanoseconds per entry of a loop that compares every entry with a known name; the
/// least of several rounds, each long enough for the clock's resolution.
double floorNanosPerEvent(const Trace& trace) {
  if (trace.empty()) return 0;
  const std::string known = trace.front();
  const std::size_t passes = std::max<std::size_t>(1, 1000000 / trace.size());
  double best = std::numeric_limits<double>::max();
  for (int round = 0; round < 10; ++round) {
    const double start = cpuNanos();
    std::size_t hits = 0;
    for (std::size_t pass = 0; pass < passes; ++pass) {
      for (const std::string& entry : trace) hits += entry == known ? 1 : 0;
      benchmark::DoNotOptimize(hits);
    }
    best = std::min(best, (cpuNanos() - start) / static_cast<double>(passes * trace.size()));
  }
  return best;
}

struct Measured {
  double nanosPerIteration = 0;
  heap::Figures heap{};
  std::size_t written = 0;
};

/// One untimed run first, for the heap figures and the bytes written, and so that the timed
/// runs find the heap already grown; then every iteration is timed in CPU time.
Measured runIterations(benchmark::State& state, const Work& work,
                       const ozm::ModelDeclaration& model, const Trace& trace) {
  Measured measured;
  {
    CountingStream out;
    const heap::Mark mark;
    work(model, trace, out);
    measured.heap = mark.figures();
    measured.written = out.bytes();
  }
  const double start = cpuNanos();
  for (auto _ : state) {
    CountingStream out;
    work(model, trace, out);
  }
  measured.nanosPerIteration = (cpuNanos() - start) / static_cast<double>(state.iterations());
  return measured;
}

void report(benchmark::State& state, const Measured& measured, std::size_t n, bool nIsEvents,
            double floorNanos, bool writesDiagram) {
  const double perN = static_cast<double>(n);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
  state.counters["ns/n"] = measured.nanosPerIteration / perN;
  state.counters["B/n"] = static_cast<double>(measured.heap.peakBytes) / perN;
  state.counters["allocs/n"] = static_cast<double>(measured.heap.allocations) / perN;
  if (nIsEvents && floorNanos > 0)
    state.counters["floor_x"] = measured.nanosPerIteration / perN / floorNanos;
  if (!writesDiagram || measured.written == 0) return;
  const double written = static_cast<double>(measured.written);
  state.counters["json_B/n"] = written / perN;
  state.counters["json_MB/s"] = written / measured.nanosPerIteration * 1e3;
  state.counters["peak/json"] = static_cast<double>(measured.heap.peakBytes) / written;
}

void runLadderStep(benchmark::State& state, const Program& program, const Case& c, std::size_t n) {
  try {
    const ozm::ModelDeclaration& model = c.model(n);
    const Trace programTrace = c.trace(n);
    const Trace trace =
        program.wantsInterpreterNaming ? interpreterNaming(model, programTrace) : programTrace;
    const double floorNanos = floorNanosPerEvent(trace);
    const Measured measured = runIterations(state, program.work, model, trace);
    report(state, measured, n, c.unit == kEvents, floorNanos, program.writesDiagram);
  } catch (const std::bad_alloc&) {
    state.SkipWithError("heap limit reached (--ladder_heap_mb)");
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

// ---- The ladder ----

const std::vector<std::size_t> kDecades{1000, 10000, 100000, 1000000};
const Trace kSwitchCycle{"Switch.switch_on", "Switch.return", "Switch.switch_off", "Switch.return"};
const Trace kWallCycle{"s.switch_on",  "l.light", "l.return", "s.return",
                       "s.switch_off", "l.dark",  "l.return", "s.return"};

std::function<const ozm::ModelDeclaration&(std::size_t)> example(const std::string& name) {
  return [name](std::size_t) -> const ozm::ModelDeclaration& { return ladder::exampleModel(name); };
}

std::function<const ozm::ModelDeclaration&(std::size_t)> text(
    std::function<std::string(std::size_t)> of) {
  return [of](std::size_t n) -> const ozm::ModelDeclaration& { return ladder::textModel(of(n)); };
}

std::function<const ozm::ModelDeclaration&(std::size_t)> fixedText(const std::string& modelText) {
  return text([modelText](std::size_t) { return modelText; });
}

std::function<Trace(std::size_t)> cycles(const Trace& cycle) {
  return [cycle](std::size_t n) { return ladder::repeated(cycle, n); };
}

/// The call a, then n times the out-event o.
Trace callThenSends(std::size_t n) {
  Trace trace{"I.a"};
  trace.insert(trace.end(), n, "I.o");
  return trace;
}

Trace oneCall(std::size_t) {
  return {"I.a", "I.return"};
}

struct Row {
  Program program;
  Case c;
  /// Sizes from this one on are too slow or too big today; run only with --ladder_full.
  std::size_t slowFrom;
};

std::vector<Row> ladderRows() {
  const Program search{"Search", work::search, true, false};
  const Program stepahead{"Stepahead", work::stepahead};
  const Program stepundo{"Stepundo", work::stepundo};
  const Program lanechart{"Lanechart", work::lanechart, false, true};
  const Case switchCase{"Switch", kEvents, example("Switch"), cycles(kSwitchCycle), kDecades};
  const Case wallCase{"Wall", kEvents, example("Wall"), cycles(kWallCycle), kDecades};
  std::vector<Row> rows;
  for (const Program& program : {search, stepahead, stepundo}) {
    rows.push_back({program, switchCase, 1000000});
    rows.push_back({program, wallCase, 1000000});
  }
  rows.push_back({lanechart, switchCase, 100000});
  rows.push_back({lanechart, wallCase, 100000});
  const Case nondeterministic{"NonDeterministic",
                              kEvents,
                              fixedText(ladder::nondeterministicText()),
                              cycles({"I.a", "I.return"}),
                              {4, 8, 12, 16, 20, 24, 28}};
  const Case nondeterministicRuns{"NonDeterministic", kEvents,
                                  fixedText(ladder::nondeterministicText()),
                                  cycles({"I.a", "I.return"}), kDecades};
  const Case twoHandlers{"TwoHandlers", kEvents, fixedText(ladder::twoHandlersComponentText()),
                         cycles({"p.a", "p.return"}), kDecades};
  const Case tailRecursive{"TailRecursive",
                           kEvents,
                           fixedText(ladder::tailRecursiveText()),
                           callThenSends,
                           {100, 200, 400, 800, 1600, 3200}};
  const Case nestedBraces{"NestedBraces",
                          "depth",
                          text(ladder::nestedBracesText),
                          oneCall,
                          {250, 500, 1000, 2000, 10000}};
  const Case nestedIfs{
      "NestedIfs", "depth", text(ladder::nestedIfsText), oneCall, {2000, 20000, 200000}};
  const Case longList{
      "LongList", "statements", text(ladder::longListText), oneCall, {250, 500, 1000, 2000, 10000}};
  const Case declaredAtEveryLevel{"DeclaredAtEveryLevel",
                                  "depth",
                                  text(ladder::declaredAtEveryLevelText),
                                  oneCall,
                                  {2000, 20000}};
  const Case enumReply{"EnumReply",
                       "values",
                       text(ladder::enumReplyText),
                       [](std::size_t) {
                         return Trace{"I.get", "I.E_v0", "I.get"};
                       },
                       {1000, 10000}};
  const Case declarationBlock{"DeclarationBlock",
                              "declarations",
                              text(ladder::declarationBlockText),
                              [](std::size_t) {
                                return ladder::repeated({"I.a", "I.return"}, 10);
                              },
                              {1000, 10000}};
  const Case queuedNotifications{"QueuedNotifications",
                                 "notifications",
                                 fixedText(ladder::queuedNotificationsText()),
                                 [](std::size_t n) { return Trace(n, "r.n"); },
                                 {1000, 10000, 100000}};
  rows.push_back({search, nondeterministic, 28});
  // The set questions of the stepping programs merge equal states, unlike one search.
  rows.push_back({stepahead, nondeterministic, 28});
  // Equal states merged: the cost follows the distinct states, not the paths.
  rows.push_back({stepahead, twoHandlers, 100000});
  rows.push_back({stepundo, twoHandlers, 100000});
  // The diagram's first run is counted among the runs of merged states, not enumerated.
  rows.push_back({lanechart, twoHandlers, 100000});
  rows.push_back({lanechart, nondeterministicRuns, 100000});
  rows.push_back({search, tailRecursive, 3200});
  rows.push_back({search, nestedBraces, 10000});
  rows.push_back({search, longList, 10000});
  rows.push_back({stepahead, nestedIfs, 200000});
  rows.push_back({lanechart, nestedIfs, 200000});
  rows.push_back({stepahead, declaredAtEveryLevel, 20000});
  rows.push_back({stepahead, enumReply, 100000});
  rows.push_back({stepundo, enumReply, 100000});
  rows.push_back({lanechart, enumReply, 100000});
  rows.push_back({stepahead, declarationBlock, 10000});
  rows.push_back({stepahead, queuedNotifications, 10000});
  return rows;
}

void registerLadder(bool full) {
  for (const Row& row : ladderRows()) {
    for (std::size_t n : row.c.sizes) {
      if (n >= row.slowFrom && !full) continue;
      const std::string name = std::string(row.program.name) + "/" + row.c.name + "/" + row.c.unit +
                               ":" + std::to_string(n);
      benchmark::RegisterBenchmark(name.c_str(), [row, n](benchmark::State& state) {
        runLadderStep(state, row.program, row.c, n);
      })->Unit(benchmark::kMillisecond);
    }
  }
}

/// Takes the ladder's own flags out of argv; the rest is for the benchmark library.
bool takeFlag(int& argc, char** argv, const std::string& prefix, std::string& value) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.rfind(prefix, 0) != 0) continue;
    value = argument.substr(prefix.size());
    std::copy(argv + i + 1, argv + argc, argv + i);
    --argc;
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string value;
  const bool full = takeFlag(argc, argv, "--ladder_full", value);
  std::size_t heapMegabytes = 4096;
  if (takeFlag(argc, argv, "--ladder_heap_mb=", value)) heapMegabytes = std::stoul(value);
  heap::setLimit(heapMegabytes << 20);
  // Freed memory stays with the process: touching fresh pages costs tens of microseconds a
  // page on a virtual machine, which would swamp the interpreter's own cost in the timed runs.
  mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  registerLadder(full);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
