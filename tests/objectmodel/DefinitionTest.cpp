// Association and composition definitions: construction rules, order and validation.
#include <gtest/gtest.h>

#include "tests/CaseNames.h"
#include "tests/objectmodel/Fixture.h"
#include "tests/objectmodel/OmExpect.h"

namespace {

using om::AssociationDefinition;
using om::CompositionDefinition;

// One row of the table: the constructor arguments and the exception text they must produce.
struct AssociationCtorCase {
  std::string className;
  AssociationDefinition::AssociationType type;
  size_t max;
  std::string failure;  // empty: accepted
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the case type; without it the parameter would be shown as raw bytes.
void PrintTo(const AssociationCtorCase& c, std::ostream* out) {
  *out << '"' << c.className << "\" type " << c.type << " max " << c.max;
}

class AssociationDefinitionCtor : public testing::TestWithParam<AssociationCtorCase> {};

TEST_P(AssociationDefinitionCtor, ChecksNameThenMaximum) {
  const auto& c = GetParam();
  // Construction is wrapped in a lambda so that it runs inside the expectation below, where a
  // throw can be caught and compared, and not while the test is still setting up.
  auto build = [&] {
    return AssociationDefinition(c.className, c.type, c.max, AssociationDefinition::sfSerialized);
  };
  if (c.failure.empty()) {
    EXPECT_EQ(build().getMultiplicityMax(), c.max);
  } else {
    EXPECT_OM_THROW(build(), c.failure);
  }
}

const char* const kEmptyAssociationName = "className argument should not be empty";
const char* const kZeroOne = "If type is atZeroOne then multiplicityMax should be 1";

// The first row breaks both rules, an empty name and a maximum of 2 for atZeroOne, and expects the
// name's message, which fixes the order of the checks. The rows for "A" show that atZeroOne
// accepts 1 but neither 0 nor 2, while atOrdered takes 0 and atSet takes 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssociationDefinitionCtor,
    testing::Values(AssociationCtorCase{"", AssociationDefinition::atZeroOne, 2,
                                        kEmptyAssociationName},
                    AssociationCtorCase{"", AssociationDefinition::atSet, 0, kEmptyAssociationName},
                    AssociationCtorCase{"A", AssociationDefinition::atZeroOne, 0, kZeroOne},
                    AssociationCtorCase{"A", AssociationDefinition::atZeroOne, 2, kZeroOne},
                    AssociationCtorCase{"A", AssociationDefinition::atZeroOne, 1, ""},
                    AssociationCtorCase{"A", AssociationDefinition::atOrdered, 0, ""},
                    AssociationCtorCase{"A", AssociationDefinition::atSet, 7, ""}),
    testnames::PrintedCase());

struct CompositionCtorCase {
  std::string className;
  size_t min;
  size_t max;
  std::string failure;
};

// Prints the multiplicities as a range, so the row with minimum 2 and no upper bound reads "A"
// 2..0.
void PrintTo(const CompositionCtorCase& c, std::ostream* out) {
  *out << '"' << c.className << "\" " << c.min << ".." << c.max;
}

class CompositionDefinitionCtor : public testing::TestWithParam<CompositionCtorCase> {};

TEST_P(CompositionDefinitionCtor, ChecksNameThenMultiplicities) {
  const auto& c = GetParam();
  auto build = [&] {
    return CompositionDefinition(c.className, c.min, c.max, CompositionDefinition::sfSerialized);
  };
  if (c.failure.empty()) {
    EXPECT_EQ(build().getMultiplicityMin(), c.min);
  } else {
    EXPECT_OM_THROW(build(), c.failure);
  }
}

// The first row has an empty name as well as 2..1, and the name is reported. 2..1 fails on its own
// in the second row, yet 2..0 is accepted although 0 is less than 2, because a maximum of 0 means
// no upper bound.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompositionDefinitionCtor,
    testing::Values(CompositionCtorCase{"", 2, 1, "className should not be empty"},
                    CompositionCtorCase{"A", 2, 1,
                                        "multiplicityMax should be either 0 or >= multiplicityMin"},
                    CompositionCtorCase{"A", 2, 0, ""}, CompositionCtorCase{"A", 1, 1, ""}),
    testnames::PrintedCase());

