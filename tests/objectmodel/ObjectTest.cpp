// Objects on their own: class information, member values by name, copies, comparison,
// validation, visiting, and the class definition registry.
#include <gtest/gtest.h>

#include "tests/objectmodel/Fixture.h"
#include "tests/objectmodel/OmExpect.h"

namespace {

using fx::Box;
using fx::Leaf;

// Reaches the protected parts that the object model uses.
struct Exposed : om::Object {
  using om::Object::conservativeAssign;
  Exposed() = default;
};

TEST(PlainObject, HasNoMembersAndItsBaseClassName) {
  om::Object object;
  EXPECT_EQ(object.getClassName(), "om::Object");
  EXPECT_EQ(object.getClassNameForSerialization(), "om::Object");
  EXPECT_TRUE(object.isDerivedFrom("om::Object"));
  EXPECT_FALSE(object.isDerivedFrom("fx::Leaf"));
  EXPECT_TRUE(object.getAssociations().empty());
  EXPECT_TRUE(object.getCompositions().empty());
  EXPECT_OM_THROW(object.getProperty("Name"), "Property \"Name\" not found");
  // The value itself is well formed; the unknown name alone causes the refusal.
  EXPECT_OM_THROW(object.setProperty("Name", om::PropertyValueBase(new ozm::PropertyValue(1))),
                  "Property \"Name\" not found");
  // Two separate objects return the same address, so the definition belongs to the class and is
  // not built per object.
  EXPECT_EQ(&object.getDefinition(), &om::Object().getDefinition());
  std::unique_ptr<om::Object> clone(object.clone());
  EXPECT_EQ(clone->getOid(), object.getOid());
}

// Holds only while nothing else draws an identity in between. If first has n, second has n + 1,
// the copy has n again, and the next one drawn is n + 2.
TEST(PlainObject, IdentitiesAreConsecutiveAndCopiesKeepThem) {
  om::Object first;
  om::Object second;
  EXPECT_EQ(second.getOid(), first.getOid() + 1);
  const om::Object copy(first);
  EXPECT_EQ(copy.getOid(), first.getOid());
  const OID next = om::OidGenerator::instance().getNewOid();
  EXPECT_EQ(next, second.getOid() + 1) << "copying draws no identity";
}

TEST(ObjectMembers, MemberTypesAndDefaults) {
  const Box box;
  EXPECT_EQ(box.getMemberType("Lid"), om::memComposition);
  EXPECT_EQ(box.getMemberType("Link"), om::memAssociation);
  EXPECT_EQ(box.getMemberType("Nothing"), om::memNone);
  EXPECT_EQ(Leaf().getMemberType("Name"), om::memProperty);
  // A name belongs to one kind of member here, so the association and property questions both deny
  // "Items".
  EXPECT_TRUE(box.hasComposition("Items"));
  EXPECT_FALSE(box.hasAssociation("Items"));
  EXPECT_FALSE(box.hasProperty("Items"));
  // The two compositions are "Lid" and "Items", the two associations "Link" and "Others".
  EXPECT_EQ(box.getCompositionDefs().size(), 2u);
  EXPECT_EQ(box.getAssociationDefs().size(), 2u);
  EXPECT_TRUE(box.getPropertyDefs().empty());
  EXPECT_EQ(box.getComposition("Lid").size(), 0u) << "constructed empty; the model fills it";
  fx::SubLeaf sub;
  EXPECT_EQ(sub.getName(), "");
  EXPECT_EQ(sub.getWeight(), 0);
  EXPECT_TRUE(sub.isDerivedFrom(Leaf::ClassName));
}

// Lookups are separate per kind: "Lid" exists as a composition and is still refused as an
// association, and "Link" the other way round. The message names the kind that was searched.
TEST(ObjectMembers, UnknownNamesAreRefused) {
  Box box;
  const Box& constBox = box;
  EXPECT_OM_THROW(constBox.getAssociation("Lid"), "Association \"Lid\" not found");
  EXPECT_OM_THROW(constBox.getComposition("Link"), "Composition \"Link\" not found");
  EXPECT_OM_THROW(box.getAssociationRef("Lid"), "Association \"Lid\" not found");
  EXPECT_OM_THROW(box.getCompositionRef("Link"), "Composition \"Link\" not found");
  EXPECT_OM_THROW(box.setComposition("X", om::CompositionValue()), "Composition \"X\" not found");
  EXPECT_OM_THROW(box.setAssociation("X", om::AssociationValue()), "Association \"X\" not found");
  EXPECT_OM_THROW(box.getAssociationAsOidSet("X"), "Association \"X\" not found");
  EXPECT_OM_THROW(box.getCompositionObjects("X"), "Composition \"X\" not found");
}

TEST(ObjectMembers, SettersCheckMultiplicitiesWithoutAModel) {
  Box box;
  om::CompositionValue two;
  two.push_back(1000001);
  two.push_back(1000002);
  // A lid is required and single, so both an empty value and the value with two entries are
  // refused.
  EXPECT_OM_THROW(box.setComposition("Lid", om::CompositionValue()),
                  "Too few elements in composition");
  EXPECT_OM_THROW(box.setComposition("Lid", two), "Too many elements in composition");
  // A refused setter leaves the member as it was, here still empty from construction.
  EXPECT_EQ(box.getComposition("Lid").size(), 0u);
  box.setComposition("Items", two);  // objects that exist nowhere are accepted
  EXPECT_EQ(box.getComposition("Items"), two);

  om::AssociationValue links;
  links.push_back(5);
  links.push_back(6);
  // "Link" takes at most one target, while "Others" accepts the same two. Neither 5 nor 6 has to
  // exist, as there is no model to ask.
  EXPECT_OM_THROW(box.setAssociation("Link", links), "Too many elements in association");
  box.setAssociation("Others", links);
  EXPECT_EQ(box.getAssociation("Others"), links);
}

TEST(ObjectMembers, RemovalAndSearchAcrossMembers) {
  Box box;
  box.getAssociationRef("Others").push_back(4);
  box.getAssociationRef("Others").push_back(4);
  box.getAssociationRef("Link").push_back(4);
  box.getAssociationRef("Others").push_back(9);
  // The result is a set over all associations, so the three entries for 4 count once.
  EXPECT_EQ(box.getAllAssociations(), (OidSet{4, 9}));
  // Removes every entry for the identity in every association: "Others" goes from 4, 4, 9 to 9,
  // and "Link" becomes empty.
  box.removeAssociation(4);
  EXPECT_EQ(box.getAssociation("Others").asOidVec(), (OidVec{9}));
  EXPECT_EQ(box.getAssociation("Link").size(), 0u);

  box.getCompositionRef("Items").push_back(3);
  box.getCompositionRef("Items").push_back(1);
  box.getCompositionRef("Lid").push_back(2);
  EXPECT_EQ(box.getAllChildren(), (OidSet{1, 2, 3}));
  EXPECT_EQ(box.getCompositionAsOidSet("Items"), (OidSet{1, 3}));
  EXPECT_EQ(box.findCompositionWithObject(2), "Lid");
  EXPECT_EQ(box.findCompositionWithObject(3), "Items");
  // An identity held by no composition gives an empty name and not an exception, so callers have
  // to test for it.
  EXPECT_EQ(box.findCompositionWithObject(99), "");
  // The composition need not be named: 3 is taken out of "Items", and 1 and the lid's 2 remain.
  box.removeChild(3);
  EXPECT_EQ(box.getAllChildren(), (OidSet{1, 2}));
}

// Questions about parents and users are answered by the owning model, so an object outside a model
// cannot answer them.
TEST(ObjectMembers, WithoutOwnerStructuralQuestionsFail) {
  Box box;
  EXPECT_OM_THROW(box.getOwner(), "Owner is 0");
  EXPECT_EQ(box.tryGetOwner(), nullptr);
  EXPECT_OM_THROW(box.getParent(), "Owner is 0");
  // The try forms throw as well. Null would mean that there is no parent, which cannot be known
  // without an owner; only tryGetOwner reports the missing owner as null.
  EXPECT_OM_THROW(box.tryGetParent(), "Owner is 0");
  EXPECT_OM_THROW(box.getUsers(), "Owner is 0");
  EXPECT_OM_THROW(box.getUserOids(), "Owner is 0");
  EXPECT_OM_THROW(box.getParentOid(), "Owner is 0");
  EXPECT_OM_THROW(box.getParentComposition(), "Owner is 0");
  EXPECT_OM_THROW(box.getParentOfType("fx::Crate"), "Owner is 0");
  EXPECT_OM_THROW(box.tryGetParentOfType("fx::Crate"), "Owner is 0");
  EXPECT_OM_THROW(box.getParentOfTypeOid("fx::Crate"), "Owner is 0");
  EXPECT_OM_THROW(box.getParentOfTypeAndCast<fx::Crate>(), "Owner is 0");
  EXPECT_TRUE(box.getCompositionObjects("Items").empty()) << "no entry, no owner needed";
  box.getAssociationRef("Others").push_back(5);
  // A single entry is enough to need the owner, because the identity has to be resolved to an
  // object.
  EXPECT_OM_THROW(box.getAssociationObjects("Others"), "Owner is 0");
  EXPECT_OM_THROW(box.getAssociationAsObjectSet("Others"), "Owner is 0");
}

TEST(ObjectComparison, OwnerIdentityAndMembersCount) {
  fx::Factory factory;
  om::ObjectModel model(factory);
  Leaf a;
  a.setName("n");
  // The copy takes the identity too, so the two start out fully equal. The steps below then change
  // owner, identity and name in turn, each defeating one more level of comparison.
  Leaf b(a);
  EXPECT_TRUE(a == b);
  b.setOwner(&model);
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a != b);
  EXPECT_TRUE(a.equalExceptOwner(b));
  b.setOid(a.getOid() + 100);
  EXPECT_FALSE(a.equalExceptOwner(b));
  // Still equal at this level, because both names are "n"; the rename below ends that.
  EXPECT_TRUE(a.equalExceptOwnerAndOid(b));
  b.setName("other");
  EXPECT_FALSE(a.equalExceptOwnerAndOid(b));
  Leaf c(a);
  // Setting the property by name must give the same state as setName, so c stays equal to a, whose
  // owner was never set.
  c.setProperty("Name", om::PropertyValueBase(new ozm::PropertyValue("n")));
  EXPECT_TRUE(a == c);
  c.getAssociations();  // no associations on a leaf: maps equal by name and value
  Box box1;
  // Copied so that both share one identity, which leaves the added entry as the only difference.
  Box box2(box1);
  box2.getCompositionRef("Items").push_back(3);
  EXPECT_TRUE(box1 != box2);
  EXPECT_FALSE(fx::SubLeaf().equalExceptOwnerAndOid(Leaf())) << "class names differ";
}

