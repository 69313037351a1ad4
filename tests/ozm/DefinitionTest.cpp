// Class definitions: ancestry by whole class-name strings, one lazily built definition per
// class, and member definitions with the types, defaults, targets (with their class numbers)
// and multiplicities.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Factory.g.h"
#include "tests/CaseNames.h"

namespace {

// A class name to ask about and whether ParameterDeclaration should count as derived from it.
struct AncestryCase {
  const char* className;
  bool derived;
};

// GoogleTest finds this function through the type of its argument, so it has to stay in the same
// namespace as AncestryCase. The quotes make the empty name and the trailing blank visible in the
// output.
void PrintTo(const AncestryCase& c, std::ostream* out) {
  *out << '"' << c.className << '"';
}

class ParameterDeclarationAncestry : public ::testing::TestWithParam<AncestryCase> {};

TEST_P(ParameterDeclarationAncestry, ComparesWholeNames) {
  // The temporary object is gone after this statement, but the reference stays valid because the
  // definition belongs to the class and not to the object.
  const om::ObjectDefinition& definition = ozm::ParameterDeclaration().getDefinition();
  EXPECT_EQ(definition.isDerivedFrom(GetParam().className), GetParam().derived);
}

// The true cases are the class itself and its ancestors. The false ones include a missing prefix,
// different case, a trailing blank and the empty text, each of which a looser comparison could
// accept.
INSTANTIATE_TEST_SUITE_P(
    Names, ParameterDeclarationAncestry,
    ::testing::Values(AncestryCase{"ozm::ParameterDeclaration", true},
                      AncestryCase{"ozm::VariableDeclaration", true},
                      AncestryCase{"ozm::Named", true}, AncestryCase{"ozm::Location", true},
                      AncestryCase{"om::Object", true}, AncestryCase{"ozm::PortDeclaration", false},
                      AncestryCase{"ozm::File", false}, AncestryCase{"ParameterDeclaration", false},
                      AncestryCase{"ozm::parameterdeclaration", false},
                      AncestryCase{"ozm::ParameterDeclaration ", false}, AncestryCase{"", false}),
    testnames::PrintedCase());

// A File has the common base but not the position members of a Location, although locations refer
// to files.
TEST(Definition, FileIsNoLocation) {
  const om::ObjectDefinition& definition = ozm::File().getDefinition();
  EXPECT_FALSE(definition.isDerivedFrom("ozm::Location"));
  EXPECT_TRUE(definition.isDerivedFrom("om::Object"));
}

TEST(Definition, MemberTargetsCarryTheirClassNumbersAndAreCheckedByThem) {
  const om::ObjectDefinition& definition = ozm::Namespace().getDefinition();
  const om::CompositionDefinition& types = definition.getCompositionDef("Types");
  // The target of a member carries the number range of its class, so derived classes can be
  // accepted without comparing names.
  EXPECT_EQ(types.getClassIds(), ozm::TypeDeclaration::ClassIds);
  EXPECT_EQ(definition.getAssociationDef("File").getClassIds(), ozm::File::ClassIds);
  EXPECT_EQ(definition.getClassIds(), ozm::Namespace::ClassIds);

  ozm::Factory factory;
  om::ObjectModel model(factory);
  // An enum type is accepted where TypeDeclaration is asked for, because its number lies in the
  // range of that base class.
  const OID enumType = model.createRecursive(ozm::EnumTypeDeclaration::ClassName).getOid();
  const OID file = model.createRecursive(ozm::File::ClassName).getOid();
  std::string message;
  om::CompositionValue children;
  children.push_back(enumType);
  EXPECT_TRUE(types.validate(&model, children, message));
  // The list still holds the valid enum type. One child of a wrong class is enough to reject the
  // whole value, and the message names the actual and the expected class.
  children.push_back(file);
  EXPECT_FALSE(types.validate(&model, children, message));
  EXPECT_EQ(message,
            "Composition links to wrong class (ozm::File instead of ozm::TypeDeclaration)");
}

// Compares addresses as well as text: both getters, called through different temporary objects,
// must refer to one string instead of making copies.
TEST(Definition, ClassNameGettersReturnOneTextOfTheConstant) {
  const om::ObjectDefinition& definition = ozm::Named().getDefinition();
  EXPECT_EQ(&definition.getClassNameForSerialization(), &definition.getClassName());
  EXPECT_EQ(&ozm::Named().getDefinition().getClassName(), &definition.getClassName());
  EXPECT_EQ(definition.getClassName(), ozm::Named::ClassName);
  EXPECT_EQ(definition.getClassName(), "ozm::Named");
}

TEST(Definition, OnePerClassEachHoldingTheInheritedMembers) {
  ozm::Named first, second;
  ozm::Location location;
  EXPECT_EQ(&first.getDefinition(), &second.getDefinition());
  EXPECT_NE(&first.getDefinition(), &location.getDefinition());
  // Location contributes six properties and Named adds Name, which makes seven. Expression stays
  // at six because it adds none, so each definition includes what its class inherits.
  EXPECT_EQ(first.getDefinition().getPropertyDefs().size(), 7u);
  EXPECT_TRUE(first.getDefinition().hasAssociation("File"));
  EXPECT_EQ(ozm::Expression().getDefinition().getPropertyDefs().size(), 6u);
  EXPECT_EQ(ozm::Expression().getDefinition().getClassName(), "ozm::Expression");
}

// Collects the keys in the map's own order, so the comparisons below check the order as well as
// the content.
template <class Map>
std::vector<std::string> namesOf(const Map& map) {
  std::vector<std::string> names;
  for (const auto& entry : map) names.push_back(entry.first);
  return names;
}

// Checks a class with several ancestors. Its eight properties are the six of Location, the Name of
// Named and its own Direction, merged into one list sorted by name.
TEST(Definition, ParameterDeclarationHoldsItsChainInNameOrder) {
  const om::ObjectDefinition& definition = ozm::ParameterDeclaration().getDefinition();
  EXPECT_EQ(namesOf(definition.getPropertyDefs()),
            (std::vector<std::string>{"BeginColumn", "BeginLine", "Column", "Direction",
                                      "EndColumn", "EndLine", "Line", "Name"}));
  EXPECT_EQ(namesOf(definition.getAssociationDefs()), std::vector<std::string>{"File"});
  EXPECT_EQ(namesOf(definition.getCompositionDefs()),
            (std::vector<std::string>{"InitialValue", "Type"}));

  const om::PropertyDefinition& direction = definition.getPropertyDef("Direction");
  EXPECT_EQ(direction.getType(), ozm::btParameterDirection);
  // The definition hands out a general property value; PropCast gives access to the getter for the
  // ozm type.
  EXPECT_EQ(ozm::PropCast(direction.getDefaultValue())->getParameterDirection(), ozm::pdirIn);
  EXPECT_EQ(direction.getSerializedFlag(), om::PropertyDefinition::sfSerialized);
  EXPECT_EQ(direction.getUndoFlag(), om::PropertyDefinition::ufAlwaysUndoable);

  const om::AssociationDefinition& file = definition.getAssociationDef("File");
  EXPECT_EQ(file.getClassName(), "ozm::File");
  EXPECT_EQ(file.getAssociationType(), om::AssociationDefinition::atZeroOne);
  EXPECT_EQ(file.getMultiplicityMax(), 1u);

  const om::CompositionDefinition& initialValue = definition.getCompositionDef("InitialValue");
  EXPECT_EQ(initialValue.getClassName(), "ozm::Expression");
  // A minimum of 0 makes the initial value optional, while the minimum of 1 for Type below marks a
  // mandatory child. Both allow at most one object.
  EXPECT_EQ(initialValue.getMultiplicityMin(), 0u);
  EXPECT_EQ(initialValue.getMultiplicityMax(), 1u);
  const om::CompositionDefinition& type = definition.getCompositionDef("Type");
  EXPECT_EQ(type.getClassName(), "ozm::TypeReference");
  EXPECT_EQ(type.getMultiplicityMin(), 1u);
  EXPECT_EQ(type.getMultiplicityMax(), 1u);
}

TEST(Definition, ListsAreUnboundedAndDefaultsAreTyped) {
  const om::ObjectDefinition& root = ozm::Root().getDefinition();
  // A maximum of 0 stands for no upper limit, not for an empty list, so code that checks a count
  // against it must treat 0 separately.
  EXPECT_EQ(root.getCompositionDef("Namespaces").getMultiplicityMax(), 0u);
  EXPECT_EQ(root.getCompositionDef("Namespaces").getMultiplicityMin(), 0u);
  const om::ObjectDefinition& constant = ozm::BooleanConstantExpression().getDefinition();
  // The default of a boolean constant is a third value, neither true nor false, so a constant that
  // was not set can be recognised.
  EXPECT_EQ(ozm::PropCast(constant.getPropertyDef("Value").getDefaultValue())->getBooleanValue(),
            ozm::boolUnknown);
  const om::ObjectDefinition& file = ozm::File().getDefinition();
  EXPECT_EQ(ozm::PropCast(file.getPropertyDef("Name").getDefaultValue())->getString(), "");
}

TEST(MemberNames, ConstantsBelongToTheDeclaringClass) {
  EXPECT_EQ(ozm::Location::BeginLineProperty, "BeginLine");
  EXPECT_EQ(ozm::Location::FileAssociation, "File");
  EXPECT_EQ(ozm::Root::NamespacesComposition, "Namespaces");
  EXPECT_EQ(ozm::File::NameProperty, "Name");
  // Both constants hold the text "Name" but are separate objects, because File declares its own
  // and is not derived from Named.
  EXPECT_NE(&ozm::File::NameProperty, &ozm::Named::NameProperty);
  // The component class inherits the constant, so both spellings lead to the same object.
  EXPECT_EQ(&ozm::ComponentDeclaration::NameProperty, &ozm::Named::NameProperty);
}

}  // namespace
