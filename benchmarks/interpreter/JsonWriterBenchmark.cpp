// Building a large diagram-shaped JSON tree, and writing one to a stream: texts that need no
// escape (the common case, copied in runs) and texts full of quotes, controls and non-ASCII
// bytes.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <utility>

#include "interpreter/json.h"

namespace {

/// `elements` objects shaped like step elements, every text member set to `text`.
JsonValue diagram(int elements, const std::string& text) {
  JsonValue result(JVT_Array);
  for (int i = 0; i < elements; ++i) {
    JsonValue element;
    element["kind"] = "OnEventStatement";
    element["instance"] = text;
    element["event"] = text;
    JsonValue location;
    location["file"] = "models/some/where/model.ozm";
    location["line"] = i;
    location["column"] = 5;
    location["index"] = i;
    element["selection"].append(std::move(location));
    JsonValue variable;
    variable["variable"] = "state";
    variable["value"] = text;
    element["state"].append(std::move(variable));
    result.append(std::move(element));
  }
  return result;
}

void writeDiagram(benchmark::State& state, const std::string& text) {
  const JsonValue tree = diagram(static_cast<int>(state.range(0)), text);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::ostringstream out;
    out << tree;
    bytes = out.str().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// Appends that take their value over, and array growth that moves its elements, keep this linear
// in the tree's size; deep copies make it a multiple.
void BM_BuildDiagram(benchmark::State& state) {
  for (auto _ : state) {
    JsonValue tree = diagram(static_cast<int>(state.range(0)), "SwitchController.switch_on");
    benchmark::DoNotOptimize(tree);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildDiagram)->Arg(10000);

void BM_WritePlainDiagram(benchmark::State& state) {
  writeDiagram(state, "SwitchController.switch_on_with_a_longer_name");
}
BENCHMARK(BM_WritePlainDiagram)->Arg(10000);

void BM_WriteEscapedDiagram(benchmark::State& state) {
  writeDiagram(state,
               "say \"hi\"\t\\ caf\xC3\xA9 \x01 \xE2\x82"
               "A \xFF end");
}
BENCHMARK(BM_WriteEscapedDiagram)->Arg(10000);

}  // namespace