// A class holds its own members: both assignments take only those that both classes have.
TEST(ObjectAssignment, AssignmentsTakeTheMembersBothClassesHave) {
  Box box;
  box.getCompositionRef("Items").push_back(5);
  box.getAssociationRef("Others").push_back(6);
  // This type adds no members to om::Object, so of all that the box holds only the identity can be
  // taken over.
  Exposed plain;
  plain.conservativeAssign(box, false);
  EXPECT_EQ(plain.getOid(), box.getOid());
  EXPECT_TRUE(plain.getCompositions().empty());
  Exposed target;
  // The cast selects the assignment of the base class, as happens when code handles objects
  // without knowing their class.
  static_cast<om::Object&>(target) = box;
  EXPECT_EQ(target.getOid(), box.getOid());
  EXPECT_TRUE(target.getCompositions().empty());
  // Assignment does not bring in new members: the name stays unknown to the target.
  EXPECT_OM_THROW(target.getComposition("Items"), "Composition \"Items\" not found");
  Box sameClass;
  static_cast<om::Object&>(sameClass) = box;
  // Although assigned through the base class, the members arrive, because both sides are boxes and
  // have them.
  EXPECT_EQ(sameClass.getComposition("Items").get(), 5);
  EXPECT_EQ(sameClass.getAssociation("Others").get(), 6);
  EXPECT_TRUE(sameClass == box);

  Leaf leaf;
  leaf.setName("source");
  Leaf other;
  other = leaf;
  EXPECT_EQ(other.getName(), "source");
  EXPECT_EQ(other.getOid(), leaf.getOid());
  Leaf& self = other;
  // Self-assignment through an alias; the name must survive it.
  other = self;
  EXPECT_EQ(other.getName(), "source");
  fx::SubLeaf sub;
  sub.setWeight(3);
  static_cast<om::Object&>(sub) = leaf;  // properties of the shared level only
  EXPECT_EQ(sub.getName(), "source");
  EXPECT_EQ(sub.getWeight(), 3);
}

