// The factory knows exactly the 74 class names and numbers and refuses every other name and
// number.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "objectmodel/OMException.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Factory.g.h"
#include "tests/CaseNames.h"
#include "tests/ozm/AllClassNames.h"

namespace {

// Creates objects of the metamodel through the factory, by name and by number, and checks that
// name, number and dynamic type agree. A macro turns the shared class list into a table of these
// entries, so the list decides what is covered. The remaining tests check that creations are
// distinct and that unknown names and numbers end in an exception.
struct KnownClass {
  std::string_view className;
  bool (*isInstance)(const om::Object&);
  om::ClassId id;
};

TEST(Factory, CreatesEveryClassByItsName) {
#define OZM_KNOWN_CLASS(Class)                                                         \
  {ozm::Class::ClassName,                                                              \
   [](const om::Object& o) { return dynamic_cast<const ozm::Class*>(&o) != nullptr; }, \
   ozm::Class::ClassIds.first},
  // The lambdas capture nothing, so they convert to the plain function pointers the table stores.
  const KnownClass known[] = {OZM_TEST_ALL_CLASSES(OZM_KNOWN_CLASS)};
#undef OZM_KNOWN_CLASS
  ozm::Factory factory;
  for (const KnownClass& entry : known) {
    EXPECT_TRUE(factory.canCreate(entry.className));
    std::unique_ptr<om::Object> object(factory.create(entry.className));
    EXPECT_EQ(object->getClassName(), entry.className);
    // The cast would also succeed for a subclass; together with the name comparison it pins the
    // exact class.
    EXPECT_TRUE(entry.isInstance(*object)) << entry.className;
    EXPECT_EQ(object->tryGetOwner(), nullptr);
    std::unique_ptr<om::Object> byNumber(factory.create(entry.id));
    EXPECT_EQ(byNumber->getClassName(), entry.className);
    EXPECT_EQ(byNumber->getClassId(), entry.id);
    // Identities are handed out consecutively, so this holds just because no other object is
    // created between the two calls.
    EXPECT_EQ(byNumber->getOid(), object->getOid() + 1);
  }
}

TEST(Factory, TwoCreationsGiveTwoObjects) {
  ozm::Factory factory;
  std::unique_ptr<om::Object> first(factory.create("ozm::File"));
  std::unique_ptr<om::Object> second(factory.create("ozm::File"));
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(second->getOid(), first->getOid() + 1);
  EXPECT_EQ(dynamic_cast<ozm::File&>(*first).getName(), "");
}

class UnknownName : public ::testing::TestWithParam<std::string> {};

TEST_P(UnknownName, IsRefusedWithTheNameQuoted) {
  ozm::Factory factory;
  // Both entry points must agree: canCreate() answers false, while create() throws for the same
  // name.
  EXPECT_FALSE(factory.canCreate(GetParam()));
  try {
    factory.create(GetParam());
    FAIL() << "created " << GetParam();
  } catch (const om::OMException& error) {
    EXPECT_EQ(std::string(error.what()), "Unkown class name \"" + GetParam() + "\"");
  }
}

TEST(Factory, RefusesEveryNumberOutsideTheMetamodel) {
  ozm::Factory factory;
  // om::Object's number, the first after the last class, and the number of no class.
  for (const om::ClassId id : {om::ObjectClassId, om::ClassId{75}, om::NoClassId}) {
    try {
      // Frees the object in case a number is accepted after all.
      delete factory.create(id);
      ADD_FAILURE() << "created number " << id;
    } catch (const om::OMException& error) {
      EXPECT_EQ(std::string(error.what()), "Unknown class number " + std::to_string(id));
    }
  }
}

// Near misses in prefix, case and surrounding blanks show that names are matched exactly, without
// trimming.
INSTANTIATE_TEST_SUITE_P(Names, UnknownName,
                         ::testing::Values("om::Object", "File", "ozm::file", "", "ozm::File ",
                                           " ozm::File", "ozm::"),
                         testnames::PrintedCase());

}  // namespace
