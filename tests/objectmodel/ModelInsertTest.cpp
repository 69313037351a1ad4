// Storing an object built aside with its members set: it ends as creating it and committing a
// copy with those members would, and a refused one leaves the model unchanged.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/objectmodel/Fixture.h"
#include "tests/objectmodel/OmExpect.h"
#include "tests/objectmodel/Snapshot.h"

namespace {

using fx::Box;
using fx::Leaf;
using fx::Shelf;

// Boxes are built outside the model, filled with children and links by identity, and then handed
// over through insert() or insertInPlaceOf(). Accepted boxes are checked through parents, users
// and roots. Refusals are table rows: a row spoils a box that is otherwise fit, gives the expected
// message, and a snapshot taken after the spoiling must equal one taken after the throw.
// GoogleTest makes a new fixture, and so a new model, for every test and every row.
class ModelInsert : public testing::Test {
 protected:
  // Declared before the model, which is constructed with it: members are initialized in this order
  // and destroyed in reverse, so the factory outlives the model.
  fx::Factory factory;
  om::ObjectModel model{factory};

  // Required children are made along with the object, so a Box created here already has its lid;
  // builtBox() has to supply one by hand.
  OID create(const std::string& className) { return model.createRecursive(className).getOid(); }

  /// A box of this model, not stored, whose lid is a new leaf of the model.
  std::unique_ptr<Box> builtBox() {
    auto box = std::make_unique<Box>();
    // insert() refuses a box whose owner is not this model, as the ForeignOwner case shows with a
    // null owner.
    box->setOwner(&model);
    // The lid is stored first and stays a root until the box is inserted, because insert() looks
    // children up in the model by identity.
    box->getCompositionRef(Box::LidComposition).push_back(create(Leaf::ClassName));
    return box;
  }
};

TEST_F(ModelInsert, StoresTheObjectWithItsChildrenAndUsers) {
  auto box = builtBox();
  // Read now, since the box pointer is empty once it has been moved into insert().
  const OID lid = box->getComposition(Box::LidComposition).get();
  const OID item = create(Leaf::ClassName);
  const OID target = create(Leaf::ClassName);
  box->getCompositionRef(Box::ItemsComposition).push_back(item);
  box->getAssociationRef(Box::LinkAssociation).push_back(target);
  // Kept only to compare addresses: the model must hold this very object, not a copy of it.
  const Box* built = box.get();

  const om::Object& stored = model.insert(std::move(box));
  EXPECT_EQ(&stored, built);
  EXPECT_EQ(&model.find(stored.getOid()), built);
  EXPECT_EQ(model.getParentOid(lid), stored.getOid());
  EXPECT_EQ(model.getParentOid(item), stored.getOid());
  EXPECT_EQ(model.getUserOids(target), (OidSet{stored.getOid()}));
  // The lid and item were roots before the insert and now have a parent. The target stays a root,
  // because an association gives no parent.
  EXPECT_EQ(model.getRootOids(), (OidSet{stored.getOid(), target}));
  EXPECT_EQ(model.getTreeOids(stored.getOid()), (OidSet{stored.getOid(), lid, item}));
}

// As when a committed copy takes over a child, the child leaves the list that held it.
TEST_F(ModelInsert, AChildHeldElsewhereMoves) {
  const OID shelf = create(Shelf::ClassName);
  const OID leaf = create(Leaf::ClassName);
  // Gives the leaf a parent first, so that the insert has to take it out of a list and not merely
  // pick up a root.
  model.appendChildren(shelf, Shelf::TopComposition, {leaf});
  auto box = builtBox();
  box->getCompositionRef(Box::ItemsComposition).push_back(leaf);

  const OID stored = model.insert(std::move(box)).getOid();
  EXPECT_EQ(model.getParentOid(leaf), stored);
  EXPECT_TRUE(model.find(shelf).getComposition(Shelf::TopComposition).empty());
}

// One way to make insert() refuse. The message is a function of the box because spoiling may
// change the identity it quotes.
struct InsertRefusal {
  const char* name;
  std::function<void(om::ObjectModel&, Box&)> spoil;
  std::function<std::string(const Box&)> message;
};

// GoogleTest finds this by argument-dependent lookup and shows the case name in place of the bytes
// of the struct.
void PrintTo(const InsertRefusal& r, std::ostream* out) {
  *out << r.name;
}

class InsertRefused : public ModelInsert, public testing::WithParamInterface<InsertRefusal> {};

TEST_P(InsertRefused, LeavesTheModelUnchanged) {
  const OID target = create(Leaf::ClassName);
  auto box = builtBox();
  box->getAssociationRef(Box::LinkAssociation).push_back(target);
  GetParam().spoil(model, *box);
  // Built after the spoiling, which may change the identity, and before the move, which empties
  // the pointer.
  const std::string message = GetParam().message(*box);
  // Taken after the spoiling, since a case may itself add objects to the model; only what insert()
  // does may count as a change.
  const fx::Snapshot before(model);
  EXPECT_OM_THROW(model.insert(std::move(box)), message);
  EXPECT_TRUE(fx::Snapshot(model) == before);
}

// The last argument turns case names into test names, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, InsertRefused,
    testing::Values(
        InsertRefusal{"ForeignOwner", [](om::ObjectModel&, Box& box) { box.setOwner(nullptr); },
                      [](const Box&) {
                        return std::string("You are not allowed to change the owner of objects");
                      }},
        InsertRefusal{"IdentityTheModelHolds",
                      [](om::ObjectModel& m, Box& box) {
                        // The holder is a Leaf and the newcomer a Box, so the clash rests on
                        // identity alone, whatever the class.
                        box.setOid(m.createRecursive(Leaf::ClassName).getOid());
                      },
                      [](const Box& box) {
                        return "insert(): the model already holds an object with identity " +
                               Oid2String(box.getOid());
                      }},
        InsertRefusal{
            "RequiredChildMissing",
            [](om::ObjectModel&, Box& box) { box.getCompositionRef(Box::LidComposition).clear(); },
            [](const Box&) { return std::string("Too few elements in composition"); }},
        InsertRefusal{
            "ChildTheModelDoesNotHold",
            [](om::ObjectModel&, Box& box) {
              box.getCompositionRef(Box::ItemsComposition).push_back(31313131);
            },
            [](const Box&) { return std::string("findRef: Object with id 31313131 not found"); }},
        InsertRefusal{"ItselfAsChild",
                      [](om::ObjectModel&, Box& box) {
                        // The box is not yet stored when its children are looked up, so its own
                        // identity is reported as not found rather than as a cycle.
                        box.getCompositionRef(Box::ItemsComposition).push_back(box.getOid());
                      },
                      [](const Box& box) {
                        return "findRef: Object with id " + Oid2String(box.getOid()) + " not found";
                      }}),
    [](const testing::TestParamInfo<InsertRefusal>& info) { return std::string(info.param.name); });

