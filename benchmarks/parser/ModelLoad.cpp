// Loading benchmark models the way the programs load a file, and measuring those loads.
#include "ModelLoad.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <sstream>

#include "benchmarks/support/HeapCounter.h"
#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Factory.g.h"
#include "parser/Parser.h"

namespace bench {

namespace {

bool loadFailed = false;

/// The first few lines of the error list: a broken shape tends to fail at every unit.
std::string headOf(const std::string& errors) {
  std::size_t shown = 0;
  for (int line = 0; line < 5; ++line) {
    const std::size_t end = errors.find('\n', shown);
    if (end == std::string::npos) return errors;
    shown = end + 1;
  }
  return shown < errors.size() ? errors.substr(0, shown) + "...\n" : errors;
}

void failLoudly(benchmark::State& state, const std::string& errors) {
  loadFailed = true;
  std::cerr << "a benchmark model does not load (the benchmark reports ERROR):\n" << headOf(errors);
  state.SkipWithError("the benchmark model does not load (errors on standard error)");
}

}  // namespace

std::string loadModel(om::ObjectModel& model, const std::string& text) {
  // The same start as a loaded file: a fresh root, committed once.
  ozm::Root root(om::AsType<ozm::Root>(model.createRecursive(ozm::Root::ClassName)));
  model.update(root);
  language::Parser parser(model);
  std::istringstream in(text);
  const bool loaded = parser.parseStream(in, "bench.ozm", {}, false, true, true);
  std::ostringstream errors;
  parser.printErrors(errors);
  if (!loaded && errors.str().empty()) return "the load failed without an error\n";
  return errors.str();
}

bool anyLoadFailed() {
  return loadFailed;
}

void measureLoads(benchmark::State& state, const std::string& text, double units) {
  const auto lines = static_cast<double>(std::count(text.begin(), text.end(), '\n'));
  ozm::Factory factory;
  AllocationTally allocations;
  std::chrono::steady_clock::duration tearDown{};
  for (auto _ : state) {
    auto model = std::make_unique<om::ObjectModel>(factory);
    allocations.start();
    const std::string errors = loadModel(*model, text);
    allocations.stop();
    if (!errors.empty()) {
      failLoudly(state, errors);
      break;
    }
    state.PauseTiming();
    const auto began = std::chrono::steady_clock::now();
    model.reset();
    tearDown += std::chrono::steady_clock::now() - began;
    state.ResumeTiming();
  }
  const double iterations = static_cast<double>(state.iterations());
  if (iterations == 0) return;
  allocations.report(state, "line", iterations * lines);
  state.counters["lines"] = lines;
  // Both in seconds, printed with an SI prefix (for example "4.2u").
  state.counters["time_per_unit"] = benchmark::Counter(
      iterations * units, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["teardown_per_unit"] =
      std::chrono::duration<double>(tearDown).count() / (iterations * units);
}

}  // namespace bench