TEST(MemberDefinitions, DefaultsAndOrder) {
  // A default association holds at most one target, whereas a default composition is 0..0: nothing
  // is required and the count is unbounded.
  const AssociationDefinition association;
  EXPECT_EQ(association.getAssociationType(), AssociationDefinition::atZeroOne);
  EXPECT_EQ(association.getClassName(), "");
  EXPECT_EQ(association.getMultiplicityMax(), 1u);
  EXPECT_EQ(association.getSerializedFlag(), AssociationDefinition::sfSerialized);
  const CompositionDefinition composition;
  EXPECT_EQ(composition.getMultiplicityMin(), 0u);
  EXPECT_EQ(composition.getMultiplicityMax(), 0u);
  EXPECT_EQ(composition.getSerializedFlag(), CompositionDefinition::sfSerialized);

  auto assoc = [](const char* name, AssociationDefinition::AssociationType type, size_t max) {
    return AssociationDefinition(name, type, max, AssociationDefinition::sfSerialized);
  };
  EXPECT_TRUE(assoc("Z", AssociationDefinition::atZeroOne, 1) <
              assoc("A", AssociationDefinition::atOrdered, 0));  // type decides first
  // The class name outranks the maximum: "A" sorts before "AB" even though 9 is greater than 0.
  EXPECT_TRUE(assoc("A", AssociationDefinition::atSet, 9) <
              assoc("AB", AssociationDefinition::atSet, 0));
  EXPECT_TRUE(assoc("A", AssociationDefinition::atSet, 1) <
              assoc("A", AssociationDefinition::atSet, 2));
  EXPECT_TRUE(assoc("A", AssociationDefinition::atSet, 1) ==
              assoc("A", AssociationDefinition::atSet, 1));
  EXPECT_TRUE(assoc("A", AssociationDefinition::atSet, 1) !=
              assoc("B", AssociationDefinition::atSet, 1));
  // The serialized flag decides last.
  EXPECT_TRUE(AssociationDefinition("B", AssociationDefinition::atSet, 1,
                                    AssociationDefinition::sfTransient) <
              assoc("B", AssociationDefinition::atSet, 1));
  // The maximum outranks the serialized flag: a transient definition sorts before a serialized one
  // when all else is equal, but here 2 against 1 settles it first.
  EXPECT_TRUE(AssociationDefinition("A", AssociationDefinition::atSet, 2,
                                    AssociationDefinition::sfSerialized) >
              AssociationDefinition("A", AssociationDefinition::atSet, 1,
                                    AssociationDefinition::sfTransient));

  auto comp = [](const char* name, size_t min, size_t max) {
    return CompositionDefinition(name, min, max, CompositionDefinition::sfSerialized);
  };
  EXPECT_TRUE(comp("A", 5, 0) < comp("B", 0, 0));  // class name decides first
  // The minimum outranks the maximum: 0..3 comes before 1..0.
  EXPECT_TRUE(comp("A", 0, 3) < comp("A", 1, 0));
  EXPECT_TRUE(comp("A", 1, 1) < comp("A", 1, 2));
  // Equal definitions must not be less than each other, as a strict weak ordering for sorted
  // containers requires.
  EXPECT_FALSE(comp("A", 1, 1) < comp("A", 1, 1));
  EXPECT_TRUE(comp("A", 1, 1) == comp("A", 1, 1));
  EXPECT_TRUE(comp("A", 1, 1) != comp("A", 0, 1));
  const CompositionDefinition transient("A", 1, 1, CompositionDefinition::sfTransient);
  EXPECT_TRUE(transient < comp("A", 1, 1));
  EXPECT_TRUE(transient != comp("A", 1, 1));
  // A maximum of 0 is ordered as the plain number, not as infinity, so 1..1 is greater than 1..0.
  // The multiplicity is also compared before the flag, or the transient definition would come
  // first.
  EXPECT_TRUE(transient > comp("A", 1, 0));
}

// Builds a composition or association value by appending the ids in the given order. Repeated ids
// stay in, which the uniqueness checks below depend on.
template <class Value>
Value entries(std::initializer_list<OID> ids) {
  Value value;
  for (OID id : ids) value.push_back(id);
  return value;
}