TEST(ObjectValidation, NullIdentityFirstThenMembers) {
  fx::Factory factory;
  om::ObjectModel model(factory);
  // Created through the model so that the lid is filled in; a box constructed directly has none
  // and would fail the multiplicity check, as the orphan below does.
  const om::Object& stored = model.createRecursive(Box::ClassName);
  Box box = fx::copyOf<Box>(stored);
  // A marker value: a successful validation must leave the caller's text alone.
  std::string message = "kept";
  EXPECT_TRUE(box.validate(message));
  EXPECT_EQ(message, "kept");
  // The model behind the copy has no object 424242. Validation asks the owner about targets, so
  // the entry is accepted here and reported only below.
  box.getAssociationRef("Link").push_back(424242);
  EXPECT_FALSE(box.validate(message));
  EXPECT_EQ(message, "Association links to non-existent object id 424242");
  // The dangling link is still there, yet the message changes, which shows that the identity is
  // checked before the members.
  box.setOid(NULL_OID);
  EXPECT_FALSE(box.validate(message));
  EXPECT_EQ(message, "Object has NULL_OID as OID");
  // Throws with the same text that validate hands back through its argument.
  EXPECT_OM_THROW(box.check(), "Object has NULL_OID as OID");
  Box orphan;  // no owner: only the multiplicities are checked
  EXPECT_FALSE(orphan.validate(message));
  EXPECT_EQ(message, "Too few elements in composition");
}

