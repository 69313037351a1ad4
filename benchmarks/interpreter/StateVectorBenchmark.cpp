// Costs that every interpreter step pays: copying a state vector, recording a step with its
// snapshot, and evaluating a guard; plus evaluation of one deeply nested expression.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "interpreter/ProgramStep.h"
#include "interpreter/StateVector.h"
#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/BuiltinContent.h"
#include "ozm/Factory.g.h"
#include "parser/Parser.h"

namespace {

/// An interface with `variables` state variables, a guard over the first two, and one variable
/// whose initial value is a left-nested sum of `terms` terms.
std::string modelText(int variables, int terms) {
  // Every value must fit the range 0 to 9 of R. The guard names v0 and v1, so callers must ask for
  // at least two variables; both start at 1, so it holds in the initial state.
  std::string text = "interface I { in void a(); behaviour { subint R { 0 .. 9 };\n";
  for (int i = 0; i < variables; ++i) text += "R v" + std::to_string(i) + " = 1;\n";
  text += "R deep = 1";
  // Adding and subtracting 2 in turn keeps the sum at 1 or 3 however many terms there are: three
  // terms give 1 + 2 - 2 + 2 = 3.
  for (int i = 0; i < terms; ++i) text += i % 2 == 0 ? " + 2" : " - 2";
  text += ";\n[v0 < 3 && v1 == 1] on a: {} } }\n";
  return text;
}

// Parses a generated model and keeps all that the benchmarks refer to; a Loaded must outlive the
// state vectors and the references taken from it.
struct Loaded {
  explicit Loaded(int variables, int terms = 0) {
    model.createRecursive(ozm::Root::ClassName);
    language::Parser parser(model);
    std::istringstream in(modelText(variables, terms));
    if (!parser.parseStream(in, "bench.ozm", {}, true, true, true)) {
      throw std::runtime_error("benchmark model does not parse");
    }
    // The tree is searched by type and name, and the instance stays null if no interface is called
    // I.
    for (const om::Object* object : model.getTreeVec(ozm::GetRoot(model))) {
      if (const auto* i = dynamic_cast<const ozm::InterfaceDeclaration*>(object)) {
        if (i->getName() == "I") instance = std::make_shared<const ModelInstance>(*i);
      }
    }
  }
  const ozm::CompoundStatement& top() const {
    return instance->getModel().getBehaviour().getStatement();
  }
  // Hands out the unevaluated expression, so that a benchmark can time its evaluation by itself.
  const ozm::Expression& variableInit(const std::string& name) const {
    for (const auto* decl : instance->getModel().getBehaviour().getVariables()) {
      if (decl->getName() == name) return decl->getInitialValue();
    }
    throw std::runtime_error("no variable " + name);
  }

  // Members are built in this order and destroyed in reverse: the model is constructed with the
  // factory, and the instance refers to a declaration inside the model.
  ozm::Factory factory;
  om::ObjectModel model{factory};
  std::shared_ptr<const ModelInstance> instance;
};

// Parsing and the first vector stay outside the timed loop. The sizes are 4, 16, 64, 256 and 1024
// variables, and the complexity fit is against that number.
void BM_CopyStateVector(benchmark::State& state) {
  Loaded loaded(static_cast<int>(state.range(0)));
  StateVector vector(loaded.instance);
  for (auto _ : state) {
    StateVector copy(vector);
    benchmark::DoNotOptimize(copy);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CopyStateVector)->RangeMultiplier(4)->Range(4, 1024)->Complexity();

void BM_RecordStatementStep(benchmark::State& state) {
  Loaded loaded(static_cast<int>(state.range(0)));
  StateVector vector(loaded.instance);
  const ProgramTrace start;
  for (auto _ : state) {
    // Starting from the empty trace each time keeps the list at one step; pushing onto one shared
    // list would make it longer with every iteration.
    ProgramTrace list = start;
    list.push(ProgramStep::Statement(loaded.top(), vector, ozm::PortEvent()));
    benchmark::DoNotOptimize(list);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RecordStatementStep)->RangeMultiplier(4)->Range(4, 1024)->Complexity();

void BM_PassableGuards(benchmark::State& state) {
  Loaded loaded(16);
  StateVector vector(loaded.instance);
  // Fetched once, so that the loop times the guard's evaluation and not the collecting of
  // statements.
  const ozm::ConstBehaviourStatementVec statements = loaded.top().getStatements();
  for (auto _ : state) benchmark::DoNotOptimize(vector.passableGuardedStatements(statements));
}
BENCHMARK(BM_PassableGuards);

void BM_EvaluateDeepSum(benchmark::State& state) {
  // Two variables are the fewest the guard allows, so only the depth of the sum grows, from 64 to
  // 32768 terms in factors of 8.
  Loaded loaded(2, static_cast<int>(state.range(0)));
  StateVector vector(loaded.instance);
  const ozm::Expression& deep = loaded.variableInit("deep");
  for (auto _ : state) benchmark::DoNotOptimize(vector.EvaluateExpression(deep));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EvaluateDeepSum)->RangeMultiplier(8)->Range(64, 32768)->Complexity();

}  // namespace
