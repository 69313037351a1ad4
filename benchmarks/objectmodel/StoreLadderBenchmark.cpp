// Cost and allocations per operation of the object store over metamodel objects, for stores of
// 10^3 to 10^5 objects: createRecursive, find, the copy-then-update round trip (also at the
// bottom of a deep nest) and destroyRecursive (also of a user of a target that all share). Every
// composition stays small, so a cost per operation that grows with the store points at a
// whole-store term, and the allocations show what each operation costs the heap.
#include <benchmark/benchmark.h>

#include <vector>

#include "Spread.h"
#include "benchmarks/support/HeapCounter.h"
#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Factory.g.h"

namespace {

constexpr int kLeavesPerBucket = 9;
constexpr int kBucketFanOut = 10;
constexpr int kBatch = 100;  // operations per measured batch, when the batch must be undone

// Compound statements (buckets) form a tree of fan-out 10; each holds 9 assignment statements
// (leaves), which createRecursive gives a variable reference each.
struct StatementStore {
  ozm::Factory factory;
  om::ObjectModel model{factory};
  std::vector<OID> buckets;
  std::vector<OID> leaves;

  explicit StatementStore(int64_t objects) {
    const int64_t objectsPerBucket = 1 + 2 * kLeavesPerBucket;
    for (int64_t i = 0; i < objects / objectsPerBucket; ++i) {
      const OID bucket = model.createRecursive(ozm::CompoundStatement::ClassName).getOid();
      if (i > 0) attach(buckets[static_cast<size_t>((i - 1) / kBucketFanOut)], bucket);
      buckets.push_back(bucket);
      for (int j = 0; j < kLeavesPerBucket; ++j) leaves.push_back(attachNewLeaf(bucket));
    }
  }

  OID createLeaf() { return model.createRecursive(ozm::AssignmentStatement::ClassName).getOid(); }

  OID attachNewLeaf(OID bucket) {
    const OID leaf = createLeaf();
    attach(bucket, leaf);
    return leaf;
  }