TEST(MemberDefinitions, ValidateWithoutModelAppliesMultiplicityRules) {
  // A marker text: validate has to overwrite it on failure and leave it alone on success, which
  // the later comparison with "kept" verifies.
  std::string message = "kept";
  const CompositionDefinition one("A", 1, 1, CompositionDefinition::sfSerialized);
  // With a null model there is nothing to look the ids up in, so just the rules about the value
  // itself apply; ids such as 1 and 2 need not belong to objects.
  EXPECT_FALSE(one.validate(nullptr, om::CompositionValue(), message));
  EXPECT_EQ(message, "Too few elements in composition");
  EXPECT_FALSE(one.validate(nullptr, entries<om::CompositionValue>({1, 2}), message));
  EXPECT_EQ(message, "Too many elements in composition");
  message = "kept";
  const CompositionDefinition atLeastOne("A", 1, 0, CompositionDefinition::sfSerialized);
  EXPECT_TRUE(
      atLeastOne.validate(nullptr, entries<om::CompositionValue>({1, 2, 3, 4, 5}), message));
  EXPECT_EQ(message, "kept");
  // check applies the same rules as validate but throws the message where validate returns false.
  EXPECT_OM_THROW(one.check(nullptr, om::CompositionValue()), "Too few elements in composition");

  const auto set = AssociationDefinition("A", AssociationDefinition::atSet, 0,
                                         AssociationDefinition::sfSerialized);
  const auto ordered = AssociationDefinition("A", AssociationDefinition::atOrdered, 0,
                                             AssociationDefinition::sfSerialized);
  const auto two = AssociationDefinition("A", AssociationDefinition::atSet, 2,
                                         AssociationDefinition::sfSerialized);
  // Three entries, two of them distinct. The unbounded set fails on the repeated 3, and the
  // ordered association accepts it. The set limited to 2 breaks both of its rules, since 3 entries
  // exceed 2, and reports the count, so the count is checked before uniqueness and repeats are
  // included in it.
  const auto repeated = entries<om::AssociationValue>({3, 5, 3});
  EXPECT_FALSE(set.validate(nullptr, repeated, message));
  EXPECT_EQ(message, "Elements in set-type association not unique");
  EXPECT_TRUE(ordered.validate(nullptr, repeated, message));
  EXPECT_FALSE(two.validate(nullptr, repeated, message));
  EXPECT_EQ(message, "Too many elements in association");
  EXPECT_OM_THROW(two.check(nullptr, repeated), "Too many elements in association");
}

TEST(MemberDefinitions, ValidateWithModelChecksTargets) {
  fx::Factory factory;
  om::ObjectModel model(factory);
  const OID leaf = model.createRecursive(fx::Leaf::ClassName).getOid();
  const OID shelf = model.createRecursive(fx::Shelf::ClassName).getOid();
  const OID subLeaf = model.createRecursive(fx::SubLeaf::ClassName).getOid();
  const auto toLeaf = AssociationDefinition(fx::Leaf::ClassName, AssociationDefinition::atOrdered,
                                            0, AssociationDefinition::sfSerialized);
  const auto leafChildren =
      CompositionDefinition(fx::Leaf::ClassName, 0, 0, CompositionDefinition::sfSerialized);
  std::string message;
  // The SubLeaf passes because the class test follows the inheritance chain and does not compare
  // names for equality.
  EXPECT_TRUE(toLeaf.validate(&model, entries<om::AssociationValue>({leaf, subLeaf}), message));
  // Both entries are bad, 77 because the model holds no such object and the shelf because of its
  // class; the missing object must be the one reported.
  EXPECT_FALSE(toLeaf.validate(&model, entries<om::AssociationValue>({77, shelf}), message));
  EXPECT_EQ(message, "Association links to non-existent object id 77");
  // A valid first entry does not end the check: the shelf in second place still makes the whole
  // value fail.
  EXPECT_FALSE(toLeaf.validate(&model, entries<om::AssociationValue>({leaf, shelf}), message));
  EXPECT_EQ(message, "Association links to wrong class (fx::Shelf instead of fx::Leaf)");
  EXPECT_FALSE(leafChildren.validate(&model, entries<om::CompositionValue>({77, shelf}), message));
  EXPECT_EQ(message, "Composition links to non-existent object id 77");
  EXPECT_FALSE(leafChildren.validate(&model, entries<om::CompositionValue>({shelf}), message));
  EXPECT_EQ(message, "Composition links to wrong class (fx::Shelf instead of fx::Leaf)");
  // Compositions accept subclasses in the same way as associations do.
  EXPECT_TRUE(leafChildren.validate(&model, entries<om::CompositionValue>({subLeaf}), message));
}

}  // namespace