// In the place of another object: the parent's list keeps its order, and the replaced object goes
// with what it still holds, while what the new object took from it stays.
TEST_F(ModelInsert, InPlaceOfAnotherTakesItsPlace) {
  const OID shelf = create(Shelf::ClassName);
  const OID before = create(Leaf::ClassName);
  const OID old = create(Box::ClassName);
  const OID after = create(Leaf::ClassName);
  // The old box stands in the middle, so a replacement that was appended at the end would show:
  // {before, old, after} must become {before, stored, after}.
  model.appendChildren(shelf, Shelf::TopComposition, {before, old, after});
  // Noted while the old box still exists, to check later that its lid went with it.
  const OID oldLid = model.find(old).getComposition(Box::LidComposition).get();
  const OID moved = create(Leaf::ClassName);
  const OID dropped = create(Leaf::ClassName);
  model.appendChildren(old, Box::ItemsComposition, {moved, dropped});
  const OID target = create(Leaf::ClassName);
  om::AssociationValue link;
  link.push_back(target);
  model.setAssociation(old, Box::LinkAssociation, link);
  auto box = builtBox();
  // Named by the new box, this child survives the removal of the old one; its sibling, left behind
  // there, does not.
  box->getCompositionRef(Box::ItemsComposition).push_back(moved);

  const OID stored = model.insertInPlaceOf(old, std::move(box)).getOid();
  EXPECT_EQ(model.find(shelf).getComposition(Shelf::TopComposition).asOidVec(),
            (OidVec{before, stored, after}));
  EXPECT_EQ(model.getParentOid(stored), shelf);
  EXPECT_EQ(model.getParentOid(moved), stored);
  for (OID gone : {old, oldLid, dropped}) EXPECT_EQ(model.tryFind(gone), nullptr);
  // The old box was the only user of the target, so its entry among the users must go with it.
  EXPECT_TRUE(model.getUserOids(target).empty());
  EXPECT_EQ(model.getRootOids(), (OidSet{shelf, target}));
}

// Like InsertRefusal, but spoiling also picks the object to replace, and the message may look up
// parents in the model.
struct InPlaceRefusal {
  const char* name;
  /// The object to replace, after spoiling the built box or the model.
  std::function<OID(om::ObjectModel&, Box&)> spoil;
  std::function<std::string(const om::ObjectModel&, OID old, const om::Object& built)> message;
};

