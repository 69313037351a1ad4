// Cost per operation of the object store for models of 10^3 to 10^5 objects: building with
// createRecursive and update, lookups, moving children, editing associations, renaming and
// destroying subtrees. Every composition stays small, so a cost that grows with the model
// size points at a whole-model scan.
#include <benchmark/benchmark.h>

#include "Spread.h"
#include "tests/objectmodel/Fixture.h"

namespace {

constexpr int kLeavesPerBucket = 9;
constexpr int kBucketFanOut = 10;

// Buckets (shelves) form a tree of fan-out 10 through "Top"; each holds 9 leaves in "Bottom".
struct BucketModel {
  fx::Factory factory;
  om::ObjectModel model{factory};
  OidVec buckets;
  OidVec leaves;

  explicit BucketModel(int64_t objects) {
    const int64_t bucketCount = objects / (kLeavesPerBucket + 1);
    for (int64_t i = 0; i < bucketCount; ++i) {
      const OID bucket = model.createRecursive(fx::Shelf::ClassName).getOid();
      if (i > 0) attach(buckets[static_cast<size_t>((i - 1) / kBucketFanOut)], "Top", bucket);
      buckets.push_back(bucket);
      for (int j = 0; j < kLeavesPerBucket; ++j) {
        const OID leaf = model.createRecursive(fx::Leaf::ClassName).getOid();
        attach(bucket, "Bottom", leaf);
        leaves.push_back(leaf);
      }
    }
  }

  void attach(OID parent, const std::string& composition, OID child) {
    fx::Shelf copy = fx::copyOf<fx::Shelf>(model.find(parent));
    copy.getCompositionRef(composition).push_back(child);
    model.update(copy);
  }
};

using bench::Spread;

void BM_Build(benchmark::State& state) {
  for (auto _ : state) {
    BucketModel built(state.range(0));
    benchmark::DoNotOptimize(built.leaves.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Find(benchmark::State& state) {
  BucketModel m(state.range(0));
  Spread spread;
  for (auto _ : state) {
    benchmark::DoNotOptimize(&m.model.find(m.leaves[spread.next(m.leaves.size())]));
  }
  state.SetItemsProcessed(state.iterations());
}

// Control: reading a random object through a plain pointer, without the store. Growth here
// is the memory hierarchy (the model outgrows the caches), not the store's algorithms.
void BM_TouchObjectBaseline(benchmark::State& state) {
  BucketModel m(state.range(0));
  std::vector<const fx::Leaf*> leaves;
  for (OID leaf : m.leaves) leaves.push_back(&om::AsType<fx::Leaf>(m.model.find(leaf)));
  Spread spread;
  for (auto _ : state) {
    benchmark::DoNotOptimize(leaves[spread.next(leaves.size())]->getName().size());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_MoveChild(benchmark::State& state) {
  BucketModel m(state.range(0));
  Spread spread;
  for (auto _ : state) {
    const OID leaf = m.leaves[spread.next(m.leaves.size())];
    const OID from = m.model.getParentOid(leaf);
    const OID to = m.buckets[spread.next(m.buckets.size())];
    if (to == from) continue;
    m.attach(to, "Bottom", leaf);
    m.attach(from, "Bottom", leaf);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

void BM_EditAssociation(benchmark::State& state) {
  BucketModel m(state.range(0));
  const OID box = m.model.createRecursive(fx::Box::ClassName).getOid();
  Spread spread;
  for (auto _ : state) {
    fx::Box copy = fx::copyOf<fx::Box>(m.model.find(box));
    copy.getAssociationRef("Others").push_back(m.leaves[spread.next(m.leaves.size())]);
    m.model.update(copy);
    copy.getAssociationRef("Others").clear();
    m.model.update(copy);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

void BM_Rename(benchmark::State& state) {
  BucketModel m(state.range(0));
  Spread spread;
  for (auto _ : state) {
    fx::Leaf copy = fx::copyOf<fx::Leaf>(m.model.find(m.leaves[spread.next(m.leaves.size())]));
    copy.setName("renamed");
    m.model.update(copy);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_CreateAndDestroySubtree(benchmark::State& state) {
  BucketModel m(state.range(0));
  Spread spread;
  for (auto _ : state) {
    const OID crate = m.model.createRecursive(fx::Crate::ClassName).getOid();  // four objects
    const OID bucket = m.buckets[spread.next(m.buckets.size())];
    m.attach(bucket, "Top", crate);
    m.model.destroyRecursive(crate);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_DropChild(benchmark::State& state) {
  BucketModel m(state.range(0));
  Spread spread;
  for (auto _ : state) {
    const OID bucket = m.buckets[spread.next(m.buckets.size())];
    const OID crate = m.model.createRecursive(fx::Crate::ClassName).getOid();
    m.attach(bucket, "Top", crate);
    fx::Shelf copy = fx::copyOf<fx::Shelf>(m.model.find(bucket));
    copy.getCompositionRef("Top").erase(crate);
    m.model.update(copy);  // destroys the crate's subtree
  }
  state.SetItemsProcessed(state.iterations());
}

#define OM_SIZES Arg(1000)->Arg(10000)->Arg(100000)

// The largest size shows that the cost per object levels off once the caches are outgrown.
BENCHMARK(BM_Build)->OM_SIZES->Arg(400000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Find)->OM_SIZES;
BENCHMARK(BM_TouchObjectBaseline)->OM_SIZES;
BENCHMARK(BM_MoveChild)->OM_SIZES;
BENCHMARK(BM_EditAssociation)->OM_SIZES;
BENCHMARK(BM_Rename)->OM_SIZES;
BENCHMARK(BM_CreateAndDestroySubtree)->OM_SIZES;
BENCHMARK(BM_DropChild)->OM_SIZES;

}  // namespace
