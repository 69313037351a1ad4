// Bulk addition of ownerless objects and transfer of subtrees between models.
#include <gtest/gtest.h>

#include "tests/objectmodel/Fixture.h"
#include "tests/objectmodel/OmExpect.h"
#include "tests/objectmodel/Snapshot.h"

namespace {

using fx::Box;
using fx::Leaf;
using fx::Shelf;

// Gives the tests the protected removal.
struct OpenModel : om::ObjectModel {
  using om::ObjectModel::ObjectModel;
  using om::ObjectModel::removeObjects;
};

// Ownerless objects that the test hands over or deletes.
class Loose {
 public:
  // The list keeps ownership. The returned reference stays valid while the list grows, because
  // each object has its own heap allocation and only the pointers move.
  template <class T>
  T& make() {
    m_Objects.push_back(std::make_unique<T>());
    return static_cast<T&>(*m_Objects.back());
  }
  // The pointers come in order of creation and do not own anything; the objects still belong to
  // this helper until handOver().
  om::ObjectVec all() const {
    om::ObjectVec vec;
    for (const auto& object : m_Objects) vec.push_back(object.get());
    return vec;
  }
  // Call this only after addObjects() has succeeded, since the model then owns the objects and
  // deleting them here too would free them twice. The entries stay behind as null pointers, so
  // all() is of no use afterwards.
  void handOver() {
    for (auto& object : m_Objects) object.release();
  }

 private:
  std::vector<std::unique_ptr<om::Object>> m_Objects;
};

// Both models share one factory. It is declared before them because they are built with it, and it
// is destroyed after them for the same reason.
class Transfer : public testing::Test {
 protected:
  fx::Factory factory;
  OpenModel model{factory};
  OpenModel other{factory};
  Loose loose;
};

TEST_F(Transfer, AddingNothingChangesNothing) {
  model.addObjects({});
  EXPECT_TRUE(model.getRootOids().empty());
}

// The item is both a child of the box and its associate, so one addition has to set up the parent
// and the user together.
TEST_F(Transfer, AddsTreesWithParentsOwnersAndUsers) {
  Box& box = loose.make<Box>();
  Leaf& lid = loose.make<Leaf>();
  Leaf& item = loose.make<Leaf>();
  box.getCompositionRef("Lid").push_back(lid.getOid());
  box.getCompositionRef("Items").push_back(item.getOid());
  box.getAssociationRef("Link").push_back(item.getOid());
  // The item comes before its parent in the vector: the order of the objects must not matter.
  model.addObjects({&item, &box, &lid});
  loose.handOver();
  EXPECT_EQ(model.getRootOids(), (OidSet{box.getOid()}));
  EXPECT_EQ(model.getParentOid(lid.getOid()), box.getOid());
  EXPECT_EQ(model.getParentOid(item.getOid()), box.getOid());
  EXPECT_EQ(lid.tryGetOwner(), &model);
  EXPECT_EQ(model.getUserOids(item.getOid()), (OidSet{box.getOid()}));
  // The model holds the very object that was handed over, not a copy of it.
  EXPECT_EQ(&model.find(box.getOid()), &box);
}

// The build step fills the helper and returns the vector to add. The expected text is computed
// from that vector, because identities may be known only once the objects exist.
struct AdditionCase {
  const char* name;
  std::function<om::ObjectVec(Loose&, om::ObjectModel& model)> build;
  std::function<std::string(const om::ObjectVec&)> message;
};

// GoogleTest finds this function by its name and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const AdditionCase& c, std::ostream* out) {
  *out << c.name;
}

class AdditionRefusal : public Transfer, public testing::WithParamInterface<AdditionCase> {};

// The model already holds a tree, so the snapshots can reveal damage to existing objects as well
// as additions left behind. The refused objects remain with the helper, which deletes them.
TEST_P(AdditionRefusal, ChangesNothing) {
  model.createRecursive(Box::ClassName);
  const fx::Snapshot before(model);
  const om::ObjectVec vec = GetParam().build(loose, model);
  EXPECT_OM_THROW(model.addObjects(vec), GetParam().message(vec));
  EXPECT_TRUE(fx::Snapshot(model) == before);
  // The vector itself may hold a null pointer, as in the NullElement case.
  for (om::Object* object : vec) {
    if (object != nullptr) {
      // The check is not for a null owner, because the StillOwned case comes with another model as
      // owner and must keep it out of this one.
      EXPECT_NE(object->tryGetOwner(), &model);
    }
  }
}

const char* const kCycle = "Child has multiple parents or there is a cyclic parent-child relation";

