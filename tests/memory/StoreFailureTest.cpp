// The object store's edits with each of their allocations failing in turn: a failed edit throws
// std::bad_alloc and leaves the indexes in step with the objects, so that nothing is freed twice
// or lost. Registration, update and transfer change nothing when they fail; destruction needs no
// memory at all.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include "FailingNew.h"
#include "tests/objectmodel/Fixture.h"
#include "tests/objectmodel/Snapshot.h"

namespace {

using fx::Box;
using fx::Crate;
using fx::Leaf;
using fx::Shelf;

/// A crate (its box with a lid, its handle), a shelf holding a leaf, a leaf that the box links to
/// and a spare box; `other` holds a shelf with a box to move.
struct Scene {
  Scene() {
    crate = model.createRecursive(Crate::ClassName).getOid();
    box = model.find(crate).getComposition(Crate::InnerComposition).at(0);
    shelf = model.createRecursive(Shelf::ClassName).getOid();
    held = model.createRecursive(Leaf::ClassName).getOid();
    linked = model.createRecursive(Leaf::ClassName).getOid();
    Shelf holding = fx::copyOf<Shelf>(model.find(shelf));
    holding.getCompositionRef(Shelf::TopComposition).push_back(held);
    model.update(holding);
    Box linking = fx::copyOf<Box>(model.find(box));
    linking.getAssociationRef(Box::LinkAssociation).push_back(linked);
    model.update(linking);
    spare = model.createRecursive(Box::ClassName).getOid();
    movable = other.createRecursive(Shelf::ClassName).getOid();
    const OID inner = other.createRecursive(Box::ClassName).getOid();
    Shelf moving = fx::copyOf<Shelf>(other.find(movable));
    moving.getCompositionRef(Shelf::BottomComposition).push_back(inner);
    other.update(moving);
  }

