// Class tests and verified down-casts by run-time type.
#include <gtest/gtest.h>

#include "tests/objectmodel/Fixture.h"
#include "tests/objectmodel/OmExpect.h"

namespace {

TEST(AsType, AcceptsTheClassAndItsSubclassesOnly) {
  const fx::SubLeaf sub;
  // The static type here is the base class, so the answers below have to come from the run-time
  // type.
  const om::Object& object = sub;
  EXPECT_EQ(&om::AsType<fx::Leaf>(object), static_cast<const fx::Leaf*>(&sub));
  EXPECT_EQ(&om::AsType<fx::SubLeaf>(object), &sub);
  EXPECT_TRUE(om::IsType<fx::Leaf>(object));
  EXPECT_TRUE(om::IsType<om::Object>(object));
  EXPECT_FALSE(om::IsType<fx::Box>(object));
  EXPECT_OM_THROW(om::AsType<fx::Box>(object), "AsType(): Object is not of the requested type.");
  const fx::Leaf leaf;
  EXPECT_OM_THROW(om::AsType<fx::SubLeaf>(leaf), "AsType(): Object is not of the requested type.");
  // An om::Object is a base of Leaf, not a Leaf, so the down-cast has to be refused.
  const om::Object plain;
  EXPECT_FALSE(om::IsType<fx::Leaf>(plain));
  EXPECT_OM_THROW(om::AsType<fx::Leaf>(plain), "AsType(): Object is not of the requested type.");
}

TEST(AsType, SeesLaterUpdatesOfTheStoredObject) {
  fx::Factory factory;
  om::ObjectModel model(factory);
  const fx::Leaf& stored = model.createRecursiveAndCast<fx::Leaf>();
  fx::Leaf copy(stored);
  copy.setName("renamed");
  model.update(copy);
  // The reference was taken before the update, so it shows the new name only if update writes into
  // the stored object; the next check confirms that the address is unchanged.
  EXPECT_EQ(stored.getName(), "renamed");
  EXPECT_EQ(&om::AsType<fx::Leaf>(model.find(stored.getOid())), &stored);
  // The fixture's factory has no branch for om::Object, so the call fails at creation, before a
  // cast could matter.
  EXPECT_OM_THROW(model.createRecursiveAndCast<om::Object>(), "Unkown class name \"om::Object\"");
}

}  // namespace
