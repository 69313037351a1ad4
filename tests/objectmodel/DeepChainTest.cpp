// A chain of 100,000 nested objects is created, walked, compared, moved and destroyed
// without exhausting the native stack.
#include <gtest/gtest.h>

#include "tests/objectmodel/Fixture.h"

namespace {

constexpr size_t kDepth = 100000;

struct LevelCounter : om::ObjectVisitor {
  size_t visits = 0;
  int deepest = 0;
  void visit(const om::Object&) override {
    ++visits;
    deepest = std::max(deepest, getLevel());
  }
};

class DeepChain : public testing::Test {
 protected:
  fx::Factory factory;
  om::ObjectModel model{factory};
  OidVec chain;  // outermost first

  // Built from the bottom up: each new shelf takes the previous top as its child.
  void SetUp() override {
    OID top = model.createRecursive(fx::Leaf::ClassName).getOid();
    chain.push_back(top);
    for (size_t i = 0; i < kDepth; ++i) {
      fx::Shelf shelf = fx::copyOf<fx::Shelf>(model.createRecursive(fx::Shelf::ClassName));
      shelf.getCompositionRef("Top").push_back(top);
      model.update(shelf);
      top = shelf.getOid();
      chain.push_back(top);
    }
    std::reverse(chain.begin(), chain.end());
  }
};

TEST_F(DeepChain, WalksInPreOrder) {
  const om::ConstObjectVec tree = model.getTreeVec(chain.front());
  ASSERT_EQ(tree.size(), kDepth + 1);
  for (size_t i = 0; i < tree.size(); i += 997) EXPECT_EQ(tree[i]->getOid(), chain[i]);
  EXPECT_EQ(tree.back()->getOid(), chain.back());
  EXPECT_EQ(model.getTreeOids(chain.front()).size(), kDepth + 1);

  LevelCounter counter;
  model.find(chain.front()).accept(counter);
  EXPECT_EQ(counter.visits, kDepth + 1);
  EXPECT_EQ(counter.deepest, static_cast<int>(kDepth));
  EXPECT_EQ(counter.getLevel(), 0);

  const om::Object& bottom = model.find(chain.back());
  EXPECT_TRUE(bottom.hasParentRecursively(model.find(chain.front())));
  EXPECT_EQ(bottom.getParentOfTypeOid(fx::Box::ClassName), NULL_OID);
  EXPECT_TRUE(model == model);
}

TEST_F(DeepChain, MovesAndComparesAcrossModels) {
  // A twin made of ownerless clones, added in one piece, compares equal.
  om::ObjectModel twin(factory);
  om::ObjectVec clones;
  for (const om::Object* object : model.getTreeVec(chain.front())) {
    clones.push_back(object->clone());
    clones.back()->setOwner(nullptr);
  }
  twin.addObjects(clones);
  EXPECT_TRUE(twin == model);
  twin.clear();

  om::ObjectModel target(factory);
  target.takeFrom(model, chain.front());
  EXPECT_TRUE(model.getRootOids().empty());
  EXPECT_EQ(target.getTreeVec(chain.front()).size(), kDepth + 1);
  EXPECT_EQ(target.getParentOid(chain.back()), chain[kDepth - 1]);
  EXPECT_FALSE(target == model);
  model.takeFrom(target, chain.front());
  EXPECT_TRUE(target.getRootOids().empty());
  EXPECT_EQ(model.getRootOids(), (OidSet{chain.front()}));
}

TEST_F(DeepChain, DestroysByDroppingAndByDestroy) {
  // Dropping the child of the outermost shelf destroys all but one object.
  fx::Shelf outer = fx::copyOf<fx::Shelf>(model.find(chain.front()));
  outer.getCompositionRef("Top").clear();
  model.update(outer);
  EXPECT_EQ(model.tryFind(chain[1]), nullptr);
  EXPECT_EQ(model.tryFind(chain.back()), nullptr);
  model.destroyRecursive(chain.front());
  EXPECT_TRUE(model.getRootOids().empty());
}

TEST_F(DeepChain, ModelDestructionReleasesEverything) {
  // The fixture's model is destroyed with the chain in place; the sanitizer build checks
  // that every object is freed and the stack holds.
  EXPECT_EQ(model.getTreeVec(chain[kDepth / 2]).size(), kDepth / 2 + 1);
}

}  // namespace