// The returned function keeps only the pointer, so the text must outlive it; string literals do.
std::function<std::string(const om::ObjectVec&)> fixed(const char* text) {
  return [text](const om::ObjectVec&) { return std::string(text); };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdditionRefusal,
    testing::Values(
        AdditionCase{"NullIdentity",
                     [](Loose& l, om::ObjectModel&) {
                       l.make<Leaf>().setOid(NULL_OID);
                       return l.all();
                     },
                     fixed("Added object cannot have NULL OID")},
        AdditionCase{
            "IdentityInTheModel",
            [](Loose& l, om::ObjectModel& m) {
              // The leaf borrows the identity of the root that the test created in the model
              // beforehand.
              l.make<Leaf>().setOid(*m.getRootOids().begin());
              return l.all();
            },
            fixed("Trying to add object with OID that already exists in the object model")},
        AdditionCase{"IdentityTwice",
                     [](Loose& l, om::ObjectModel&) {
                       Leaf& a = l.make<Leaf>();
                       l.make<Leaf>().setOid(a.getOid());
                       return l.all();
                     },
                     fixed("Trying to add object with OID that is not unique in the added vector")},
        AdditionCase{"StillOwned",
                     [](Loose& l, om::ObjectModel&) {
                       // The statics outlive the test, so the owner pointer of the leaf stays
                       // valid for as long as the helper holds the leaf.
                       static fx::Factory factory;
                       static om::ObjectModel elsewhere(factory);
                       l.make<Leaf>().setOwner(&elsewhere);
                       return l.all();
                     },
                     fixed("Object still belongs to another object model")},
        AdditionCase{"UnknownClass",
                     [](Loose& l, om::ObjectModel&) {
                       // A plain base object has no class that the factory can create.
                       l.make<om::Object>();
                       return l.all();
                     },
                     fixed("Object is of a class unknown to the objectmodel factory")},
        AdditionCase{"ChildOfTwoParents",
                     [](Loose& l, om::ObjectModel&) {
                       // The two shelves name the leaf in different compositions, so a check
                       // within one list or one object would not notice the second parent.
                       Shelf& a = l.make<Shelf>();
                       Shelf& e = l.make<Shelf>();
                       Leaf& b = l.make<Leaf>();
                       a.getCompositionRef("Top").push_back(b.getOid());
                       e.getCompositionRef("Bottom").push_back(b.getOid());
                       return l.all();
                     },
                     fixed(kCycle)},
        AdditionCase{"MissingChild",
                     [](Loose& l, om::ObjectModel&) {
                       // No object with this identity is in the vector, so the shelf would have a
                       // child that does not exist.
                       l.make<Shelf>().getCompositionRef("Top").push_back(91919191);
                       return l.all();
                     },
                     fixed("Undefined child reference within added ")},
        AdditionCase{"ClosedCycle",
                     [](Loose& l, om::ObjectModel&) {
                       // Each shelf has exactly one parent here, the other shelf. Counting parents
                       // finds nothing wrong; the sign of the cycle is that no root leads to
                       // either of them.
                       Shelf& a = l.make<Shelf>();
                       Shelf& b = l.make<Shelf>();
                       a.getCompositionRef("Top").push_back(b.getOid());
                       b.getCompositionRef("Top").push_back(a.getOid());
                       return l.all();
                     },
                     fixed(kCycle)},
        AdditionCase{
            "UndefinedAssociate",
            [](Loose& l, om::ObjectModel&) {
              // The identity is neither in the vector nor in the model. Unlike a missing child,
              // the message names the identity and the class of the referring object.
              Box& box = l.make<Box>();
              box.getAssociationRef("Others").push_back(81818181);
              return l.all();
            },
            fixed("Undefined associate reference 81818181 adding object of class fx::Box")},
        AdditionCase{"NullElement",
                     [](Loose& l, om::ObjectModel&) {
                       // The helper made no objects, so the null pointer is the only element.
                       om::ObjectVec vec = l.all();
                       vec.push_back(nullptr);
                       return vec;
                     },
                     fixed("Object is NULL")}),
    [](const testing::TestParamInfo<AdditionCase>& info) { return std::string(info.param.name); });

// Associates may be found in the model, outside the added vector. The tree is two levels deep:
// shelf, box, lid.
TEST_F(Transfer, AssociatesMayBeObjectsOfTheModel) {
  const OID target = model.createRecursive(Leaf::ClassName).getOid();
  Shelf& shelf = loose.make<Shelf>();
  Box& box = loose.make<Box>();
  Leaf& lid = loose.make<Leaf>();
  shelf.getCompositionRef("Top").push_back(box.getOid());
  box.getCompositionRef("Lid").push_back(lid.getOid());
  box.getAssociationRef("Link").push_back(target);
  model.addObjects(loose.all());
  loose.handOver();
  EXPECT_EQ(model.getUserOids(target), (OidSet{box.getOid()}));
  EXPECT_EQ(model.getTreeOids(shelf.getOid()),
            (OidSet{shelf.getOid(), box.getOid(), lid.getOid()}));
}

