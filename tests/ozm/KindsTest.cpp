// The kinds agree with the class tree: every class reports its own kind, and an object of a
// branch has, within that branch, the kind of its class; the category tables hold the classes
// whose members make them operators.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Factory.g.h"
#include "tests/ozm/AllClassNames.h"

namespace {

// Creates an object of each class through the factory and compares the kinds it reports with the
// class tree. One test covers the kind in the whole model, and one test per branch covers the
// narrower enumeration of that branch. The class lists are macros, expanded here into checks or
// tables, so a class added to a list is checked without further code. Each object is owned by the
// returned pointer and lives just for its own check.
std::unique_ptr<om::Object> make(std::string_view className) {
  ozm::Factory factory;
  return std::unique_ptr<om::Object>(factory.create(className));
}

template <class Root>
ozm::Kind kindOfRoot(const om::Object& object) {
  return om::AsType<Root>(object).getKind();
}

// The tree has two roots, File and Location, without a common base that offers getKind(), so the
// root must be settled before asking.
ozm::Kind kindOfObject(const om::Object& object) {
  if (om::IsType<ozm::File>(object)) return kindOfRoot<ozm::File>(object);
  return kindOfRoot<ozm::Location>(object);
}

TEST(Kinds, EveryClassReportsItsOwnKindInDeclarationOrder) {
  // Counts along the class list, which ties the enumerators to the list order: the first must be 0
  // and the last 73.
  int position = 0;
#define OZM_CHECK_KIND(Class)                                                        \
  EXPECT_EQ(kindOfObject(*make(ozm::Class::ClassName)), ozm::Kind::Class) << #Class; \
  EXPECT_EQ(static_cast<int>(ozm::Kind::Class), position++) << #Class;
  OZM_TEST_ALL_CLASSES(OZM_CHECK_KIND)
#undef OZM_CHECK_KIND
  EXPECT_EQ(position, 74);
}

// For each branch and each class: the class is in the branch's table exactly when it derives
// from the branch's class, and then kindOf() names it.
template <class Branch, class BranchKind>
void expectBranch(const std::vector<std::pair<std::string, BranchKind>>& table) {
  // The transparent comparator lets count() take a class name without building a std::string.
  std::set<std::string, std::less<>> inTable;
  for (const auto& [name, kind] : table) {
    inTable.insert(name);
    const std::unique_ptr<om::Object> object = make(name);
    EXPECT_EQ(ozm::kindOf(om::AsType<Branch>(*object)), kind) << name;
  }
// The loop above proves that the listed classes have the right kind; this pass over the whole
// class list finds omissions. A class that derives from the branch but is missing from its table
// gives false against true and fails.
#define OZM_CHECK_MEMBERSHIP(Class)                           \
  EXPECT_EQ(inTable.count(ozm::Class::ClassName) == 1,        \
            om::IsType<Branch>(*make(ozm::Class::ClassName))) \
      << #Class << " in the branch of " << Branch::ClassName;
  OZM_TEST_ALL_CLASSES(OZM_CHECK_MEMBERSHIP)
#undef OZM_CHECK_MEMBERSHIP
}

// The branch name is pasted into several identifiers, so it must be a bare class name. Guard, for
// example, yields the test BranchOfGuardMatchesTheClassTree, the type GuardKind and the adapter
// OZM_ADD_Guard, which TABLE applies to each of its classes.
#define OZM_CHECK_BRANCH(Branch, TABLE)                             \
  TEST(Kinds, BranchOf##Branch##MatchesTheClassTree) {              \
    std::vector<std::pair<std::string, ozm::Branch##Kind>> table;   \
    auto add = [&](std::string_view name, ozm::Branch##Kind kind) { \
      table.emplace_back(name, kind);                               \
    };                                                              \
    TABLE(OZM_ADD_##Branch)                                         \
    expectBranch<ozm::Branch>(table);                               \
  }

// Each branch needs its own adapter, because the same class has a separate enumerator in every
// branch it belongs to.
#define OZM_ADD_Location(C) add(ozm::C::ClassName, ozm::LocationKind::C);
#define OZM_ADD_Named(C) add(ozm::C::ClassName, ozm::NamedKind::C);
#define OZM_ADD_ModelDeclaration(C) add(ozm::C::ClassName, ozm::ModelDeclarationKind::C);
#define OZM_ADD_PortDeclaration(C) add(ozm::C::ClassName, ozm::PortDeclarationKind::C);
#define OZM_ADD_TypeDeclaration(C) add(ozm::C::ClassName, ozm::TypeDeclarationKind::C);
#define OZM_ADD_VariableDeclaration(C) add(ozm::C::ClassName, ozm::VariableDeclarationKind::C);
#define OZM_ADD_BehaviourStatement(C) add(ozm::C::ClassName, ozm::BehaviourStatementKind::C);
#define OZM_ADD_Guard(C) add(ozm::C::ClassName, ozm::GuardKind::C);
#define OZM_ADD_Expression(C) add(ozm::C::ClassName, ozm::ExpressionKind::C);
#define OZM_ADD_ConstructorStatement(C) add(ozm::C::ClassName, ozm::ConstructorStatementKind::C);

OZM_CHECK_BRANCH(Location, OZM_LOCATION_CLASSES)
OZM_CHECK_BRANCH(Named, OZM_NAMED_CLASSES)
OZM_CHECK_BRANCH(ModelDeclaration, OZM_MODEL_DECLARATION_CLASSES)
OZM_CHECK_BRANCH(PortDeclaration, OZM_PORT_DECLARATION_CLASSES)
OZM_CHECK_BRANCH(TypeDeclaration, OZM_TYPE_DECLARATION_CLASSES)
OZM_CHECK_BRANCH(VariableDeclaration, OZM_VARIABLE_DECLARATION_CLASSES)
OZM_CHECK_BRANCH(BehaviourStatement, OZM_BEHAVIOUR_STATEMENT_CLASSES)
OZM_CHECK_BRANCH(Guard, OZM_GUARD_CLASSES)
OZM_CHECK_BRANCH(Expression, OZM_EXPRESSION_CLASSES)
OZM_CHECK_BRANCH(ConstructorStatement, OZM_CONSTRUCTOR_STATEMENT_CLASSES)

std::vector<std::string> names(std::vector<std::string> list) {
  // Passing the braced list through a call keeps its commas within parentheses, so EXPECT_EQ still
  // sees two arguments. The trailing comma left by OZM_NAME is allowed in such a list.
  return list;
}

TEST(Kinds, OperatorTablesHoldTheClassesWithOperands) {
#define OZM_NAME(C) #C,
  // Vector equality pins the order of the table as well as its content.
  EXPECT_EQ(names({OZM_BINARY_OPERATOR_CLASSES(OZM_NAME)}),
            names({"BooleanAndExpression", "BooleanOrExpression", "IsEqualExpression",
                   "IsNotEqualExpression", "IsLessExpression", "IsLessEqualExpression",
                   "IsGreaterExpression", "IsGreaterEqualExpression", "PlusExpression",
                   "MinusExpression"}));
  EXPECT_EQ(names({OZM_UNARY_OPERATOR_CLASSES(OZM_NAME)}), names({"BooleanNotExpression"}));
#undef OZM_NAME
}

}  // namespace
