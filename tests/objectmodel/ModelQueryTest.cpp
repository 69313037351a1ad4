// Object model store and queries: lookups, parents, ancestors of a class, users, tree
// walks, roots, comparison and clearing.
#include <gtest/gtest.h>

#include "objectmodel/ParentOfClass.h"
#include "tests/objectmodel/Fixture.h"
#include "tests/objectmodel/OmExpect.h"

namespace {

using fx::Box;
using fx::Leaf;
using fx::Shelf;

// Gives each test its own factory and an empty model, plus helpers that change stored objects by
// the clone, edit and update route instead of touching them in place.
class ModelQuery : public testing::Test {
 protected:
  // Must stay declared before the model, which takes it in its initializer; members are destroyed
  // in reverse order, so the factory also outlives the model.
  fx::Factory factory;
  om::ObjectModel model{factory};

  // Builds the object together with the children its class requires, so a box arrives with its lid
  // and a crate with a box inside it. Callers keep the identity and look the object up when they
  // need it.
  OID create(const std::string& className) { return model.createRecursive(className).getOid(); }

  // Stored objects are only handed out as const, so the edit happens on a clone. The clone keeps
  // its identity, which ties the update to the stored parent. The model takes it by reference, so
  // the pointer here still frees it.
  void addTo(OID parent, const std::string& composition, OID child) {
    std::unique_ptr<om::Object> copy(model.find(parent).clone());
    copy->getCompositionRef(composition).push_back(child);
    model.update(*copy);
  }

