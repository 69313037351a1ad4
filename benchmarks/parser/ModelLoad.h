// Loading a model text as the programs load a model file (parse, resolution, type checking and
// well-formedness), and the benchmark loop that measures such loads.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace om {
class ObjectModel;
}

namespace bench {

/// Loads `text` into `model`, which holds nothing yet; answers the printed error list, which
/// is empty exactly when the model loaded.
std::string loadModel(om::ObjectModel& model, const std::string& text);

/// Set once a benchmark model failed to load, so that a driver can end with a failure.
bool anyLoadFailed();

/// Loads `text` into a fresh model per iteration and reports the time per unit, the
/// allocations and bytes per line of the load, and the time per unit of tearing the model
/// down again (outside the measured time). A text that does not load stops the benchmark
/// with its errors, also on standard error.
void measureLoads(benchmark::State& state, const std::string& text, double units);

}  // namespace bench
