// The editing protocol: creation with required children, committing edited copies (and
// the refusals that leave the model unchanged), and destruction of subtrees.
#include <gtest/gtest.h>

#include "tests/objectmodel/Fixture.h"
#include "tests/objectmodel/OmExpect.h"
#include "tests/objectmodel/Snapshot.h"

namespace {

using fx::Box;
using fx::Crate;
using fx::Leaf;
using fx::Shelf;

// Gives a test its own factory and empty model, and wraps the editing protocol in helpers: create
// makes an object with its required children, copyOf clones a stored object for editing, and addTo
// clones, edits and commits in one go. Tests hold identities more than references, because an
// identity can still be looked up after its object is gone.
class ModelEdit : public testing::Test {
 protected:
  // Must stay declared before the model: members are built in declaration order and destroyed in
  // reverse, and the model is constructed from the factory.
  fx::Factory factory;
  om::ObjectModel model{factory};

  OID create(const std::string& className) { return model.createRecursive(className).getOid(); }

  // find gives a const object and clone a raw pointer that the caller owns, so the unique_ptr
  // takes it over at once. The copy keeps identity and owner, by which update recognises it.
  std::unique_ptr<om::Object> copyOf(OID id) {
    return std::unique_ptr<om::Object>(model.find(id).clone());
  }

  // Nothing reaches the model before update, so a refusal there throws out of this helper with
  // just the local copy changed. A child that already has a parent is moved, not shared.
  void addTo(OID parent, const std::string& composition, OID child) {
    auto copy = copyOf(parent);
    copy->getCompositionRef(composition).push_back(child);
    model.update(*copy);
  }

