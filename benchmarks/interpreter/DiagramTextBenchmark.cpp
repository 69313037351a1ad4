// Forming one long diagram, from a micro trace already made, straight as text and as the tree
// that the writer's named operations build: the writer's own share of lanechart, in bytes per
// second of JSON.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "CountingStream.h"
#include "LadderModels.h"
#include "interpreter/CommandLineUtil.h"
#include "interpreter/ModelInstance.h"
#include "interpreter/Search.h"
#include "interpreter/SequenceDiagram.h"

namespace {

/// The switch interface's run over n events of its cycle, drawn as an interface diagram.
struct SwitchRun {
  explicit SwitchRun(std::size_t events)
      : states(MatchingStates(
            std::make_shared<const ModelInstance>(ladder::exampleModel("Switch")),
            stripOffCspChannelName(ladder::repeated({"Switch.switch_on", "Switch.return",
                                                     "Switch.switch_off", "Switch.return"},
                                                    events),
                                   "Switch"))),
        utrace(*states.front()) {}
  ModelStates states;
  MicroTrace utrace;
};

template <typename Write>
void formDiagram(benchmark::State& state, Write write) {
  const SwitchRun run(static_cast<std::size_t>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    CountingStream out;
    write(run.utrace, out);
    bytes = out.bytes();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_DiagramAsText(benchmark::State& state) {
  formDiagram(state, [](const MicroTrace& utrace, std::ostream& out) {
    printTrace(utrace, TtInterface, out);
  });
}
BENCHMARK(BM_DiagramAsText)->Arg(10000)->Arg(100000);

void BM_DiagramAsTree(benchmark::State& state) {
  formDiagram(state, [](const MicroTrace& utrace, std::ostream& out) {
    out << buildDiagram(utrace, TtInterface) << std::endl;
  });
}
BENCHMARK(BM_DiagramAsTree)->Arg(10000)->Arg(100000);

}  // namespace
