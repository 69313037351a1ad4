// Throughput of the main scanner and of the parser engine over growing model texts: the cost per
// byte must stay flat as the text grows, and deep nesting must cost no more than wide text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "EngineDriver.h"
#include "ModelLoad.h"
#include "ShapeModels.h"
#include "benchmarks/support/HeapCounter.h"
#include "parser/ErrorList.h"
#include "parser/Scanner.h"

namespace {

/// A model text of `interfaces` interfaces, each with events, a type and a small behaviour.
std::string modelText(int interfaces) {
  std::string text = "namespace bench {\n";
  for (int i = 0; i < interfaces; ++i) {
    const std::string n = std::to_string(i);
    // Each pass adds ten lines, so 10 interfaces give 102 lines with the namespace's own two. The
    // index keeps the interface names distinct inside the one namespace, and both comment styles
    // are present so that the scanner has to skip them too.
    text += "interface I" + n + " {\n  enum E { a, b, c };\n  in bool e(in int x, out E y);\n" +
            "  out void o();\n  behaviour {\n    E s = E.a; // state\n" +
            "    [s == E.a && !(x < 3)] { on e(v <- w): { s = E.b; reply(true); } }\n" +
            "    [otherwise] on optional: o; /* done */\n  }\n}\n";
  }
  return text + "}\n";
}

/// The number of tokens in `text`.
long scanTokens(const std::string& text, language::ErrorList& errors) {
  std::istringstream in(text);
  language::Scanner scanner(&in, nullptr, &errors);
  language::location loc;
  language::BisonParser::semantic_type value;
  // lex() returns 0 at the end of the input, which ends the loop and is not counted as a token.
  long tokens = 0;
  while (scanner.lex(&value, &loc) != 0) ++tokens;
  return tokens;
}

// The text is built before the timed loop, so only scanning and the setup inside scanTokens are
// measured. One error list serves all iterations.
void BM_ScanModelText(benchmark::State& state) {
  const std::string text = modelText(static_cast<int>(state.range(0)));
  language::ErrorList errors;
  for (auto _ : state) benchmark::DoNotOptimize(scanTokens(text, errors));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_ScanModelText)->RangeMultiplier(10)->Range(10, 10000);

void BM_ParseModelText(benchmark::State& state) {
  const std::string text = modelText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Parsing consumes the stream, so each iteration needs a new stream and driver; their
    // construction is part of the measured time.
    std::istringstream in(text);
    enginetest::Driver driver(in, "bench.ozm");
    driver.m_Recording = false;
    benchmark::DoNotOptimize(driver.parse());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_ParseModelText)->RangeMultiplier(10)->Range(10, 10000);

void BM_ParseDeepNesting(benchmark::State& state) {
  const std::size_t depth = static_cast<std::size_t>(state.range(0));
  // One expression carries all the nesting, and each level adds two bytes: depth 1000 gives 2036
  // bytes, 36 of them fixed. Bytes per second can therefore be compared across depths.
  const std::string text = "interface I { behaviour { x = " + std::string(depth, '(') + "1" +
                           std::string(depth, ')') + "; } }";
  for (auto _ : state) {
    std::istringstream in(text);
    enginetest::Driver driver(in, "deep.ozm");
    driver.m_Recording = false;
    benchmark::DoNotOptimize(driver.parse());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_ParseDeepNesting)->RangeMultiplier(10)->Range(1000, 1000000);

const std::string& linesModel(int lines) {
  // Texts are kept for the life of the process, because the library may call a benchmark function
  // several times while it settles the iteration count. A std::map does not move its elements on
  // insertion, so references returned earlier stay valid when another size is added.
  static std::map<int, std::string> made;
  auto found = made.find(lines);
  if (found == made.end()) found = made.emplace(lines, bench::mixedLines(lines)).first;
  return found->second;
}

// Call this after the timed loop, when state.iterations() is final. Lines are counted in the text
// itself, since mixedLines works in blocks of 19 and overshoots: a request for 10000 yields 10013.
void reportLines(benchmark::State& state, const std::string& text) {
  const auto lines = std::count(text.begin(), text.end(), '\n');
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * lines);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
  // kIsRate divides the total by the elapsed time and kInvert takes the reciprocal, leaving
  // seconds per line. Ten iterations over 100000 lines in 0.1 s give 1e-7, which the console
  // prints as 100n.
  state.counters["ns_per_line"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * lines,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The floor: reading the same bytes and counting their newlines.
void BM_LinesNewlineCount(benchmark::State& state) {
  const std::string& text = linesModel(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // The stream copies the text in every iteration, as scanTokens does, so this floor includes
    // that cost.
    std::istringstream in(text);
    std::string line;
    long count = 0;
    while (std::getline(in, line)) ++count;
    benchmark::DoNotOptimize(count);
  }
  reportLines(state, text);
}
BENCHMARK(BM_LinesNewlineCount)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond);

// The floor the scanner is held to: counting the newlines of the bytes with memchr.
void BM_LinesMemchrCount(benchmark::State& state) {
  const std::string& text = linesModel(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    long count = 0;
    const char* end = text.data() + text.size();
    // The step moves past the newline just found, or memchr would find it again. For "a\nb\n" the
    // hits are at offsets 1 and 3; the search then resumes at offset 4 with length 0, gets null
    // and stops with a count of 2.
    for (const char* at = text.data();
         (at = static_cast<const char*>(std::memchr(at, '\n', end - at))) != nullptr; ++at) {
      ++count;
    }
    benchmark::DoNotOptimize(count);
  }
  reportLines(state, text);
}
BENCHMARK(BM_LinesMemchrCount)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond);

void BM_LinesScanOnly(benchmark::State& state) {
  const std::string& text = linesModel(static_cast<int>(state.range(0)));
  language::ErrorList errors;
  // The tally brackets the whole scanTokens call, so the stream's copy of the text counts towards
  // the allocations as well as the scanner's own.
  bench::AllocationTally allocations;
  for (auto _ : state) {
    allocations.start();
    benchmark::DoNotOptimize(scanTokens(text, errors));
    allocations.stop();
  }
  // The tally sums over all iterations, so the divisor must be the lines of all iterations too.
  allocations.report(state, "line",
                     static_cast<double>(state.iterations()) *
                         static_cast<double>(std::count(text.begin(), text.end(), '\n')));
  reportLines(state, text);
}
BENCHMARK(BM_LinesScanOnly)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond);

// Scanning, parsing, building the model objects and the semantic passes, with allocations.
void BM_LinesWholeParse(benchmark::State& state) {
  const std::string& text = linesModel(static_cast<int>(state.range(0)));
  const auto lines = std::count(text.begin(), text.end(), '\n');
  // Here the line count is that of a single text, not multiplied by the iterations as it is for
  // AllocationTally::report.
  bench::measureLoads(state, text, static_cast<double>(lines));
  reportLines(state, text);
}
BENCHMARK(BM_LinesWholeParse)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
