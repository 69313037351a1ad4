// The factory knows exactly the 74 class names and refuses every other name.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "objectmodel/OMException.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Factory.g.h"
#include "tests/ozm/AllClassNames.h"

namespace {

TEST(Factory, CreatesEveryClassByItsName) {
  ozm::Factory factory;
#define OZM_CHECK_CREATE(Class)                                                  \
  {                                                                              \
    EXPECT_TRUE(factory.canCreate(ozm::Class::ClassName));                       \
    std::unique_ptr<om::Object> object(factory.create(ozm::Class::ClassName));   \
    EXPECT_EQ(object->getClassName(), ozm::Class::ClassName);                    \
    EXPECT_NE(dynamic_cast<ozm::Class*>(object.get()), nullptr);                 \
    EXPECT_EQ(object->tryGetOwner(), nullptr);                                   \
  }
  OZM_TEST_ALL_CLASSES(OZM_CHECK_CREATE)
#undef OZM_CHECK_CREATE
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
  EXPECT_FALSE(factory.canCreate(GetParam()));
  try {
    factory.create(GetParam());
    FAIL() << "created " << GetParam();
  } catch (const om::OMException& error) {
    EXPECT_EQ(std::string(error.what()), "Unkown class name \"" + GetParam() + "\"");
  }
}

INSTANTIATE_TEST_SUITE_P(Names, UnknownName,
                         ::testing::Values("om::Object", "File", "ozm::file", "", "ozm::File ",
                                           " ozm::File", "ozm::"));

}  // namespace