// Notes each visited object with the depth at that moment. The level comes from the visitor base
// and is moved by the traversal, not by this type.
struct Recorder : om::ObjectVisitor {
  std::vector<std::pair<OID, int>> seen;
  void visit(const om::Object& object) override { seen.emplace_back(object.getOid(), getLevel()); }
};

TEST(ObjectVisit, ChildrenInAscendingIdentityOrderWithLevels) {
  fx::Factory factory;
  om::ObjectModel model(factory);
  const OID shelf = model.createRecursive(fx::Shelf::ClassName).getOid();
  // Created before the box, so it has the lower identity and must be visited first.
  const OID first = model.createRecursive(Leaf::ClassName).getOid();
  const OID second = model.createRecursive(Box::ClassName).getOid();
  fx::Shelf copy = fx::copyOf<fx::Shelf>(model.find(shelf));
  copy.getCompositionRef("Top").push_back(second);  // the list order is not the visit order
  copy.getCompositionRef("Bottom").push_back(first);
  model.update(copy);
  const OID lid = model.find(second).getComposition("Lid").get();

  Recorder recorder;
  model.find(shelf).accept(recorder);
  using Seen = std::vector<std::pair<OID, int>>;
  // The shelf is at level 0, its two children at 1, and the lid at 2 directly after the box that
  // holds it.
  EXPECT_EQ(recorder.seen, (Seen{{shelf, 0}, {first, 1}, {second, 1}, {lid, 2}}));
  // The level is back at its start once the walk ends, so the same recorder can be used again
  // below.
  EXPECT_EQ(recorder.getLevel(), 0);

  Leaf orphan;  // no children: the owner is never asked
  orphan.accept(recorder);
  EXPECT_EQ(recorder.seen.back().first, orphan.getOid());
}

// Exposes the protected registry operations.
struct OpenDefinition : om::ObjectDefinition {
  using om::ObjectDefinition::defineAssociation;
  using om::ObjectDefinition::defineComposition;
  using om::ObjectDefinition::defineProperty;
};

TEST(ObjectDefinition, RegistryRefusesDuplicatesPerKind) {
  OpenDefinition def;
  const om::PropertyDefinition property(
      ozm::btInt, om::PropertyValueBase(new ozm::PropertyValue(0)),
      om::PropertyDefinition::sfSerialized, om::PropertyDefinition::ufAlwaysUndoable);
  // The definition is built with the name "A" but registered as "X" below; lookups and messages go
  // by the registered name.
  const om::AssociationDefinition association("A", om::AssociationDefinition::atZeroOne, 1,
                                              om::AssociationDefinition::sfSerialized);
  const om::CompositionDefinition composition("A", 0, 0, om::CompositionDefinition::sfSerialized);
  def.defineProperty("X", property);
  def.defineAssociation("X", association, 8);  // kinds do not clash
  def.defineComposition("Y", composition, 16);
  EXPECT_OM_THROW(def.defineProperty("X", property), "A property named \"X\" already exists");
  // The offset differs from the first registration, but the name alone decides.
  EXPECT_OM_THROW(def.defineAssociation("X", association, 24),
                  "An association named \"X\" already exists");
  EXPECT_OM_THROW(def.defineComposition("Y", composition, 24),
                  "A composition named \"Y\" already exists");
  // An assertion that stops the test, because the next line reads the first slot and needs it to
  // exist.
  ASSERT_EQ(def.getAssociationSlots().size(), 1u) << "a refused member takes no slot";
  // The slot keeps offset 8 from the accepted registration; the refused 24 left no trace.
  EXPECT_EQ(def.getAssociationSlots()[0].offset, 8u);
  EXPECT_EQ(def.getCompositionSlots().size(), 1u);
  EXPECT_TRUE(def.getPropertyDef("X") == property);
  EXPECT_TRUE(def.getAssociationDef("X") == association);
  EXPECT_TRUE(def.getCompositionDef("Y") == composition);
  // "Y" is known only as a composition, so a lookup of another kind fails even though the name is
  // in use.
  EXPECT_OM_THROW(def.getPropertyDef("Y"), "getPropertyDef(): property not found: \"Y\"");
  EXPECT_OM_THROW(def.getAssociationDef("Y"), "getAssociationDef(): association not found: \"Y\"");
  EXPECT_OM_THROW(def.getCompositionDef("X"), "getCompositionDef(): composition not found: \"X\"");
  EXPECT_TRUE(def.hasProperty("X") && def.hasAssociation("X") && def.hasComposition("Y"));
  // Without a serialization name of its own, a definition returns the very same string for both.
  EXPECT_EQ(&def.getClassName(), &def.getClassNameForSerialization());
  EXPECT_FALSE(def.isDerivedFrom(""));
}

}  // namespace
