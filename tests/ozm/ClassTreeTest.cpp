// The class tree and creation by name and number: every class is creatable, the run-time type,
// the class numbers and the class-name ancestry agree for every pair of classes, and mandatory
// children are created.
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

// One row for each class, pairing its name with two independent ways to ask whether an object is
// of that class, so that the tests can compare them.
struct ClassInfo {
  std::string className;
  // Answers with dynamic_cast, which takes the C++ inheritance itself as the measure for the other
  // answers.
  std::function<bool(const om::Object&)> isInstance;
  /// The same question by class numbers, as every cast asks it.
  std::function<bool(const om::Object&)> isNumberedInstance;
  // The class's own number comes first, and the rest of the range covers the classes derived from
  // it.
  om::ClassRange ids;
};

// The table is a function-local static, so it is built on the first call and the returned
// reference stays valid for all tests.
const std::vector<ClassInfo>& allClasses() {
// Expanded once for each name in the class list. The lambdas need no captures because the class is
// written into their bodies.
#define OZM_CLASS_INFO(Class)                                                                    \
  {std::string(ozm::Class::ClassName),                                                           \
   [](const om::Object& object) { return dynamic_cast<const ozm::Class*>(&object) != nullptr; }, \
   [](const om::Object& object) { return om::IsType<ozm::Class>(object); }, ozm::Class::ClassIds},
  static const std::vector<ClassInfo> classes = {OZM_TEST_ALL_CLASSES(OZM_CLASS_INFO)};
#undef OZM_CLASS_INFO
  return classes;
}

TEST(ClassTree, HasTheSeventyFourClassesWithPrefixedNames) {
  // The count is fixed here, so adding or removing a class means changing this number and the
  // totals in the creation tests.
  ASSERT_EQ(allClasses().size(), 74u);
  EXPECT_EQ(ozm::File::ClassName, "ozm::File");
  EXPECT_EQ(ozm::ComponentDeclaration::ClassName, "ozm::ComponentDeclaration");
  EXPECT_EQ(ozm::InterfaceInstance::ClassName, "ozm::InterfaceInstance");
}

// Checks ordered pairs, 74 times 74, so both base as derived and derived as base are covered. The
// dynamic_cast result is the expected value for the name, number and definition tests.
TEST(ClassTree, DynamicCastIsDerivedFromAndClassNumbersAgreeForEveryPair) {
  ozm::Factory factory;
  for (const ClassInfo& object : allClasses()) {
    // The factory makes a single object outside any model, so the test has to own and delete it.
    std::unique_ptr<om::Object> instance(factory.create(object.className));
    EXPECT_TRUE(instance->isDerivedFrom("om::Object"));
    for (const ClassInfo& target : allClasses()) {
      std::unique_ptr<om::Object> other(factory.create(target.className));
      const bool derived = target.isInstance(*instance);
      const std::string pair = object.className + " as " + target.className;
      EXPECT_EQ(derived, instance->isDerivedFrom(target.className)) << pair;
      EXPECT_EQ(derived, target.isNumberedInstance(*instance)) << pair;
      EXPECT_EQ(derived, instance->getDefinition().isDerivedFrom(other->getDefinition())) << pair;
    }
  }
}

TEST(ClassTree, NumbersArePreOrderWithEachClassFirstInItsRange) {
  // Class numbers start at 1, so the vector has one extra element and index 0 stays unused.
  std::vector<bool> taken(allClasses().size() + 1, false);
  for (const ClassInfo& info : allClasses()) {
    // These two checks are fatal because the number is used as an index just below.
    ASSERT_GE(info.ids.first, 1u) << info.className;
    ASSERT_LE(info.ids.last, allClasses().size()) << info.className;
    EXPECT_LE(info.ids.first, info.ids.last) << info.className;
    // With 74 distinct first numbers, all between 1 and 74, each number belongs to exactly one
    // class.
    EXPECT_FALSE(taken[info.ids.first]) << info.className;
    taken[info.ids.first] = true;
  }
  // Two ranges are nested or apart: a class test never answers for a class outside the tree.
  for (const ClassInfo& a : allClasses()) {
    for (const ClassInfo& b : allClasses()) {
      const bool apart = a.ids.last < b.ids.first || b.ids.last < a.ids.first;
      // When a contains the start of b, b must also end inside a; otherwise b must contain the
      // start of a. Ranges 2 to 5 and 4 to 6 are not apart, and 6 lies beyond 5, so such a pair
      // would fail.
      const bool nested =
          a.ids.contains(b.ids.first) ? b.ids.last <= a.ids.last : b.ids.contains(a.ids.first);
      EXPECT_TRUE(apart || nested) << a.className << " and " << b.className;
    }
  }
}

TEST(ClassTree, BasesAndLeavesAnswerTheirAncestry) {
  ozm::ParameterDeclaration parameter;
  EXPECT_NE(dynamic_cast<const ozm::VariableDeclaration*>(&parameter), nullptr);
  EXPECT_NE(dynamic_cast<const ozm::Location*>(&parameter), nullptr);
  ozm::File file;
  // The cast starts from the common base, so the run-time type decides, and a File is not a
  // Location.
  EXPECT_EQ(dynamic_cast<const ozm::Location*>(static_cast<om::Object*>(&file)), nullptr);
}

class Creation : public ::testing::Test {
 protected:
  /// The classes of the created tree in creation order, which identities preserve.
  std::vector<std::string> createdClasses(const std::string& className) {
    return inCreationOrder(model.createRecursive(className));
  }

  // The order of getTreeVec is not relied on. Sorting by oid recovers the creation order, because
  // oids grow as objects are made.
  std::vector<std::string> inCreationOrder(const om::Object& created) {
    om::ConstObjectVec tree = model.getTreeVec(created);
    std::sort(tree.begin(), tree.end(),
              [](const om::Object* a, const om::Object* b) { return a->getOid() < b->getOid(); });
    std::vector<std::string> names;
    for (const om::Object* object : tree) names.push_back(object->getClassName());
    return names;
  }

  // Must be declared before the model, which is constructed from it and is destroyed first.
  ozm::Factory factory;
  om::ObjectModel model{factory};
};

TEST_F(Creation, EveryClassWithItsMandatoryChildrenMakesOneHundredTwentyEightObjects) {
  std::size_t total = 0;
  for (const ClassInfo& info : allClasses()) total += createdClasses(info.className).size();
  // The 74 requested objects bring 54 mandatory descendants with them.
  EXPECT_EQ(total, 128u);
  // Each requested object stays in the model as a root of its own, while the children created with
  // it are not roots.
  EXPECT_EQ(model.getRootOids().size(), 74u);
}

// The first number of a range stands for the class itself, not for a derived one, so creating by
// it must give the same tree as creating by name.
TEST_F(Creation, ByNumberMakesTheSameTreeAsByName) {
  for (const ClassInfo& info : allClasses()) {
    const om::Object& created = model.createRecursive(info.ids.first);
    EXPECT_EQ(created.getClassId(), info.ids.first);
    EXPECT_EQ(inCreationOrder(created), createdClasses(info.className)) << info.className;
  }
}

// Each object in this chain has one mandatory child, so a single call makes four objects.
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
  // Both operands are mandatory and get the plain Expression class, which tests elsewhere replace
  // with a concrete expression.
  EXPECT_EQ(createdClasses("ozm::BooleanAndExpression"),
            (std::vector<std::string>{"ozm::BooleanAndExpression", "ozm::Expression",
                                      "ozm::Expression"}));
}

// A child is created here only where a member requires one. The four container classes therefore
// come out alone, while IfStatement and InternalDeclaration bring one child each.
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