  // Same route as addTo, but an association does not move the target in the tree. Calling it twice
  // with the same target leaves two entries.
  void link(OID user, const std::string& association, OID target) {
    std::unique_ptr<om::Object> copy(model.find(user).clone());
    copy->getAssociationRef(association).push_back(target);
    model.update(*copy);
  }
};

TEST_F(ModelQuery, LookupsNameTheMissingIdentity) {
  EXPECT_EQ(model.tryFind(NULL_OID), nullptr);
  EXPECT_OM_THROW(model.find(NULL_OID), "find: Object with id 0 not found");
  EXPECT_OM_THROW(model.find(-5), "find: Object with id -5 not found");
  const OID leaf = create(Leaf::ClassName);
  // Compares addresses: both lookups must lead to the one stored object, not to copies.
  EXPECT_EQ(&model.find(leaf), model.tryFind(leaf));
  EXPECT_EQ(&model.getFactory(), &factory);
}

// Separates two cases that are easy to mix up: a root is known and simply has no parent, while an
// unknown identity is an error.
TEST_F(ModelQuery, RootsAndUnknownIdentities) {
  const OID root = create(Leaf::ClassName);
  EXPECT_EQ(model.getParentOid(root), NULL_OID);
  EXPECT_EQ(model.tryGetParent(root), nullptr);
  // The id in the text is 0, the root's null parent identity, and not the root's own identity.
  EXPECT_OM_THROW(model.getParent(root), "find: Object with id 0 not found");
  EXPECT_FALSE(model.find(root).hasParent());

  // Identities are handed out consecutively from a counter, so a value this large is not expected
  // to be in use.
  const OID unknown = 987654321;
  // Even the try form throws here. Its null result is reserved for a known object without a
  // parent, so a caller can rely on that meaning.
  EXPECT_OM_THROW(model.tryGetParent(unknown), "getParentOid: Object with id 987654321 not found");
  EXPECT_OM_THROW(model.getParentOid(unknown), "getParentOid: Object with id 987654321 not found");
  EXPECT_OM_THROW(model.getParentOfTypeOid(unknown, Shelf::ClassName),
                  "find: Object with id 987654321 not found");
  EXPECT_OM_THROW(model.getUserOids(unknown), "getUserOids: Object with id 987654321 not found");
  EXPECT_OM_THROW(model.getUsers(unknown), "getUsers: Object with id 987654321 not found");
  EXPECT_OM_THROW(model.getTreeVec(unknown), "find: Object with id 987654321 not found");
  EXPECT_OM_THROW(model.getTreeOids(unknown), "find: Object with id 987654321 not found");
}

TEST_F(ModelQuery, PointerFormsRefuseNull) {
  // A typed null variable makes overload resolution pick the pointer forms rather than those
  // taking an identity or a reference.
  const om::Object* none = nullptr;
  const std::string cls = Shelf::ClassName;
  EXPECT_OM_THROW(model.getParentOid(none), "Object is NULL");
  EXPECT_OM_THROW(model.getParent(none), "Object is NULL");
  // The try forms refuse a null object too; their null result speaks about the parent, not about
  // the argument.
  EXPECT_OM_THROW(model.tryGetParent(none), "Object is NULL");
  EXPECT_OM_THROW(model.getParentOfTypeOid(none, cls), "Object is NULL");
  EXPECT_OM_THROW(model.getParentOfType(none, cls), "Object is NULL");
  EXPECT_OM_THROW(model.tryGetParentOfType(none, cls), "Object is NULL");
  EXPECT_OM_THROW(model.getUserOids(none), "Object is NULL");
  EXPECT_OM_THROW(model.getUsers(none), "Object is NULL");
  EXPECT_OM_THROW(model.getTreeVec(none), "Object is NULL");
  EXPECT_OM_THROW(model.getTreeOids(none), "Object is NULL");
  EXPECT_OM_THROW(model.getTreeSet(none), "Object is NULL");
}

TEST_F(ModelQuery, NearestAncestorOfAClass) {
  // outer shelf > inner shelf > crate > box > lid
  const OID outer = create(Shelf::ClassName);
  const OID inner = create(Shelf::ClassName);
  const OID crate = create(fx::Crate::ClassName);
  addTo(outer, "Top", inner);
  addTo(inner, "Bottom", crate);
  // The crate was created with its content, so the box and the lid already exist and only their
  // identities have to be read out.
  const OID box = model.find(crate).getComposition("Inner").get();
  const OID lid = model.find(box).getComposition("Lid").get();

  // The walk goes lid, box, crate, inner and stops at the first shelf. The outer shelf matches as
  // well but lies further up.
  EXPECT_EQ(model.getParentOfTypeOid(lid, Shelf::ClassName), inner);
  EXPECT_EQ(model.getParentOfTypeOid(inner, Shelf::ClassName), outer) << "not its own ancestor";
  EXPECT_EQ(model.getParentOfTypeOid(outer, Shelf::ClassName), NULL_OID);
  // Matching accepts base classes, so the very first step up from the lid already satisfies
  // om::Object.
  EXPECT_EQ(model.getParentOfTypeOid(lid, om::Object::ClassName), box) << "a base class name";
  EXPECT_EQ(model.tryGetParentOfType(outer, Shelf::ClassName), nullptr);
  // With no match the ancestor's identity is null, and the reference form ends in a failed lookup
  // of id 0, because it has no null to return.
  EXPECT_OM_THROW(model.getParentOfType(outer, Shelf::ClassName),
                  "find: Object with id 0 not found");
  EXPECT_EQ(&model.getParentOfType(model.find(lid), fx::Crate::ClassName), &model.find(crate));
  EXPECT_EQ(model.tryGetParentOfType(&model.find(box), Shelf::ClassName), &model.find(inner));

  const om::Object& lidObject = model.find(lid);
  EXPECT_EQ(&lidObject.getParentOfTypeAndCast<Shelf>(), &model.find(inner));
  EXPECT_EQ(lidObject.getParentOfTypeOid(Shelf::ClassName), inner);
  EXPECT_EQ(lidObject.tryGetParentOfType(Shelf::ClassName), &model.find(inner));
  // A class without numbers is found by its name.
  EXPECT_EQ(om::tryGetParentOfClass<Shelf>(lidObject), &model.find(inner));
  EXPECT_EQ(om::tryGetParentOfClass<Shelf>(model.find(outer)), nullptr);
  EXPECT_EQ(&lidObject.getParentOfType(Box::ClassName), &model.find(box));
  // The casting form reports the missing class by name, unlike the model's own form above, which
  // reports id 0.
  EXPECT_OM_THROW(model.find(outer).getParentOfTypeAndCast<Shelf>(),
                  "Object doesn't have parent of type fx::Shelf");

  EXPECT_TRUE(lidObject.hasParent(model.find(box)));
  // The crate is an ancestor of the lid but not its direct parent, so only the recursive form
  // would accept it.
  EXPECT_FALSE(lidObject.hasParent(model.find(crate)));
  EXPECT_TRUE(lidObject.hasParentRecursively(model.find(outer)));
  EXPECT_FALSE(lidObject.hasParentRecursively(lidObject));
  EXPECT_FALSE(model.find(outer).hasParentRecursively(lidObject));
  EXPECT_EQ(lidObject.getParentOid(), box);
  EXPECT_EQ(&lidObject.getParent(), &model.find(box));
  EXPECT_EQ(model.getParentOid(lidObject), box);
  EXPECT_EQ(&model.getParent(&lidObject), &model.find(box));
}

TEST_F(ModelQuery, PlaceInTheParentComposition) {
  const OID shelf = create(Shelf::ClassName);
  const OID a = create(Leaf::ClassName);
  const OID b = create(Leaf::ClassName);
  addTo(shelf, "Top", a);
  addTo(shelf, "Top", b);
  EXPECT_EQ(model.find(b).getParentComposition(), "Top");
  // Positions count from zero in list order: a was added first and has 0, b has 1.
  EXPECT_EQ(model.find(b).getIndexInParentComposition(), 1u);
  // An unchecked in-place edit of the stored parent leaves the parent index behind.
  const_cast<om::Object&>(model.find(shelf)).getCompositionRef("Top").erase(b);
  // The model still names the shelf as b's parent, but the search through the shelf's compositions
  // no longer finds b, so both questions throw instead of returning an empty name or a made-up
  // position.
  EXPECT_OM_THROW(model.find(b).getParentComposition(),
                  "getParentComposition(): object not present in its own parent??");
  EXPECT_OM_THROW(model.find(b).getIndexInParentComposition(),
                  "getIndexInParentComposition(): object not present in its own parent??");
  // Only b's entry was erased, so its sibling is still found.
  EXPECT_EQ(model.find(a).getParentComposition(), "Top");
}

TEST_F(ModelQuery, TreeWalkFollowsCompositionNamesThenListOrder) {
  const OID shelf = create(Shelf::ClassName);
  const OID x = create(Box::ClassName);
  const OID y = create(Leaf::ClassName);
  const OID z = create(Leaf::ClassName);
  addTo(shelf, "Top", x);
  addTo(shelf, "Top", y);
  addTo(shelf, "Bottom", z);
  const OID lid = model.find(x).getComposition("Lid").get();
  om::ConstObjectVec expected;
  // Depth first, parent before children: the shelf, then z because "Bottom" sorts before "Top",
  // then x with its lid, and y last. The lid comes before y since a child's subtree is finished
  // before the next sibling.
  for (OID id : {shelf, z, x, lid, y}) expected.push_back(&model.find(id));
  EXPECT_EQ(model.getTreeVec(shelf), expected);
  EXPECT_EQ(model.getTreeVec(model.find(shelf)), expected);
  EXPECT_EQ(model.getTreeOids(shelf), (OidSet{shelf, x, y, z, lid}));
  EXPECT_EQ(model.getTreeSet(&model.find(shelf)),
            om::ConstObjectSet(expected.begin(), expected.end()));
  // The walk covers only the subtree of the object it starts from, so neither the shelf nor the
  // siblings appear.
  EXPECT_EQ(model.getTreeOids(model.find(x)), (OidSet{x, lid}));
  EXPECT_EQ(model.getTreeSet(model.find(x)).size(), 2u);

  // Only direct entries are resolved, in list order; the lid inside x is not included.
  EXPECT_EQ(model.find(shelf).getCompositionObjects("Top"),
            (om::ConstObjectVec{&model.find(x), &model.find(y)}));
  EXPECT_EQ(model.find(shelf).getCompositionAsObjectSet("Bottom"),
            (om::ConstObjectSet{&model.find(z)}));
  // The box and both leaves began as roots too. Being added to the shelf took them off the root
  // list, which leaves the shelf alone.
  EXPECT_EQ(model.getRootOids(), (OidSet{shelf}));
  EXPECT_EQ(model.getRootObjectsVec(), (om::ConstObjectVec{&model.find(shelf)}));
  EXPECT_EQ(model.getRootObjectsSet(), (om::ConstObjectSet{&model.find(shelf)}));
}

TEST_F(ModelQuery, UsersFollowAssociations) {
  const OID box = create(Box::ClassName);
  const OID target = create(Leaf::ClassName);
  EXPECT_TRUE(model.getUserOids(target).empty());
  EXPECT_TRUE(model.getUsers(target).empty());
  // Linked twice on purpose: the user set below holds the box once, while the box's own list keeps
  // both entries and collapses to one only when read as a set.
  link(box, "Others", target);
  link(box, "Others", target);
  EXPECT_EQ(model.getUserOids(target), (OidSet{box}));
  EXPECT_EQ(model.getUsers(model.find(target)), (om::ConstObjectSet{&model.find(box)}));
  EXPECT_EQ(model.getUserOids(model.find(target)), (OidSet{box}));
  EXPECT_EQ(model.find(target).getUserOids(), (OidSet{box}));
  EXPECT_EQ(model.find(target).getUsers(), (om::ConstObjectSet{&model.find(box)}));
  EXPECT_EQ(model.find(box).getAssociationObjects("Others"),
            (om::ConstObjectVec{&model.find(target), &model.find(target)}));
  EXPECT_EQ(model.find(box).getAssociationAsObjectSet("Others").size(), 1u);

  std::unique_ptr<om::Object> copy(model.find(box).clone());
  copy->getAssociationRef("Link").push_back(55555555);  // dangling targets are not looked up
  model.update(*copy);
  // The missing target shows up only when entries are turned into objects, since each then has to
  // be found in the model.
  EXPECT_OM_THROW(model.find(box).getAssociationObjects("Link"),
                  "find: Object with id 55555555 not found");
}

TEST_F(ModelQuery, ComparisonAndClear) {
  // A separate factory for the other models shows that equality looks at the stored objects and
  // not at which factory a model uses.
  fx::Factory otherFactory;
  om::ObjectModel empty(otherFactory);
  om::ObjectModel alsoEmpty(otherFactory);
  EXPECT_TRUE(empty == alsoEmpty);
  EXPECT_TRUE(empty.equalUpToId(alsoEmpty));
  const OID leaf = create(Box::ClassName);
  EXPECT_TRUE(model == model);
  EXPECT_FALSE(model == empty);
  EXPECT_FALSE(empty == model);
  // A model holding equal objects under the same identities is equal.
  om::ObjectModel twin(otherFactory);
  om::ObjectVec clones;
  // The tree vector holds the box and its lid. Both are needed, because the twin must contain
  // every object of the original under the same identity. Clearing the owner detaches the clones
  // before the twin receives them.
  for (const om::Object* object : model.getTreeVec(leaf)) {
    clones.push_back(object->clone());
    clones.back()->setOwner(nullptr);
  }
  twin.addObjects(clones);
  EXPECT_TRUE(twin == model);
  // Changes the lid and not the box, so the comparison has to notice a property one level below
  // the root.
  Leaf renamed = fx::copyOf<Leaf>(twin.find(model.find(leaf).getComposition("Lid").get()));
  renamed.setName("changed");
  twin.update(renamed);
  EXPECT_FALSE(twin == model);

  model.clear();
  EXPECT_TRUE(model.getRootOids().empty());
  EXPECT_EQ(model.tryFind(leaf), nullptr);
  // After clearing, the model equals one that never held an object, although its factory is a
  // different one.
  EXPECT_TRUE(model == empty);
  create(Leaf::ClassName);  // usable again
  EXPECT_EQ(model.getRootOids().size(), 1u);
}

}  // namespace