  bool isRoot(OID id) const { return model.getRootOids().count(id) != 0; }
};

TEST_F(ModelEdit, CreateMakesRequiredChildrenOfTheExactClass) {
  const om::Object& box = model.createRecursive(Box::ClassName);
  EXPECT_EQ(box.tryGetOwner(), &model);
  // get() serves here because a 1..1 composition holds exactly one entry; with several it would
  // throw.
  const OID lid = box.getComposition("Lid").get();
  EXPECT_EQ(model.find(lid).getClassName(), Leaf::ClassName);
  EXPECT_EQ(model.getParentOid(lid), box.getOid());
  EXPECT_TRUE(box.getComposition("Items").empty());
  // The lid was created in the same call but has a parent, so the box is the one root.
  EXPECT_EQ(model.getRootOids(), (OidSet{box.getOid()}));

  const OID leaf = create(Leaf::ClassName);
  EXPECT_EQ(model.getTreeOids(leaf), (OidSet{leaf}));
  EXPECT_TRUE(isRoot(leaf));
}

// Identities are handed out in order of creation, which makes the order visible. For a crate n the
// handle is n + 1, the box n + 2 and its lid n + 3. Declaration order would give the box n + 1,
// its lid n + 2 and the handle n + 3.
TEST_F(ModelEdit, CreateGoesDepthFirstInCompositionNameOrder) {
  const om::Object& crate = model.createRecursive(Crate::ClassName);
  const OID handle = crate.getComposition("Handle").get();
  const OID box = crate.getComposition("Inner").get();
  const OID lid = model.find(box).getComposition("Lid").get();
  // Handle sorts before Inner although declared after it; each object precedes its children.
  EXPECT_EQ(handle, crate.getOid() + 1);
  EXPECT_EQ(box, crate.getOid() + 2);
  EXPECT_EQ(lid, crate.getOid() + 3);
  EXPECT_EQ(model.getParentOid(lid), box);
  EXPECT_EQ(model.getParentOid(box), crate.getOid());
  EXPECT_EQ(model.getRootOids(), (OidSet{crate.getOid()}));
}

// The factory's exception must reach the caller with its text as it is, and no half-made object
// may remain as a root.
TEST_F(ModelEdit, CreateOfAnUnknownClassPassesTheFactoryRefusal) {
  EXPECT_OM_THROW(model.createRecursive("fx::Nothing"), "Unkown class name \"fx::Nothing\"");
  EXPECT_TRUE(model.getRootOids().empty());
}

// fx::Factory overrides creation by name alone, so a request by number ends in the base class's
// refusal.
TEST_F(ModelEdit, CreateByNumberPassesTheRefusalOfAFactoryWithoutNumbers) {
  EXPECT_OM_THROW(model.createRecursive(om::ClassId{1}),
                  "This factory does not create classes by number (asked for 1)");
  EXPECT_TRUE(model.getRootOids().empty());
}

// A faulty factory that hands out an identity the model already holds.
struct RepeatingFactory : fx::Factory {
  // While this is NULL_OID the factory behaves like its base; once set, further objects leave it
  // with this identity.
  OID repeat = NULL_OID;
  om::Object* create(std::string_view className) override {
    om::Object* object = fx::Factory::create(className);
    if (repeat != NULL_OID) object->setOid(repeat);
    return object;
  }
};

TEST(ModelCreate, RefusesAFactoryObjectWithAHeldIdentity) {
  RepeatingFactory factory;
  om::ObjectModel model(factory);
  // Made before repeat is set, so this object gets an identity of its own, which the second one
  // then claims.
  const OID first = model.createRecursive(Leaf::ClassName).getOid();
  factory.repeat = first;
  EXPECT_OM_THROW(model.createRecursive(Leaf::ClassName),
                  "createRecursive(): the factory returned an object with identity " +
                      Oid2String(first) + ", which the model already holds");
  // The stored object is still the single root, so the refused one neither joined it nor took its
  // place.
  EXPECT_EQ(model.getRootObjectsVec().size(), 1u);
}

// Shelf a holds b through a normal commit, then b is made to hold a. A walk that did not remember
// what it had visited would go round for ever.
TEST_F(ModelEdit, WalksSurviveUncheckedCycles) {
  const OID a = create(Shelf::ClassName);
  const OID b = create(Shelf::ClassName);
  addTo(a, "Top", b);
  // An unchecked in-place edit closes a cycle that update would have refused.
  const_cast<om::Object&>(model.find(b)).getCompositionRef("Top").push_back(a);
  EXPECT_EQ(model.getTreeOids(a), (OidSet{a, b}));
  // The set above cannot show a repeated visit, since it merges equal identities. The counter can:
  // a third visit would make it 3.
  struct Counter : om::ObjectVisitor {
    int visits = 0;
    void visit(const om::Object&) override { ++visits; }
  } counter;
  model.find(a).accept(counter);
  EXPECT_EQ(counter.visits, 2);
  // Opens the cycle again, so the model is a proper tree when the fixture destroys it.
  const_cast<om::Object&>(model.find(b)).getCompositionRef("Top").clear();
}

TEST_F(ModelEdit, UpdateAssignsIntoTheStoredObject) {
  const om::Object& stored = model.createRecursive(Leaf::ClassName);
  Leaf copy = fx::copyOf<Leaf>(stored);
  copy.setName("new");
  EXPECT_EQ(om::AsType<Leaf>(stored).getName(), "") << "the copy is independent";
  model.update(copy);
  // The address must not change: update assigns into the stored object instead of replacing it, so
  // references obtained earlier remain valid and show the new name.
  EXPECT_EQ(&model.find(copy.getOid()), &stored);
  EXPECT_EQ(om::AsType<Leaf>(stored).getName(), "new");
}

// A copy of a base class may be committed over a derived object. The stored object stays a
// SubLeaf: it takes the name from the copy and keeps weight 7, which the copy does not have.
TEST_F(ModelEdit, UpdateThroughABaseClassCopyChangesOnlyWhatItCarries) {
  const OID id = create(fx::SubLeaf::ClassName);
  fx::SubLeaf weighted = fx::copyOf<fx::SubLeaf>(model.find(id));
  weighted.setWeight(7);
  model.update(weighted);
  Leaf base(om::AsType<Leaf>(model.find(id)));  // sliced: carries the Leaf level only
  base.setName("base");
  model.update(base);
  const auto& stored = om::AsType<fx::SubLeaf>(model.find(id));
  EXPECT_EQ(stored.getName(), "base");
  EXPECT_EQ(stored.getWeight(), 7);
}

// Each refusal must leave the model exactly as it was.
struct Refusal {
  // Becomes part of the test's name, so it may contain just letters, digits and underscores.
  const char* name;
  // Makes the argument for update. A null result tells the test to pass the stored box itself.
  std::function<std::unique_ptr<om::Object>(om::ObjectModel&, OID box, OID crate)> makeCopy;
  // A function and not a string, because some messages contain identities that are known only once
  // the model is built.
  std::function<std::string(OID box, OID crate)> message;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const Refusal& r, std::ostream* out) {
  *out << r.name;
}

class UpdateRefusal : public ModelEdit, public testing::WithParamInterface<Refusal> {};

// The box sits in a crate, which gives it an ancestor, and refers to a separate leaf, which gives
// the user index an entry. The snapshot is taken after this setup and compared after the refused
// update.
TEST_P(UpdateRefusal, LeavesTheModelUnchanged) {
  const OID crate = create(Crate::ClassName);
  const OID box = model.find(crate).getComposition("Inner").get();
  const OID target = create(Leaf::ClassName);
  {
    auto linked = copyOf(box);
    linked->getAssociationRef("Others").push_back(target);
    model.update(*linked);
  }
  const fx::Snapshot before(model);
  std::unique_ptr<om::Object> copy = GetParam().makeCopy(model, box, crate);
  // Without a copy, the stored object goes to update directly, which must be noticed as an edit
  // made without cloning.
  const om::Object& passed = copy ? *copy : model.find(box);
  EXPECT_OM_THROW(model.update(passed), GetParam().message(box, crate));
  EXPECT_TRUE(fx::Snapshot(model) == before);
}

std::unique_ptr<om::Object> boxCopy(om::ObjectModel& model, OID box) {
  return std::unique_ptr<om::Object>(model.find(box).clone());
}

// Every copy also drops its association, to show that users were not touched.
std::unique_ptr<om::Object> editedBoxCopy(om::ObjectModel& model, OID box) {
  // If update applied this change before it refused, the box would no longer be listed as a user
  // of the target, and the snapshots would differ.
  auto copy = boxCopy(model, box);
  copy->getAssociationRef("Others").clear();
  return copy;
}

const char* const kCloneMessage =
    "The object given to update() should be a clone. Clone the object, THEN change it, and the "
    "call update() on the ObjectModel. At this time, the validity of the Object Model is no "
    "longer guaranteed.";

// The cases run from the object itself (identity, owner, class) to its children (unknown,
// ancestor, itself). In the cases built on a copy of the box, one more thing is wrong besides the
// dropped association, so the message shows which check refused it.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateRefusal,
    testing::Values(
        Refusal{"StoredObjectItself", [](om::ObjectModel&, OID, OID) { return nullptr; },
                [](OID, OID) { return std::string(kCloneMessage); }},
        Refusal{
            "UnknownIdentity",
            [](om::ObjectModel& m, OID box, OID) {
              auto copy = editedBoxCopy(m, box);
              copy->setOid(424242424);
              return copy;
            },
            [](OID, OID) { return std::string("findRef: Object with id 424242424 not found"); }},
        Refusal{"ForeignOwner",
                [](om::ObjectModel& m, OID box, OID) {
                  // Identity and class still fit the stored box; the missing owner is what gets
                  // refused.
                  auto copy = editedBoxCopy(m, box);
                  copy->setOwner(nullptr);
                  return copy;
                },
                [](OID, OID) {
                  return std::string("You are not allowed to change the owner of objects");
                }},
        Refusal{"UnrelatedClass",
                [](om::ObjectModel& m, OID box, OID) -> std::unique_ptr<om::Object> {
                  // A fresh shelf is given the box's identity and owner, so it passes as the box
                  // in everything but its class.
                  auto copy = std::make_unique<Shelf>();
                  copy->setOid(box);
                  copy->setOwner(&m);
                  return copy;
                },
                [](OID, OID) {
                  return std::string(
                      "You cannot replace an object by one of a different class unless it is a "
                      "base class (\"fx::Box\" became \"fx::Shelf\"");
                }},
        Refusal{"ChildTheModelDoesNotHold",
                [](om::ObjectModel& m, OID box, OID) {
                  auto copy = editedBoxCopy(m, box);
                  copy->getCompositionRef("Items").push_back(31313131);
                  return copy;
                },
                [](OID, OID) { return std::string("findRef: Object with id 31313131 not found"); }},
        Refusal{"OwnAncestorAsChild",
                [](om::ObjectModel& m, OID box, OID crate) {
                  // The crate already holds the box as Inner. Taking it into Items would close the
                  // loop crate, box, crate.
                  auto copy = editedBoxCopy(m, box);
                  copy->getCompositionRef("Items").push_back(crate);
                  return copy;
                },
                [](OID box, OID crate) {
                  return "Cannot make object " + Oid2String(crate) + " a child of object " +
                         Oid2String(box) + ": it would become its own ancestor";
                }},
        Refusal{"ItselfAsChild",
                [](om::ObjectModel& m, OID box, OID) {
                  // The shortest possible cycle: the object is its own child, with no other
                  // ancestor involved.
                  auto copy = editedBoxCopy(m, box);
                  copy->getCompositionRef("Items").push_back(box);
                  return copy;
                },
                [](OID box, OID) {
                  return "Cannot make object " + Oid2String(box) + " a child of object " +
                         Oid2String(box) + ": it would become its own ancestor";
                }}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// Two nests of shelves, each shelf holding the next one in Top and two leaves in Bottom, and
// a free box with its lid: adopting a far ancestor, a large subtree deep down, or a deep one
// into a root each takes another path through the cycle check.
struct Nests {
  // Outermost shelf first: index 0 is a root and back() is the innermost shelf. The second nest is
  // built the same way.
  OidVec first;
  OidVec second;
  OID box;
};

struct Adoption {
  const char* name;
  // Plain function pointers, which lambdas without captures convert to. They pick from the nests
  // at run time, since no identity exists yet when the cases are listed.
  OID (*parent)(const Nests&);
  OID (*child)(const Nests&);
  bool refused;
};

void PrintTo(const Adoption& a, std::ostream* out) {
  *out << a.name;
}

class AdoptionCheck : public ModelEdit, public testing::WithParamInterface<Adoption> {
 protected:
  static constexpr size_t kLevels = 6;

  // Chains six shelves through Top, then puts two leaves into the Bottom of each, so a nest has 18
  // objects. Each new shelf starts as a root and stops being one when addTo hands it to the shelf
  // before it.
  OidVec makeNest() {
    OidVec nest{create(Shelf::ClassName)};
    for (size_t level = 1; level < kLevels; ++level) {
      nest.push_back(create(Shelf::ClassName));
      addTo(nest[level - 1], "Top", nest[level]);
    }
    for (OID shelf : nest) {
      for (int i = 0; i < 2; ++i) addTo(shelf, "Bottom", create(Leaf::ClassName));
    }
    return nest;
  }
};

TEST_P(AdoptionCheck, RefusesExactlyTheAncestors) {
  Nests nests;
  nests.first = makeNest();
  nests.second = makeNest();
  nests.box = create(Box::ClassName);
  // Chosen after both nests and the box exist, because the selectors index into them.
  const OID parent = GetParam().parent(nests);
  const OID child = GetParam().child(nests);
  const fx::Snapshot before(model);
  // A refused adoption must name both objects and leave the model as it was. An allowed one must
  // change the parent and lose nothing.
  if (GetParam().refused) {
    EXPECT_OM_THROW(addTo(parent, "Top", child), "Cannot make object " + Oid2String(child) +
                                                     " a child of object " + Oid2String(parent) +
                                                     ": it would become its own ancestor");
    EXPECT_TRUE(fx::Snapshot(model) == before);
  } else {
    // The child may be a root or held elsewhere. In the descendant case first[4] leaves first[3]
    // and goes directly under first[0], which is legal because it moves up.
    addTo(parent, "Top", child);
    EXPECT_EQ(model.getParentOid(child), parent);
    // Every object is still reached from a root: no cycle was closed.
    EXPECT_EQ(fx::Snapshot(model).objects.size(), before.objects.size());
  }
}

// The refused children are first[0] and first[2] under the innermost shelf first[5], and first[2]
// under its own child first[3]. Among the allowed ones, second[1] brings 5 shelves and 10 leaves
// to the innermost shelf, and second[0] brings its whole nest to a root.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdoptionCheck,
    testing::Values(
        Adoption{"OutermostIntoInnermost", [](const Nests& n) { return n.first.back(); },
                 [](const Nests& n) { return n.first.front(); }, true},
        Adoption{"MiddleIntoInnermost", [](const Nests& n) { return n.first.back(); },
                 [](const Nests& n) { return n.first[2]; }, true},
        Adoption{"ParentIntoChild", [](const Nests& n) { return n.first[3]; },
                 [](const Nests& n) { return n.first[2]; }, true},
        Adoption{"FreshSubtreeIntoInnermost", [](const Nests& n) { return n.first.back(); },
                 [](const Nests& n) { return n.box; }, false},
        Adoption{"OtherNestIntoInnermost", [](const Nests& n) { return n.first.back(); },
                 [](const Nests& n) { return n.second[1]; }, false},
        Adoption{"OtherNestIntoOutermost", [](const Nests& n) { return n.first.front(); },
                 [](const Nests& n) { return n.second.front(); }, false},
        Adoption{"DescendantIntoOutermost", [](const Nests& n) { return n.first.front(); },
                 [](const Nests& n) { return n.first[4]; }, false}),
    [](const testing::TestParamInfo<Adoption>& info) { return std::string(info.param.name); });

// The reverse of committing a base class copy: the stored Leaf keeps its class and has no place
// for the weight that a SubLeaf carries.
TEST_F(ModelEdit, UpdateRefusesASubclassCopyOfABaseObject) {
  const OID leaf = create(Leaf::ClassName);
  fx::SubLeaf copy;
  // Identity and owner are set by hand so that the class is the one thing left to refuse.
  copy.setOid(leaf);
  copy.setOwner(&model);
  EXPECT_OM_THROW(model.update(copy),
                  "You cannot replace an object by one of a different class unless it is a base "
                  "class (\"fx::Leaf\" became \"fx::SubLeaf\"");
}

TEST_F(ModelEdit, DroppedChildIsDestroyedWithItsSubtreeAndForgotten) {
  const OID shelf = create(Shelf::ClassName);
  const OID box = create(Box::ClassName);
  addTo(shelf, "Top", box);
  // Read before the box is dropped, as the lid can no longer be reached through it afterwards.
  const OID lid = model.find(box).getComposition("Lid").get();
  const OID user = create(Box::ClassName);
  {
    // Another box refers to the lid, one level below the child to be dropped, so cleaning up must
    // go through the whole subtree and not just its top.
    auto copy = copyOf(user);
    copy->getAssociationRef("Link").push_back(lid);
    model.update(*copy);
  }
  auto copy = copyOf(shelf);
  copy->getCompositionRef("Top").clear();
  // The box is missing from the committed copy and no other parent has taken it, so it is
  // destroyed and not turned back into a root.
  model.update(*copy);
  EXPECT_EQ(model.tryFind(box), nullptr);
  EXPECT_EQ(model.tryFind(lid), nullptr);
  // The user was not committed again; the model itself took the destroyed lid out of its
  // association.
  EXPECT_EQ(model.find(user).getAssociation("Link").size(), 0u);
  EXPECT_TRUE(model.find(shelf).getComposition("Top").empty());
  EXPECT_FALSE(isRoot(box));
}

TEST_F(ModelEdit, TakingOverAChildMovesIt) {
  const OID first = create(Shelf::ClassName);
  const OID second = create(Shelf::ClassName);
  const OID leaf = create(Leaf::ClassName);
  addTo(first, "Top", leaf);
  EXPECT_FALSE(isRoot(leaf));
  // Only the new parent is committed. The model removes the leaf from the first shelf's Top by
  // itself, so an object does not end up with two parents.
  addTo(second, "Bottom", leaf);
  EXPECT_EQ(model.getParentOid(leaf), second);
  EXPECT_TRUE(model.find(first).getComposition("Top").empty());
  EXPECT_NE(model.tryFind(leaf), nullptr);
}

// Shows why the new parent has to be committed first in a move. In the other order the leaf has no
// parent for a moment, and a dropped child is destroyed at once.
TEST_F(ModelEdit, CommittingTheOldParentFirstDestroysTheChild) {
  const OID first = create(Shelf::ClassName);
  const OID second = create(Shelf::ClassName);
  const OID leaf = create(Leaf::ClassName);
  addTo(first, "Top", leaf);
  auto newParent = copyOf(second);
  // Prepared while the leaf still exists; the copy keeps the identity although the object
  // disappears before it is committed.
  newParent->getCompositionRef("Top").push_back(leaf);
  auto oldParent = copyOf(first);
  oldParent->getCompositionRef("Top").clear();
  model.update(*oldParent);
  EXPECT_EQ(model.tryFind(leaf), nullptr);
  EXPECT_OM_THROW(model.update(*newParent),
                  "findRef: Object with id " + Oid2String(leaf) + " not found");
}

// Both compositions change in one commit. The leaf is gone from Top but present in Bottom of the
// same object, so it counts as kept: it is not destroyed, and the roots stay the same.
TEST_F(ModelEdit, MovingWithinTheParentTouchesNoIndex) {
  const OID shelf = create(Shelf::ClassName);
  const OID leaf = create(Leaf::ClassName);
  addTo(shelf, "Top", leaf);
  const fx::Snapshot before(model);
  auto copy = copyOf(shelf);
  copy->getCompositionRef("Top").clear();
  copy->getCompositionRef("Bottom").push_back(leaf);
  model.update(*copy);
  EXPECT_EQ(model.getParentOid(leaf), shelf);
  EXPECT_EQ(model.find(leaf).getParentComposition(), "Bottom");
  EXPECT_EQ(fx::Snapshot(model).roots, before.roots);
}

TEST_F(ModelEdit, AssociationsMaintainTheUserIndex) {
  const OID box = create(Box::ClassName);
  const OID target = create(Leaf::ClassName);
  // One copy serves two commits: the first makes the box a user of the target, the second, with
  // Link cleared, takes it off again.
  auto copy = copyOf(box);
  copy->getAssociationRef("Link").push_back(target);
  model.update(*copy);
  EXPECT_EQ(model.getUserOids(target), (OidSet{box}));
  copy->getAssociationRef("Link").clear();
  model.update(*copy);
  EXPECT_TRUE(model.getUserOids(target).empty());
}

// Shortens the calls that set an association in place. An empty list gives an empty value, which
// clears the association.
om::AssociationValue holding(std::initializer_list<OID> ids) {
  om::AssociationValue value;
  for (OID id : ids) value.push_back(id);
  return value;
}

// A target stays a user's while any association of it still holds the target.
TEST_F(ModelEdit, SettingAnAssociationInPlaceMaintainsTheUserIndex) {
  const OID box = create(Box::ClassName);
  const OID kept = create(Leaf::ClassName);
  const OID dropped = create(Leaf::ClassName);
  // kept goes into Others and Link, dropped into Others alone, so clearing Others must affect the
  // two differently.
  model.setAssociation(box, Box::OthersAssociation, holding({kept, dropped}));
  model.setAssociation(box, Box::LinkAssociation, holding({kept}));
  EXPECT_EQ(model.find(box).getAssociation(Box::OthersAssociation).asOidVec(),
            (OidVec{kept, dropped}));
  EXPECT_EQ(model.getUserOids(dropped), (OidSet{box}));

  model.setAssociation(box, Box::OthersAssociation, holding({}));
  // Link still holds kept, so the box must stay its user. An index that dropped the user with the
  // first association would fail here.
  EXPECT_EQ(model.getUserOids(kept), (OidSet{box}));
  EXPECT_TRUE(model.getUserOids(dropped).empty());
  model.setAssociation(box, Box::LinkAssociation, holding({}));
  EXPECT_TRUE(model.getUserOids(kept).empty());
}

// The value is written by property name with no clone and commit in between. Weight belongs to the
// SubLeaf level, so the write must reach the object's real class.
TEST_F(ModelEdit, SettingAPropertyInPlaceWritesTheStoredObject) {
  const OID id = create(fx::SubLeaf::ClassName);
  model.setProperty(id, fx::SubLeaf::WeightProperty,
                    om::PropertyValueBase(new ozm::PropertyValue(7)));
  EXPECT_EQ(om::AsType<fx::SubLeaf>(model.find(id)).getWeight(), 7);
}

TEST_F(ModelEdit, RefusedInPlaceSetsLeaveTheModelUnchanged) {
  const OID box = create(Box::ClassName);
  const OID leaf = create(Leaf::ClassName);
  // Link is filled first so that an empty value applied in spite of a refusal would change the
  // snapshot.
  model.setAssociation(box, Box::LinkAssociation, holding({leaf}));
  const fx::Snapshot before(model);
  // An integer, which suits neither the unknown property nor the name, which is text.
  const om::PropertyValueBase number(new ozm::PropertyValue(3));
  EXPECT_OM_THROW(model.setAssociation(424242424, Box::LinkAssociation, holding({})),
                  "findRef: Object with id 424242424 not found");
  EXPECT_OM_THROW(model.setAssociation(box, "Nothing", holding({})),
                  "Association \"Nothing\" not found");
  // Link takes at most one target. Two are refused as a whole, without keeping the first.
  EXPECT_OM_THROW(model.setAssociation(box, Box::LinkAssociation, holding({leaf, box})),
                  "Too many elements in association");
  EXPECT_OM_THROW(model.setProperty(424242424, Leaf::NameProperty, number),
                  "findRef: Object with id 424242424 not found");
  EXPECT_OM_THROW(model.setProperty(leaf, "Nothing", number), "Property \"Nothing\" not found");
  EXPECT_OM_THROW(model.setProperty(leaf, Leaf::NameProperty, number), "Incorrect property type");
  EXPECT_TRUE(fx::Snapshot(model) == before);
}

// Appending in place ends as committing a copy with the children appended would: a child the
// list holds, or that comes twice, joins once; one held elsewhere moves; a root is adopted.
TEST_F(ModelEdit, AppendingChildrenInPlaceEndsAsTheCommittedCopy) {
  const OID shelf = create(Shelf::ClassName);
  const OID other = create(Shelf::ClassName);
  const OID held = create(Leaf::ClassName);
  const OID moved = create(Leaf::ClassName);
  const OID fresh = create(Leaf::ClassName);
  addTo(shelf, Shelf::TopComposition, held);
  addTo(other, Shelf::TopComposition, moved);

  // Top starts as {held}. fresh is a root and is adopted, held is already there, moved is taken
  // from the other shelf, and the second fresh is skipped, which leaves {held, fresh, moved}.
  model.appendChildren(shelf, Shelf::TopComposition, {fresh, held, moved, fresh});
  EXPECT_EQ(model.find(shelf).getComposition(Shelf::TopComposition).asOidVec(),
            (OidVec{held, fresh, moved}));
  EXPECT_TRUE(model.find(other).getComposition(Shelf::TopComposition).empty());
  for (OID child : {held, moved, fresh}) EXPECT_EQ(model.getParentOid(child), shelf) << child;
  // fresh was a root before and must have left the set; moved and held had parents and must not
  // have entered it.
  EXPECT_EQ(model.getRootOids(), (OidSet{shelf, other}));
  EXPECT_EQ(model.find(fresh).getParentComposition(), Shelf::TopComposition);

  // Many one at a time, as files join a model's root: each at the end, in order.
  OidVec more;
  for (int i = 0; i < 100; ++i) {
    more.push_back(create(Leaf::ClassName));
    model.appendChildren(shelf, Shelf::BottomComposition, {more.back()});
  }
  EXPECT_EQ(model.find(shelf).getComposition(Shelf::BottomComposition).asOidVec(), more);
  // An empty list is accepted and changes nothing.
  model.appendChildren(shelf, Shelf::BottomComposition, {});
  EXPECT_EQ(model.find(shelf).getComposition(Shelf::BottomComposition).size(), more.size());
}

TEST_F(ModelEdit, RefusedAppendsLeaveTheModelUnchanged) {
  const OID shelf = create(Shelf::ClassName);
  const OID inner = create(Shelf::ClassName);
  const OID box = create(Box::ClassName);
  const OID leaf = create(Leaf::ClassName);
  // Makes shelf an ancestor of inner, which the cycle case in the table needs.
  addTo(shelf, Shelf::TopComposition, inner);
  const fx::Snapshot before(model);
  // Where a list has two children, the first is acceptable and the second is not. The leaf must
  // then still be a root, so the whole list has to be checked before the first child is adopted.
  // The Lid case fails on the count: the box already has its one lid.
  const struct {
    OID parent;
    std::string composition;
    OidVec children;
    std::string message;
  } refusals[] = {
      {424242424, Shelf::TopComposition, {leaf}, "findRef: Object with id 424242424 not found"},
      {shelf, "Nothing", {leaf}, "Composition \"Nothing\" not found"},
      {shelf, Shelf::TopComposition, {leaf, NULL_OID}, "id may not be NULL_OID"},
      {box, Box::LidComposition, {leaf}, "Too many elements in composition"},
      {shelf,
       Shelf::TopComposition,
       {leaf, 747474747},
       "findRef: Object with id 747474747 not found"},
      {inner,
       Shelf::TopComposition,
       {leaf, shelf},
       "Cannot make object " + Oid2String(shelf) + " a child of object " + Oid2String(inner) +
           ": it would become its own ancestor"},
      {shelf,
       Shelf::BottomComposition,
       {shelf},
       "Cannot make object " + Oid2String(shelf) + " a child of object " + Oid2String(shelf) +
           ": it would become its own ancestor"},
  };
  // One snapshot serves all cases, because a refusal that changed nothing leaves the same start
  // for the next.
  for (const auto& refusal : refusals) {
    EXPECT_OM_THROW(model.appendChildren(refusal.parent, refusal.composition, refusal.children),
                    refusal.message);
    EXPECT_TRUE(fx::Snapshot(model) == before) << refusal.message;
  }
}

TEST_F(ModelEdit, DestroyRefusesToEmptyARequiredComposition) {
  const OID box = create(Box::ClassName);
  const OID lid = model.find(box).getComposition("Lid").get();
  const fx::Snapshot before(model);
  // The lid is the one entry of a 1..1 composition, so removing it alone would leave the box
  // without a required child.
  EXPECT_OM_THROW(model.destroyRecursive(lid),
                  "Cannot remove object " + Oid2String(lid) +
                      " because its parent cannot lose another child without becoming invalid");
  EXPECT_TRUE(fx::Snapshot(model) == before);
  EXPECT_OM_THROW(model.destroyRecursive(747474747), "findRef: Object with id 747474747 not found");
  // Destroying the box takes the lid with it. The rule about required children protects a parent
  // that stays, so it does not stand in the way here.
  model.destroyRecursive(box);
  EXPECT_TRUE(model.getRootOids().empty());
  EXPECT_EQ(model.tryFind(lid), nullptr);
}

TEST_F(ModelEdit, DestroyCleansOutsideUsersOnly) {
  const OID box = create(Box::ClassName);
  const OID item = create(Leaf::ClassName);
  addTo(box, "Items", item);
  const OID lid = model.find(box).getComposition("Lid").get();
  const OID outside = create(Box::ClassName);
  // Both boxes refer to item and lid, so the first box is a user of its own children and the other
  // a user from outside.
  for (OID user : {box, outside}) {
    auto copy = copyOf(user);
    copy->getAssociationRef("Others").push_back(item);
    copy->getAssociationRef("Others").push_back(lid);
    model.update(*copy);
  }
  // The item leaves the box's Items and the Others of both boxes. The lid stays in the first box's
  // Others, as the next line checks.
  model.destroyRecursive(item);  // a child of a 0..* composition
  EXPECT_EQ(model.find(box).getAssociation("Others").asOidVec(), (OidVec{lid}));
  EXPECT_TRUE(model.find(box).getComposition("Items").empty());
  model.destroyRecursive(box);
  // Empty after two steps: item went when it was destroyed, and lid now went with the box.
  EXPECT_TRUE(model.find(outside).getAssociation("Others").size() == 0);
  EXPECT_EQ(model.getRootOids(), (OidSet{outside}));
  EXPECT_EQ(model.tryFind(lid), nullptr);
}

}  // namespace
