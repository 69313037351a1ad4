// Association and composition values: storage forms, checked editing and ordering, and the
// per-object values by member name.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "objectmodel/Association.h"
#include "objectmodel/Composition.h"
#include "objectmodel/MemberValues.h"
#include "tests/objectmodel/OmExpect.h"

namespace {

template <class Value>
Value valueOf(std::initializer_list<OID> ids) {
  Value value;
  for (OID id : ids) value.push_back(id);
  return value;
}

// Behaviour shared by both value classes.
template <class Value>
class MemberValue : public testing::Test {};

using ValueTypes = testing::Types<om::AssociationValue, om::CompositionValue>;
TYPED_TEST_SUITE(MemberValue, ValueTypes);

std::string indexOfMessage(const om::AssociationValue&) {
  return "AssociationValue::indexOf(): OID not found";
}
std::string indexOfMessage(const om::CompositionValue&) {
  return "CompositionValue::indexOf(): OID not found";
}

// Callers see the readers' shapes: an association answers a copy, a composition a reference.
static_assert(std::is_same_v<decltype(std::declval<const om::AssociationValue&>().at(0)), OID>);
static_assert(
    std::is_same_v<decltype(std::declval<const om::CompositionValue&>().at(0)), const OID&>);

TYPED_TEST(MemberValue, EmptyValueAnswersWithoutEntries) {
  TypeParam value{};  // braces, as callers may write it
  EXPECT_EQ(value.size(), 0u);
  EXPECT_EQ(value.get(), NULL_OID);
  EXPECT_OM_THROW(value.at(0), "Index out of range");
  EXPECT_EQ(value.count(NULL_OID), 0u);
  EXPECT_FALSE(value.contains(NULL_OID));
  EXPECT_EQ(value.erase(NULL_OID), 0u);
  EXPECT_OM_THROW(value.indexOf(NULL_OID), indexOfMessage(value));
  EXPECT_OM_THROW(value.swap(0, 0), "index1 out of range");
  EXPECT_TRUE(value.begin() == value.end());
}

TYPED_TEST(MemberValue, GrowsIntoAVectorAndStaysEqualWhenEmptiedAgain) {
  TypeParam value;
  value.push_back(5);
  EXPECT_EQ(value.get(), 5);
  value.push_back(7);
  EXPECT_EQ(value.asOidVec(), (OidVec{5, 7}));
  EXPECT_OM_THROW(value.get(), "Count must be <= 1");
  value.eraseAt(0);
  value.eraseAt(0);
  EXPECT_EQ(value.size(), 0u);
  EXPECT_TRUE(value == TypeParam());
  EXPECT_FALSE(value != TypeParam());
  TypeParam copy = value;  // a vector-form copy of an empty vector-form value
  copy.push_back(1);
  copy.push_back(2);
  EXPECT_EQ(value.size(), 0u);
  value.clear();
  value.push_back(3);
  value.push_back(4);
  EXPECT_OM_THROW(value.get(), "Count must be <= 1");
}

TYPED_TEST(MemberValue, InsertAtChecksIndexBeforeIdentity) {
  TypeParam value = valueOf<TypeParam>({5});
  value.insertAt(0, 9);
  EXPECT_EQ(value.asOidVec(), (OidVec{9, 5}));
  TypeParam single = valueOf<TypeParam>({5});
  single.insertAt(1, 9);
  EXPECT_EQ(single.asOidVec(), (OidVec{5, 9}));
  TypeParam one = valueOf<TypeParam>({5});
  EXPECT_OM_THROW(one.insertAt(2, 9), "Index out of range");
  EXPECT_OM_THROW(one.insertAt(1, NULL_OID), "id may not be NULL_OID");
  EXPECT_OM_THROW(one.insertAt(5, NULL_OID), "Index out of range");
  EXPECT_OM_THROW(one.push_back(NULL_OID), "id may not be NULL_OID");
  EXPECT_OM_THROW(one.insert(NULL_OID), "id may not be NULL_OID");
  EXPECT_EQ(one.asOidVec(), (OidVec{5}));
}

TYPED_TEST(MemberValue, SetAtHasItsOwnWording) {
  TypeParam value = valueOf<TypeParam>({5});
  EXPECT_OM_THROW(value.setAt(0, NULL_OID), "id cannot be NULL_OID");
  EXPECT_OM_THROW(value.setAt(1, 3), "Index out of range");
  value.setAt(0, 3);
  EXPECT_EQ(value.get(), 3);
}

TYPED_TEST(MemberValue, SetReplacesEverythingAndNullEmpties) {
  TypeParam value = valueOf<TypeParam>({1, 2, 3});
  value.set(NULL_OID);
  EXPECT_EQ(value.size(), 0u);
  value.set(8);
  EXPECT_EQ(value.asOidVec(), (OidVec{8}));
}

TYPED_TEST(MemberValue, SwapAndIndexOf) {
  TypeParam value = valueOf<TypeParam>({1, 2});
  EXPECT_OM_THROW(value.swap(0, 3), "index2 out of range");
  value.swap(0, 1);
  EXPECT_EQ(value.asOidVec(), (OidVec{2, 1}));
  value.swap(1, 1);
  EXPECT_EQ(value.indexOf(1), 1u);
  EXPECT_OM_THROW(value.indexOf(9), indexOfMessage(value));
}

TYPED_TEST(MemberValue, OrdersBySizeThenEntries) {
  EXPECT_TRUE(valueOf<TypeParam>({100}) < valueOf<TypeParam>({1, 2}));
  EXPECT_FALSE(valueOf<TypeParam>({1, 2}) < valueOf<TypeParam>({100}));
  EXPECT_TRUE(valueOf<TypeParam>({1, 5}) < valueOf<TypeParam>({2, 3}));
  EXPECT_FALSE(valueOf<TypeParam>({1, 5}) < valueOf<TypeParam>({1, 5}));
  EXPECT_TRUE(valueOf<TypeParam>({-1}) < valueOf<TypeParam>({1}));
}

TYPED_TEST(MemberValue, CopiesAreIndependentAndSelfAssignmentKeepsEntries) {
  TypeParam value = valueOf<TypeParam>({1, 2, 3});
  TypeParam copy(value);
  copy.eraseAt(0);
  EXPECT_EQ(value.size(), 3u);
  TypeParam inlineTarget = valueOf<TypeParam>({4});
  inlineTarget = value;
  EXPECT_EQ(inlineTarget, value);
  TypeParam& self = value;
  value = self;
  EXPECT_EQ(value.asOidVec(), (OidVec{1, 2, 3}));
  value = valueOf<TypeParam>({6});  // back to the inline form
  EXPECT_EQ(value.asOidVec(), (OidVec{6}));
}

TYPED_TEST(MemberValue, IteratorsWalkAndWrite) {
  TypeParam value = valueOf<TypeParam>({1, 2, 3});
  OidVec seen;
  for (OID id : value) seen.push_back(id);
  EXPECT_EQ(seen, (OidVec{1, 2, 3}));
  typename TypeParam::iterator it = value.begin();
  *it = 10;
  typename TypeParam::const_iterator constIt = it;
  EXPECT_EQ(*constIt++, 10);
  EXPECT_EQ(*constIt, 2);
  EXPECT_EQ(*++constIt, 3);
  const TypeParam& constValue = value;
  EXPECT_EQ(*constValue.begin().operator->(), 10);
}

TEST(AssociationValue, AllowsDuplicatesButInsertAvoidsThem) {
  om::AssociationValue value;
  value.push_back(4);
  value.push_back(4);
  EXPECT_EQ(value.count(4), 2u);
  EXPECT_EQ(value.insert(4), 0u);
  value.setAt(1, 4);
  value.insertAt(0, 4);
  EXPECT_EQ(value.erase(4), 3u);
  EXPECT_EQ(value.size(), 0u);
  EXPECT_EQ(value.insert(4), 1u);
  EXPECT_EQ(value.at(0), 4);
}

TEST(CompositionValue, RefusesDuplicatesEverywhere) {
  om::CompositionValue value = valueOf<om::CompositionValue>({4, 6});
  EXPECT_OM_THROW(value.push_back(4), "id not unique");
  EXPECT_OM_THROW(value.insertAt(0, 6), "id not unique");
  value.setAt(0, 4);
  EXPECT_OM_THROW(value.setAt(0, 6), "id not unique");
  EXPECT_EQ(value.insert(4), 0u);
  EXPECT_EQ(value.asOidVec(), (OidVec{4, 6}));
  EXPECT_EQ(value.erase(4), 1u);
  EXPECT_FALSE(value.empty());
  value.at(0) = 11;  // the unchecked write
  EXPECT_EQ(value.get(), 11);
}

// A short list is searched for duplicates, a long one through a set: both answer alike.
TEST(CompositionValue, BulkInsertAppendsOnlyNewIdentitiesInOrder) {
  for (const std::size_t held : {std::size_t{0}, std::size_t{20}}) {
    SCOPED_TRACE(held);
    om::CompositionValue value = valueOf<om::CompositionValue>({4, 6});
    OidVec expected{4, 6};
    for (OID id = 100; id < 100 + static_cast<OID>(held); ++id) {
      value.push_back(id);
      expected.push_back(id);
    }
    EXPECT_EQ(value.insert(OidVec{7, 4, 8, 7, 6}), 2u);
    expected.insert(expected.end(), {7, 8});
    EXPECT_EQ(value.asOidVec(), expected);
    EXPECT_OM_THROW(value.insert(OidVec{9, NULL_OID}), "id may not be NULL_OID");
    EXPECT_EQ(value.asOidVec(), expected);  // refused before any change
  }
}

// Spilling past the inline entries keeps every value; an object of a base class and one of a
// derived class meet on the names they share, in name order.
TEST(MemberValues, FindsByNameAndMeetsOnCommonNames) {
  om::MemberValues<om::CompositionValue> mine;
  for (const char* name : {"a", "c", "d", "f"}) mine.add(name);
  om::MemberValues<om::CompositionValue> theirs;
  for (const char* name : {"b", "c", "d", "e", "f", "g"}) theirs.add(name);
  *theirs.find("c") = valueOf<om::CompositionValue>({3});
  *theirs.find("f") = valueOf<om::CompositionValue>({6, 7});
  EXPECT_EQ(mine.find("b"), nullptr);
  ASSERT_NE(mine.find("f"), nullptr);

  std::vector<std::size_t> met;
  om::forCommonMembers(mine, theirs, [&](auto& own, const auto& other) {
    own = other;
    met.push_back(other.size());
  });
  EXPECT_EQ(met, (std::vector<std::size_t>{1, 0, 2}));
  EXPECT_EQ(mine.find("c")->get(), 3);
  EXPECT_EQ(mine.find("f")->at(1), 7);
  EXPECT_EQ(mine.find("a")->size(), 0u);
  EXPECT_EQ(mine.size(), 4u);
  EXPECT_EQ(std::string(mine.begin()->first), "a");
}

}  // namespace