TEST_F(Transfer, TakeFromMovesAWholeTree) {
  const OID shelf = other.createRecursive(Shelf::ClassName).getOid();
  const OID a = other.createRecursive(Leaf::ClassName).getOid();
  const OID b = other.createRecursive(Leaf::ClassName).getOid();
  const OID stays = other.createRecursive(Box::ClassName).getOid();
  {
    // Stored objects are read-only, so a change is made on a copy and committed with update().
    // Here it turns two roots into children of the shelf.
    Shelf copy = fx::copyOf<Shelf>(other.find(shelf));
    copy.getCompositionRef("Top").push_back(a);
    copy.getCompositionRef("Bottom").push_back(b);
    other.update(copy);
    // The staying box refers to a leaf that leaves: it must no longer be counted as a user
    // of anything that left, and the leaving objects must not be users of what stays.
    Box user = fx::copyOf<Box>(other.find(stays));
    user.getAssociationRef("Others").push_back(a);
    other.update(user);
  }
  // The address is taken before the transfer, to show afterwards that the object itself moved and
  // was not cloned.
  const om::Object* moved = &other.find(a);
  model.takeFrom(other, shelf);
  EXPECT_EQ(other.tryFind(shelf), nullptr);
  EXPECT_EQ(other.tryFind(a), nullptr);
  // Only the box remains as a root; the leaves had stopped being roots when the shelf adopted
  // them.
  EXPECT_EQ(other.getRootOids(), (OidSet{stays}));
  EXPECT_EQ(model.getRootOids(), (OidSet{shelf}));
  EXPECT_EQ(model.getParentOid(a), shelf);
  EXPECT_EQ(model.getParentOid(b), shelf);
  EXPECT_EQ(&model.find(a), moved);
  EXPECT_EQ(moved->tryGetOwner(), &model);
}

// The box uses a leaf that stays. Once the box is out, the leaf must no longer list it as a user,
// or the model would name an object it does not hold.
TEST_F(Transfer, RemovalForgetsTheDepartedAsUsers) {
  const OID stays = model.createRecursive(Leaf::ClassName).getOid();
  const OID leaves = model.createRecursive(Box::ClassName).getOid();
  Box user = fx::copyOf<Box>(model.find(leaves));
  user.getAssociationRef("Link").push_back(stays);
  model.update(user);
  om::ObjectVec taken;
  model.removeObjects(leaves, taken);
  // The box was created together with its lid, so two objects leave. The assertion stops the test
  // before the vector is indexed if that is not so.
  ASSERT_EQ(taken.size(), 2u);
  // The root of the removed tree comes first in the vector, which the cast below relies on.
  EXPECT_EQ(taken[0]->getOid(), leaves);
  EXPECT_EQ(taken[0]->tryGetOwner(), nullptr);
  EXPECT_TRUE(model.getUserOids(stays).empty());
  EXPECT_EQ(model.getRootOids(), (OidSet{stays}));
  // The leaf stayed in the first model, so the other one cannot resolve the link. After this
  // refusal the objects are still without an owner and can be offered again.
  EXPECT_OM_THROW(other.addObjects(taken), "Undefined associate reference " + Oid2String(stays) +
                                               " adding object of class fx::Box");
  Box* box = static_cast<Box*>(taken[0]);
  // An object without an owner may be edited in place, with no copy and no update().
  box->getAssociationRef("Link").clear();
  other.addObjects(taken);
  EXPECT_EQ(other.getTreeOids(leaves).size(), 2u);
}

// The box is a child of the shelf and links to a leaf outside that tree. Moving the box alone
// fails because it has a parent, and moving the shelf fails because of the link.
TEST_F(Transfer, RefusedTransfersLeaveBothModelsUnchanged) {
  const OID shelf = other.createRecursive(Shelf::ClassName).getOid();
  const OID box = other.createRecursive(Box::ClassName).getOid();
  const OID outside = other.createRecursive(Leaf::ClassName).getOid();
  Shelf copy = fx::copyOf<Shelf>(other.find(shelf));
  copy.getCompositionRef("Top").push_back(box);
  other.update(copy);
  Box linked = fx::copyOf<Box>(other.find(box));
  linked.getAssociationRef("Link").push_back(outside);
  other.update(linked);
  // The target model is not empty, so its snapshot has content to compare.
  model.createRecursive(Leaf::ClassName);
  const fx::Snapshot source(other);
  const fx::Snapshot target(model);

  // A non-root would leave its identity behind in its parent.
  EXPECT_OM_THROW(model.takeFrom(other, box),
                  "removeObjects(): object " + Oid2String(box) +
                      " is not a root; only a whole tree can leave its model");
  om::ObjectVec taken;
  EXPECT_OM_THROW(other.removeObjects(box, taken),
                  "removeObjects(): object " + Oid2String(box) +
                      " is not a root; only a whole tree can leave its model");
  // The tree names an object that would stay behind.
  EXPECT_OM_THROW(
      model.takeFrom(other, shelf),
      "Undefined associate reference " + Oid2String(outside) + " adding object of class fx::Box");
  EXPECT_OM_THROW(model.takeFrom(other, 61616161), "findRef: Object with id 61616161 not found");
  // The leaf is a root and passes that check, but its identity is still in the model it would be
  // added to, as source and target are the same.
  EXPECT_OM_THROW(other.takeFrom(other, outside),
                  "Trying to add object with OID that already exists in the object model");
  // One comparison after all the refusals is enough, since a change left by any of them would show
  // here.
  EXPECT_TRUE(fx::Snapshot(other) == source);
  EXPECT_TRUE(fx::Snapshot(model) == target);
  // The snapshot does not compare owners separately, so the owner is checked on its own.
  EXPECT_EQ(other.find(box).tryGetOwner(), &other);
}

}  // namespace
