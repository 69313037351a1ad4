// Cost of the generated metamodel members: creation by class name (first and last name of
// the factory's table), properties by name and by typed accessor, the edit by copy, and reading
// a child list through the list getter, the navigation and a projection, at growing lengths.
#include <benchmark/benchmark.h>

#include <string>

#include "benchmarks/support/HeapCounter.h"
#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Factory.g.h"

namespace {

// The time per iteration covers creation and deletion, while the tally sees only what is
// allocated, since deletes are not counted. The factory is built before the tally starts and stays
// out of both figures.
void createByName(benchmark::State& state, const std::string& className) {
  ozm::Factory factory;
  bench::AllocationTally allocations;
  allocations.start();
  for (auto _ : state) {
    om::Object* object = factory.create(className);
    benchmark::DoNotOptimize(object);
    // The loop owns the object that create returns; deleting it here keeps the heap from growing
    // with the iteration count.
    delete object;
  }
  allocations.stop();
  allocations.report(state, "object", static_cast<double>(state.iterations()));
}

void BM_CreateFirstClass(benchmark::State& state) {
  createByName(state, "ozm::File");
}
void BM_CreateLastClass(benchmark::State& state) {
  createByName(state, "ozm::InterfaceInstance");
}
BENCHMARK(BM_CreateFirstClass);
BENCHMARK(BM_CreateLastClass);

void BM_CreateRecursiveActionStatement(benchmark::State& state) {
  ozm::Factory factory;
  om::ObjectModel model(factory);
  for (auto _ : state) {
    const om::Object& statement = model.createRecursive(ozm::ActionStatement::ClassName);
    // Destroying the statement in the same iteration keeps the model from growing, so the time
    // covers the pair. The reference must not be used after this call.
    model.destroyRecursive(statement.getOid());
  }
}
BENCHMARK(BM_CreateRecursiveActionStatement);

void BM_SetPropertyByName(benchmark::State& state) {
  ozm::NameExpression expression;
  // Built once outside the loop, so that the timing holds the access by name and not the
  // construction of the value.
  const om::PropertyValueBase value(ozm::PropertyValue(true));
  for (auto _ : state) expression.setProperty("Parentheses", value);
}
BENCHMARK(BM_SetPropertyByName);

void BM_TypedGetAndSet(benchmark::State& state) {
  ozm::Location location;
  for (auto _ : state) {
    // Each write depends on the value read before it, which keeps the iterations from collapsing
    // into one store.
    location.setLine(location.getLine() + 1);
    benchmark::DoNotOptimize(location.getLine());
  }
}
BENCHMARK(BM_TypedGetAndSet);

// The edit of the load's passes: copy a stored object, change a property, hand the copy back.
void BM_EditByCopy(benchmark::State& state) {
  ozm::Factory factory;
  om::ObjectModel model(factory);
  // Taken once and read again after each update, so the loop relies on update leaving the stored
  // object at the same address.
  const auto& stored =
      om::AsType<ozm::NameExpression>(model.createRecursive(ozm::NameExpression::ClassName));
  bench::AllocationTally allocations;
  allocations.start();
  for (auto _ : state) {
    ozm::NameExpression copy(stored);
    // Counting up from the stored line makes the copy differ from the stored object, so that
    // update has a change to commit each time.
    copy.setLine(stored.getLine() + 1);
    model.update(copy);
  }
  allocations.stop();
  allocations.report(state, "edit", static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EditByCopy);

// A compound statement with state.range(0) guarded statements.
struct StatementList {
  // Declared before the model, which is constructed with it and, by reverse order of destruction,
  // is destroyed first.
  ozm::Factory factory;
  om::ObjectModel model{factory};
  // Not owned: it points at the object inside the model and is usable only as long as this struct
  // lives.
  const ozm::CompoundStatement* compound = nullptr;

  // Creates the statements without an owner and hands them over in one update, so the setup
  // commits the list once and not once per statement.
  explicit StatementList(int64_t length) {
    compound = &om::AsType<ozm::CompoundStatement>(
        model.createRecursive(ozm::CompoundStatement::ClassName));
    OidVec ids;
    for (int64_t i = 0; i < length; ++i) {
      ids.push_back(model.createRecursive(ozm::GuardedStatement::ClassName).getOid());
    }
    // The edit goes through a copy because the stored object is only reachable as const; compound
    // is then expected to show the new list.
    ozm::CompoundStatement copy(*compound);
    copy.setStatements(ids);
    model.update(copy);
  }
};

void BM_ListGetter(benchmark::State& state) {
  StatementList list(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(list.compound->getStatements());
  state.SetComplexityN(state.range(0));
}
// Runs the lengths 10, 100, 1000 and 10000. Complexity() fits a growth curve to the times, using
// the length given to SetComplexityN as N.
BENCHMARK(BM_ListGetter)->RangeMultiplier(10)->Range(10, 10000)->Complexity();

void BM_NavigationByClass(benchmark::State& state) {
  StatementList list(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(list.compound->getObjGuardedStatement());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NavigationByClass)->RangeMultiplier(10)->Range(10, 10000)->Complexity();

void BM_NarrowAndProject(benchmark::State& state) {
  StatementList list(state.range(0));
  // Fetched once before the loop, so the cost of the list getter stays out of the figures for
  // narrowing and projecting.
  const ozm::ConstBehaviourStatementVec statements = list.compound->getStatements();
  for (auto _ : state) {
    benchmark::DoNotOptimize(statements.asGuardedStatement().getStatement());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NarrowAndProject)->RangeMultiplier(10)->Range(10, 10000)->Complexity();

// Works on a free-standing object without a model, so the ids are bare numbers and no store update
// is part of the time.
void BM_AppendToList(benchmark::State& state) {
  ozm::CompoundStatement compound;
  OidVec ids;
  for (int64_t i = 1; i <= state.range(0); ++i) ids.push_back(i);
  compound.setStatements(ids);
  for (auto _ : state) {
    compound.addToStatements(OID{state.range(0) + 1});
    // Restores the length for the next iteration: with range 10 the list holds 1 to 10, gains 11
    // and loses it again. The measured time therefore includes the removal.
    compound.removeFromStatements(state.range(0) + 1);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AppendToList)->RangeMultiplier(10)->Range(10, 10000)->Complexity();

}  // namespace
