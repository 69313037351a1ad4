// The load ladder: whole loads (parse and every semantic pass) of models of one shape at
// growing sizes. A cost per unit that grows with the size names a superlinear term.
// "--large" adds the sizes that take minutes today; "--print <shape> <units>" writes one model
// text to standard output instead, to load it with a program under a profiler.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "ModelLoad.h"
#include "ShapeModels.h"

namespace {

void registerShape(const bench::Shape& shape, int units) {
  const std::string name = std::string("Load/") + shape.name + "/" + std::to_string(units);
  benchmark::RegisterBenchmark(name.c_str(), [&shape, units](benchmark::State& state) {
    state.SetLabel(std::string("unit: ") + shape.unit);
    bench::measureLoads(state, shape.text(units), units);
  })->Unit(benchmark::kMillisecond);
}

/// Removes "--large" from the arguments; answers whether it was there.
bool takeLargeFlag(int& argc, char** argv) {
  bool large = false;
  int kept = 0;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--large") == 0) {
      large = true;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return large;
}

int printShape(const std::string& name, const std::string& units) {
  for (const bench::Shape& shape : bench::loadShapes()) {
    if (name == shape.name) {
      std::cout << shape.text(std::atoi(units.c_str()));
      return 0;
    }
  }
  std::cerr << "no shape '" << name << "'; the shapes are:";
  for (const bench::Shape& shape : bench::loadShapes()) std::cerr << ' ' << shape.name;
  std::cerr << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--print") == 0) return printShape(argv[2], argv[3]);
  const bool large = takeLargeFlag(argc, argv);
  for (const bench::Shape& shape : bench::loadShapes()) {
    for (int units : shape.sizes) registerShape(shape, units);
    if (large) {
      for (int units : shape.largeSizes) registerShape(shape, units);
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return bench::anyLoadFailed() ? 1 : 0;
}
