// Cost of the tail-recursion rule over a recursive function whose call sits at the bottom of a
// deep nest of if statements: it must grow with the size of the body, not with its square.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/BuiltinContent.h"
#include "ozm/Factory.g.h"
#include "parser/Parser.h"
#include "parser/WellformednessChecker.h"

namespace {

std::string nestedRecursion(int depth) {
  std::string body;
  for (int i = 0; i < depth; ++i) body += "if (true) { ";
  body += "r(); ";
  for (int i = 0; i < depth; ++i) body += "} ";
  return "interface I { in void e(); behaviour {\n void r() { " + body + "}\n on e: { }\n} }\n";
}

const ozm::Behaviour& onlyBehaviour(const om::ObjectModel& model) {
  for (const om::Object* object : model.getTreeVec(ozm::GetRoot(model))) {
    if (const auto* behaviour = dynamic_cast<const ozm::Behaviour*>(object)) return *behaviour;
  }
  throw std::runtime_error("no behaviour");
}

void TailRecursionOfNestedIfs(benchmark::State& state) {
  ozm::Factory factory;
  om::ObjectModel model(factory);
  model.createRecursive(ozm::Root::ClassName);
  language::Parser parser(model);
  std::istringstream in(nestedRecursion(static_cast<int>(state.range(0))));
  if (!parser.parseStream(in, "bench.ozm", {}, true, true, true)) {
    state.SkipWithError("the benchmark model does not load");
    return;
  }
  const ozm::Behaviour& behaviour = onlyBehaviour(model);
  language::WellformednessChecker checker(model, parser.getFiles());
  for (auto _ : state) benchmark::DoNotOptimize(checker.checkRecursion(behaviour));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(TailRecursionOfNestedIfs)->RangeMultiplier(2)->Range(250, 2000)->Complexity();

}  // namespace