  fx::Factory factory;
  om::ObjectModel model{factory};
  om::ObjectModel other{factory};
  OID crate, box, shelf, held, linked, spare, movable;
};

/// Every object reachable from the roots names its parent, and is a user of what it names.
void expectInStep(const om::ObjectModel& model) {
  for (OID root : model.getRootOids()) {
    EXPECT_EQ(model.getParentOid(root), NULL_OID);
    for (const om::Object* object : model.getTreeVec(root)) {
      for (OID child : object->getAllChildren()) {
        EXPECT_EQ(model.getParentOid(child), object->getOid());
      }
      for (OID target : object->getAllAssociations()) {
        EXPECT_EQ(model.getUserOids(target).count(object->getOid()), 1u);
      }
    }
  }
}

struct Attempt {
  bool failed;
  long allocations;
};

template <class Edit>
Attempt attempt(Scene& scene, long failAt, Edit edit) {
  failingnew::Counters counters;
  counters.failAt = failAt;
  failingnew::arm(&counters);
  bool failed = false;
  try {
    edit(scene);
  } catch (const std::bad_alloc&) {
    failed = true;
  }
  failingnew::arm(nullptr);
  return Attempt{failed, counters.allocations};
}

/// Runs `edit` on a fresh scene once for each of its allocations, that allocation failing; each
/// failed run must leave both models as they were. Returns how many allocations the edit makes.
template <class Edit>
long expectAllOrNothing(Edit edit) {
  for (long k = 1;; ++k) {
    Scene scene;
    const fx::Snapshot model(scene.model);
    const fx::Snapshot other(scene.other);
    const Attempt run = attempt(scene, k, edit);
    if (!run.failed) return run.allocations;
    EXPECT_TRUE(fx::Snapshot(scene.model) == model) << "allocation " << k;
    EXPECT_TRUE(fx::Snapshot(scene.other) == other) << "allocation " << k;
    expectInStep(scene.model);
  }
}

TEST(StoreUnderFailure, RegistrationIsAllOrNothing) {
  EXPECT_GT(expectAllOrNothing([](Scene& s) { s.model.createRecursive(Leaf::ClassName); }), 0);
}

// A failure inside a tree's creation keeps what was made so far, as roots or attached children,
// and the indexes in step with them.
TEST(StoreUnderFailure, CreationOfATreeKeepsTheIndexesInStep) {
  for (long k = 1;; ++k) {
    Scene scene;
    const Attempt run =
        attempt(scene, k, [](Scene& s) { s.model.createRecursive(Crate::ClassName); });
    expectInStep(scene.model);
    if (!run.failed) break;
  }
}

TEST(StoreUnderFailure, UpdateIsAllOrNothing) {
  EXPECT_GT(expectAllOrNothing([](Scene& s) {
              // Gives up the held leaf, which is destroyed, and takes over the crate's box.
              Shelf copy = fx::copyOf<Shelf>(s.model.find(s.shelf));
              copy.getCompositionRef(Shelf::TopComposition).clear();
              copy.getCompositionRef(Shelf::BottomComposition).push_back(s.box);
              s.model.update(copy);
            }),
            0);
  EXPECT_GT(expectAllOrNothing([](Scene& s) {
              Leaf copy = fx::copyOf<Leaf>(s.model.find(s.held));
              copy.setName("renamed");
              s.model.update(copy);
            }),
            0);
}

// A box built aside takes the root leaf as its lid, the shelf's leaf as an item (which moves) and
// links the linked leaf.
TEST(StoreUnderFailure, InsertionIsAllOrNothing) {
  EXPECT_GT(expectAllOrNothing([](Scene& s) {
              auto box = std::make_unique<Box>();
              box->setOwner(&s.model);
              box->getCompositionRef(Box::LidComposition).push_back(s.linked);
              box->getCompositionRef(Box::ItemsComposition).push_back(s.held);
              box->getAssociationRef(Box::OthersAssociation).push_back(s.linked);
              s.model.insert(std::move(box));
            }),
            0);
}

// A box built aside takes the place of the crate's box, and its lid from it; the crate's old box
// goes with its own lid. The new box also links the leaf that the old one links, so that the
// edit needs memory for that leaf's users: one user alone is kept without any.
TEST(StoreUnderFailure, InsertionInPlaceIsAllOrNothing) {
  EXPECT_GT(expectAllOrNothing([](Scene& s) {
              auto box = std::make_unique<Box>();
              box->setOwner(&s.model);
              box->getCompositionRef(Box::LidComposition).push_back(s.linked);
              box->getAssociationRef(Box::OthersAssociation).push_back(s.held);
              box->getAssociationRef(Box::LinkAssociation).push_back(s.linked);
              s.model.insertInPlaceOf(s.box, std::move(box));
            }),
            0);
}

// One association set in place names a target that has a user already, one that has none and an
// identity that the model does not hold; each gains the spare box as its user, or none does.
TEST(StoreUnderFailure, SettingAnAssociationIsAllOrNothing) {
  constexpr OID kElsewhere = 900'000'000;
  const auto edit = [](Scene& s) {
    om::AssociationValue value;
    for (OID target : {s.linked, s.held, kElsewhere}) value.push_back(target);
    s.model.setAssociation(s.spare, Box::OthersAssociation, value);
  };
  EXPECT_GT(expectAllOrNothing(edit), 0);
  // The snapshots see what the roots reach: the identity elsewhere must not be listed either.
  for (long k = 1;; ++k) {
    Scene scene;
    const Attempt run = attempt(scene, k, edit);
    if (!run.failed) break;
    EXPECT_THROW(scene.model.getUserOids(kElsewhere), om::OMException) << "allocation " << k;
  }
}

TEST(StoreUnderFailure, DestructionNeedsNoMemory) {
  EXPECT_EQ(expectAllOrNothing([](Scene& s) { s.model.destroyRecursive(s.crate); }), 0);
  EXPECT_EQ(expectAllOrNothing([](Scene& s) { s.model.destroyRecursive(s.linked); }), 0);
}

TEST(StoreUnderFailure, TransferIsAllOrNothing) {
  EXPECT_GT(expectAllOrNothing([](Scene& s) { s.model.takeFrom(s.other, s.movable); }), 0);
}

// The objects stay the caller's when the addition fails: none has an owner, none is held.
TEST(StoreUnderFailure, AdditionLeavesTheObjectsWithTheCaller) {
  for (long k = 1;; ++k) {
    Scene scene;
    auto box = std::make_unique<Box>();
    auto lid = std::make_unique<Leaf>();
    box->getCompositionRef(Box::LidComposition).push_back(lid->getOid());
    box->getAssociationRef(Box::LinkAssociation).push_back(scene.linked);
    const fx::Snapshot before(scene.model);
    const Attempt run = attempt(scene, k, [&](Scene& s) {
      s.model.addObjects({box.get(), lid.get()});
    });
    if (!run.failed) {
      box.release();
      lid.release();
      expectInStep(scene.model);
      break;
    }
    EXPECT_TRUE(fx::Snapshot(scene.model) == before) << "allocation " << k;
    EXPECT_EQ(box->tryGetOwner(), nullptr);
    EXPECT_EQ(lid->tryGetOwner(), nullptr);
  }
}

}  // namespace
