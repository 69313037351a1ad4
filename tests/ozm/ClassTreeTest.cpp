// The class tree and creation by name: every class is creatable, the run-time type and the
// class-name ancestry agree for every pair of classes, and mandatory children are created.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Factory.g.h"
#include "tests/ozm/AllClassNames.h"

namespace {

struct ClassInfo {
  std::string className;
  std::function<bool(const om::Object&)> isInstance;
};

const std::vector<ClassInfo>& allClasses() {
#define OZM_CLASS_INFO(Class)          \
  {std::string(ozm::Class::ClassName), \
   [](const om::Object& object) { return dynamic_cast<const ozm::Class*>(&object) != nullptr; }},
  static const std::vector<ClassInfo> classes = {OZM_TEST_ALL_CLASSES(OZM_CLASS_INFO)};
#undef OZM_CLASS_INFO
  return classes;
}

TEST(ClassTree, HasTheSeventyFourClassesWithPrefixedNames) {
  ASSERT_EQ(allClasses().size(), 74u);
  EXPECT_EQ(ozm::File::ClassName, "ozm::File");
  EXPECT_EQ(ozm::ComponentDeclaration::ClassName, "ozm::ComponentDeclaration");
  EXPECT_EQ(ozm::InterfaceInstance::ClassName, "ozm::InterfaceInstance");
}

TEST(ClassTree, DynamicCastAndIsDerivedFromAgreeForEveryPair) {
  ozm::Factory factory;
  for (const ClassInfo& object : allClasses()) {
    std::unique_ptr<om::Object> instance(factory.create(object.className));
    EXPECT_TRUE(instance->isDerivedFrom("om::Object"));
    for (const ClassInfo& target : allClasses()) {
      EXPECT_EQ(target.isInstance(*instance), instance->isDerivedFrom(target.className))
          << object.className << " as " << target.className;
    }
  }
}

TEST(ClassTree, BasesAndLeavesAnswerTheirAncestry) {
  ozm::ParameterDeclaration parameter;
  EXPECT_NE(dynamic_cast<const ozm::VariableDeclaration*>(&parameter), nullptr);
  EXPECT_NE(dynamic_cast<const ozm::Location*>(&parameter), nullptr);
  ozm::File file;
  EXPECT_EQ(dynamic_cast<const ozm::Location*>(static_cast<om::Object*>(&file)), nullptr);
}

class Creation : public ::testing::Test {
 protected:
  /// The classes of the created tree in creation order, which identities preserve.
  std::vector<std::string> createdClasses(const std::string& className) {
    const om::Object& created = model.createRecursive(className);
    om::ConstObjectVec tree = model.getTreeVec(created);
    std::sort(tree.begin(), tree.end(),
              [](const om::Object* a, const om::Object* b) { return a->getOid() < b->getOid(); });
    std::vector<std::string> names;
    for (const om::Object* object : tree) names.push_back(object->getClassName());
    return names;
  }

  ozm::Factory factory;
  om::ObjectModel model{factory};
};

TEST_F(Creation, EveryClassWithItsMandatoryChildrenMakesOneHundredTwentyEightObjects) {
  std::size_t total = 0;
  for (const ClassInfo& info : allClasses()) total += createdClasses(info.className).size();
  EXPECT_EQ(total, 128u);
  EXPECT_EQ(model.getRootOids().size(), 74u);
}

TEST_F(Creation, ActionStatementCreatesItsChainDepthFirst) {
  EXPECT_EQ(createdClasses("ozm::ActionStatement"),
            (std::vector<std::string>{"ozm::ActionStatement", "ozm::ActionExpression",
                                      "ozm::EventInstance", "ozm::EventReference"}));
}

TEST_F(Creation, ChildrenComeInMemberNameOrderNotDeclarationOrder) {
  // Variable is declared first, but "Value" sorts before "Variable".
  EXPECT_EQ(createdClasses("ozm::AssignmentExpression"),
            (std::vector<std::string>{"ozm::AssignmentExpression", "ozm::Expression",
                                      "ozm::VariableReference"}));
  EXPECT_EQ(createdClasses("ozm::BooleanAndExpression"),
            (std::vector<std::string>{"ozm::BooleanAndExpression", "ozm::Expression",
                                      "ozm::Expression"}));
}

TEST_F(Creation, OptionalAndListMembersStayEmpty) {
  EXPECT_EQ(createdClasses("ozm::IfStatement"),
            (std::vector<std::string>{"ozm::IfStatement", "ozm::BehaviourStatement"}));
  for (const char* name :
       {"ozm::Root", "ozm::Namespace", "ozm::ComponentDeclaration", "ozm::InterfaceDeclaration"}) {
    EXPECT_EQ(createdClasses(name).size(), 1u) << name;
  }
  EXPECT_EQ(createdClasses("ozm::InternalDeclaration"),
            (std::vector<std::string>{"ozm::InternalDeclaration", "ozm::InterfaceReference"}));
}

}  // namespace