void PrintTo(const InPlaceRefusal& r, std::ostream* out) {
  *out << r.name;
}

class InPlaceRefused : public ModelInsert, public testing::WithParamInterface<InPlaceRefusal> {};

TEST_P(InPlaceRefused, LeavesTheModelUnchanged) {
  auto box = builtBox();
  // Must run first: it creates the object to replace, which the message then names.
  const OID old = GetParam().spoil(model, *box);
  const std::string message = GetParam().message(model, old, *box);
  const fx::Snapshot before(model);
  EXPECT_OM_THROW(model.insertInPlaceOf(old, std::move(box)), message);
  EXPECT_TRUE(fx::Snapshot(model) == before);
}

/// A crate's box, which only a box can replace.
OID crateBox(om::ObjectModel& m) {
  // The crate comes with its inner box, so the returned box has a parent and passes the check that
  // refuses roots.
  const OID crate = m.createRecursive(fx::Crate::ClassName).getOid();
  return m.find(crate).getComposition(fx::Crate::InnerComposition).get();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InPlaceRefused,
    testing::Values(
        InPlaceRefusal{"InsertsOwnCheck",
                       [](om::ObjectModel& m, Box& box) {
                         // The object to replace is a fit one, so the refusal can come only from
                         // the owner check shared with insert().
                         box.setOwner(nullptr);
                         return crateBox(m);
                       },
                       [](const om::ObjectModel&, OID, const om::Object&) {
                         return std::string("You are not allowed to change the owner of objects");
                       }},
        InPlaceRefusal{
            "OldIsARoot",
            [](om::ObjectModel& m, Box&) { return m.createRecursive(Leaf::ClassName).getOid(); },
            [](const om::ObjectModel&, OID old, const om::Object&) {
              return "insertInPlaceOf(): object " + Oid2String(old) + " has no parent";
            }},
        InPlaceRefusal{"OldAsItsChild",
                       [](om::ObjectModel& m, Box& box) {
                         const OID old =
                             m.find(crateBox(m)).getComposition(Box::LidComposition).get();
                         // The lid would have to go as the replaced object and stay as a child of
                         // its replacement, which cannot both hold.
                         box.getCompositionRef(Box::ItemsComposition).push_back(old);
                         return old;
                       },
                       [](const om::ObjectModel&, OID old, const om::Object&) {
                         return "insertInPlaceOf(): object " + Oid2String(old) +
                                " cannot be a child of the object that replaces it";
                       }},
        InPlaceRefusal{"ClassThePlaceRefuses",
                       [](om::ObjectModel& m, Box&) {
                         const OID crate = m.createRecursive(fx::Crate::ClassName).getOid();
                         // The handle has a parent, so it passes the root check; what fails is
                         // putting a Box in its place.
                         return m.find(crate).getComposition(fx::Crate::HandleComposition).get();
                       },
                       [](const om::ObjectModel&, OID, const om::Object& built) {
                         return "insertInPlaceOf(): a " + built.getClassName() +
                                " cannot stand in composition " + fx::Crate::HandleComposition +
                                " of " + fx::Crate::ClassName;
                       }},
        InPlaceRefusal{"AncestorAsChild",
                       [](om::ObjectModel& m, Box& box) {
                         const OID shelf = m.createRecursive(Shelf::ClassName).getOid();
                         const OID crate = m.createRecursive(fx::Crate::ClassName).getOid();
                         m.appendChildren(shelf, Shelf::TopComposition, {crate});
                         const OID inner =
                             m.find(crate).getComposition(fx::Crate::InnerComposition).get();
                         // The chain is shelf, crate, inner box. With the new box in the place of
                         // the inner one and the shelf as its child, the shelf would lie beneath
                         // itself.
                         box.getCompositionRef(Box::ItemsComposition).push_back(shelf);
                         return inner;
                       },
                       [](const om::ObjectModel& m, OID old, const om::Object&) {
                         const OID crate = m.getParentOid(old);
                         // The parent named is the crate, where the new box would stand, and not
                         // the box: with old as the inner box, its parent is the crate and the
                         // crate's parent is the shelf.
                         return "Cannot make object " + Oid2String(m.getParentOid(crate)) +
                                " a child of object " + Oid2String(crate) +
                                ": it would become its own ancestor";
                       }}),
    [](const testing::TestParamInfo<InPlaceRefusal>& info) {
      return std::string(info.param.name);
    });

}  // namespace