  void attach(OID bucket, OID child) {
    ozm::CompoundStatement copy(om::AsType<ozm::CompoundStatement>(model.find(bucket)));
    copy.addToStatements(child);
    model.update(copy);
  }
};

using bench::Spread;

void reportPerOperation(benchmark::State& state, const bench::AllocationTally& allocations,
                        int operationsPerIteration) {
  const double operations = static_cast<double>(state.iterations()) * operationsPerIteration;
  state.counters["time_per_op"] =
      benchmark::Counter(operations, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  allocations.report(state, "op", operations);
}

/// Measures `operate` over batches of kBatch operations. Outside the measured time, `prepare`
/// makes the object of each operation and `undo` takes back what the operation left, so that
/// the store keeps its size.
template <class Prepare, class Operate, class Undo>
void measureBatches(benchmark::State& state, Prepare prepare, Operate operate, Undo undo) {
  bench::AllocationTally allocations;
  std::vector<OID> batch(kBatch);
  for (auto _ : state) {
    state.PauseTiming();
    for (OID& object : batch) object = prepare();
    state.ResumeTiming();
    allocations.start();
    for (OID& object : batch) object = operate(object);
    allocations.stop();
    state.PauseTiming();
    for (OID object : batch) undo(object);
    state.ResumeTiming();
  }
  reportPerOperation(state, allocations, kBatch);
}

// A new ownerless assignment statement with its required child.
void BM_StoreCreateRecursive(benchmark::State& state) {
  StatementStore store(state.range(0));
  measureBatches(
      state, [] { return NULL_OID; }, [&store](OID) { return store.createLeaf(); },
      [&store](OID leaf) { store.model.destroyRecursive(leaf); });
}

void BM_StoreFind(benchmark::State& state) {
  StatementStore store(state.range(0));
  bench::AllocationTally allocations;
  Spread spread;
  allocations.start();
  for (auto _ : state) {
    benchmark::DoNotOptimize(&store.model.find(store.leaves[spread.next(store.leaves.size())]));
  }
  allocations.stop();
  reportPerOperation(state, allocations, 1);
}

// The round trip of every builder and pass: copy a stored object, change a property, commit.
void BM_StoreUpdatePropertyOfCopy(benchmark::State& state) {
  StatementStore store(state.range(0));
  bench::AllocationTally allocations;
  Spread spread;
  int line = 0;
  allocations.start();
  for (auto _ : state) {
    const OID leaf = store.leaves[spread.next(store.leaves.size())];
    ozm::AssignmentStatement copy(om::AsType<ozm::AssignmentStatement>(store.model.find(leaf)));
    copy.setLine(++line);
    store.model.update(copy);
  }
  allocations.stop();
  reportPerOperation(state, allocations, 1);
}

// The round trip that adds a child: copy a bucket, append an ownerless statement, commit.
void BM_StoreUpdateAddChildToCopy(benchmark::State& state) {
  StatementStore store(state.range(0));
  Spread spread;
  measureBatches(
      state, [&store] { return store.createLeaf(); },
      [&store, &spread](OID leaf) {
        store.attach(store.buckets[spread.next(store.buckets.size())], leaf);
        return leaf;
      },
      [&store](OID leaf) { store.model.destroyRecursive(leaf); });
}

// The same round trip at the bottom of compound statements nested as deep as the store is
// large, as a pass's rewrite deep in nested statements does: its cost must not grow with depth.
void BM_StoreUpdateAddChildAtDepth(benchmark::State& state) {
  StatementStore store(0);
  OID deepest = NULL_OID;
  for (int64_t level = 0; level < state.range(0); ++level) {
    const OID bucket = store.model.createRecursive(ozm::CompoundStatement::ClassName).getOid();
    if (deepest != NULL_OID) store.attach(deepest, bucket);
    deepest = bucket;
  }
  measureBatches(
      state, [&store] { return store.createLeaf(); },
      [&store, deepest](OID leaf) {
        store.attach(deepest, leaf);
        return leaf;
      },
      [&store](OID leaf) { store.model.destroyRecursive(leaf); });
}

// Destroying a child of a bucket, with its own child, through the parent's composition.
void BM_StoreDestroyRecursive(benchmark::State& state) {
  StatementStore store(state.range(0));
  Spread spread;
  measureBatches(
      state,
      [&store, &spread] {
        return store.attachNewLeaf(store.buckets[spread.next(store.buckets.size())]);
      },
      [&store](OID leaf) {
        store.model.destroyRecursive(leaf);
        return NULL_OID;
      },
      [](OID) {});
}

// Destroying a statement that, like every located object of a parsed model, names the model's
// one file: the file's users are the whole store, and one of them leaves from anywhere in it.
void BM_StoreDestroyUserOfSharedTarget(benchmark::State& state) {
  StatementStore store(state.range(0));
  const OID file = store.model.createRecursive(ozm::File::ClassName).getOid();
  om::AssociationValue naming;
  naming.push_back(file);
  for (OID leaf : store.leaves) {
    store.model.setAssociation(leaf, ozm::Location::FileAssociation, naming);
  }
  std::vector<OID> users = store.leaves;
  Spread spread;
  auto newUser = [&] {
    const OID leaf = store.attachNewLeaf(store.buckets[spread.next(store.buckets.size())]);
    store.model.setAssociation(leaf, ozm::Location::FileAssociation, naming);
    return leaf;
  };
  measureBatches(
      state,
      [&] {
        // An old user leaves and a new one takes its place in the list, as the store stays full.
        const size_t at = spread.next(users.size());
        const OID leaving = users[at];
        users[at] = newUser();
        return leaving;
      },
      [&store](OID leaf) {
        store.model.destroyRecursive(leaf);
        return NULL_OID;
      },
      [](OID) {});
}

#define STORE_SIZES Arg(1000)->Arg(10000)->Arg(100000)

BENCHMARK(BM_StoreCreateRecursive)->STORE_SIZES;
BENCHMARK(BM_StoreFind)->STORE_SIZES;
BENCHMARK(BM_StoreUpdatePropertyOfCopy)->STORE_SIZES;
BENCHMARK(BM_StoreUpdateAddChildToCopy)->STORE_SIZES;
BENCHMARK(BM_StoreUpdateAddChildAtDepth)->STORE_SIZES;
BENCHMARK(BM_StoreDestroyRecursive)->STORE_SIZES;
BENCHMARK(BM_StoreDestroyUserOfSharedTarget)->STORE_SIZES;

}  // namespace
