// Association and composition values: storage forms, checked editing and ordering, and the
// per-object values by member name.
#include <gtest/gtest.h>

#include <climits>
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

// Fills a default-made value through push_back in the order given, so the list passes the same
// checks as a caller's edits: a repeated identity throws for a composition but not for an
// association. Value cannot be deduced from the braces, so callers name it, as in
// valueOf<TypeParam>({1, 2}).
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

// Overload resolution on the value picks the expected text, so one typed test can check a message
// that carries the class name.
std::string indexOfMessage(const om::AssociationValue&) {
  return "AssociationValue::indexOf(): OID not found";
}
std::string indexOfMessage(const om::CompositionValue&) {
  return "CompositionValue::indexOf(): OID not found";
}

// Callers see the readers' shapes: an association answers a copy, a composition a reference.
static_assert(std::is_same_v<decltype(std::declval<const om::AssociationValue&>().at(0)), OID>);
// decltype leaves the call unevaluated, so no entry has to exist at index 0. The non-const at() is
// a separate matter: a later test writes through it.
static_assert(
    std::is_same_v<decltype(std::declval<const om::CompositionValue&>().at(0)), const OID&>);

TYPED_TEST(MemberValue, EmptyValueAnswersWithoutEntries) {
  TypeParam value{};  // braces, as callers may write it
  EXPECT_EQ(value.size(), 0u);
  // NULL_OID is the answer for "no entry" and is not itself an entry, which is why count, contains
  // and erase below find nothing for it.
  EXPECT_EQ(value.get(), NULL_OID);
  EXPECT_OM_THROW(value.at(0), "Index out of range");
  EXPECT_EQ(value.count(NULL_OID), 0u);
  EXPECT_FALSE(value.contains(NULL_OID));
  EXPECT_EQ(value.erase(NULL_OID), 0u);
  EXPECT_OM_THROW(value.indexOf(NULL_OID), indexOfMessage(value));
  // Swapping an index with itself is still bounds-checked, and index1 is the one reported when
  // both are out of range.
  EXPECT_OM_THROW(value.swap(0, 0), "index1 out of range");
  EXPECT_TRUE(value.begin() == value.end());
}

TYPED_TEST(MemberValue, GrowsIntoAVectorAndStaysEqualWhenEmptiedAgain) {
  TypeParam value;
  value.push_back(5);
  EXPECT_EQ(value.get(), 5);
  value.push_back(7);
  EXPECT_EQ(value.asOidVec(), (OidVec{5, 7}));
  // get() reads a value of at most one entry: none gives NULL_OID, one gives that entry, two or
  // more throw.
  EXPECT_OM_THROW(value.get(), "Count must be <= 1");
  // Index 0 is erased twice because the rest moves down: first 5 goes, then 7. A value emptied
  // this way must equal a fresh one, whatever storage it still has.
  value.eraseAt(0);
  value.eraseAt(0);
  EXPECT_EQ(value.size(), 0u);
  EXPECT_TRUE(value == TypeParam());
  EXPECT_FALSE(value != TypeParam());
  TypeParam copy = value;  // a vector-form copy of an empty vector-form value
  // If the copy shared storage with its source, these two entries would show up in value.
  copy.push_back(1);
  copy.push_back(2);
  EXPECT_EQ(value.size(), 0u);
  // A cleared value must be able to grow past one entry again and be recognised as holding two.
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
  // An index equal to the size is a valid insert position and appends: 9 at index 1 of {5} gives
  // {5, 9}.
  single.insertAt(1, 9);
  EXPECT_EQ(single.asOidVec(), (OidVec{5, 9}));
  TypeParam one = valueOf<TypeParam>({5});
  // With one entry the valid positions are 0 and 1, so 2 is the first one refused.
  EXPECT_OM_THROW(one.insertAt(2, 9), "Index out of range");
  EXPECT_OM_THROW(one.insertAt(1, NULL_OID), "id may not be NULL_OID");
  // Both arguments are wrong here, and the index message wins, which pins the order of the two
  // checks.
  EXPECT_OM_THROW(one.insertAt(5, NULL_OID), "Index out of range");
  EXPECT_OM_THROW(one.push_back(NULL_OID), "id may not be NULL_OID");
  EXPECT_OM_THROW(one.insert(NULL_OID), "id may not be NULL_OID");
  EXPECT_EQ(one.asOidVec(), (OidVec{5}));
}

// The null message says "cannot" where inserting says "may not". The range differs too: setAt
// needs an existing entry, so index 1 of a one-entry value is refused although insertAt would take
// it.
TYPED_TEST(MemberValue, SetAtHasItsOwnWording) {
  TypeParam value = valueOf<TypeParam>({5});
  EXPECT_OM_THROW(value.setAt(0, NULL_OID), "id cannot be NULL_OID");
  EXPECT_OM_THROW(value.setAt(1, 3), "Index out of range");
  value.setAt(0, 3);
  EXPECT_EQ(value.get(), 3);
}

TYPED_TEST(MemberValue, SetReplacesEverythingAndNullEmpties) {
  TypeParam value = valueOf<TypeParam>({1, 2, 3});
  // Unlike push_back, set takes NULL_OID as a request to empty the value, not as an error.
  value.set(NULL_OID);
  EXPECT_EQ(value.size(), 0u);
  value.set(8);
  EXPECT_EQ(value.asOidVec(), (OidVec{8}));
}

TYPED_TEST(MemberValue, SwapAndIndexOf) {
  TypeParam value = valueOf<TypeParam>({1, 2});
  // Index 0 is valid, so the report is about index2.
  EXPECT_OM_THROW(value.swap(0, 3), "index2 out of range");
  value.swap(0, 1);
  EXPECT_EQ(value.asOidVec(), (OidVec{2, 1}));
  // Swapping an entry with itself is allowed and leaves {2, 1}, so 1 is found at index 1 next.
  value.swap(1, 1);
  EXPECT_EQ(value.indexOf(1), 1u);
  EXPECT_OM_THROW(value.indexOf(9), indexOfMessage(value));
}

// The shorter value comes first, so {100} sorts before {1, 2}. At equal size the first differing
// entry decides: {1, 5} before {2, 3}, although 5 exceeds 3. Equal values are not less than one
// another, and entries compare as signed numbers, so -1 precedes 1.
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
  // The target starts with one entry and must take over three, so the assignment has to change its
  // storage form.
  TypeParam inlineTarget = valueOf<TypeParam>({4});
  inlineTarget = value;
  EXPECT_EQ(inlineTarget, value);
  // The alias makes the next line a self-assignment at run time. An operator that released its old
  // entries before copying would lose 1, 2, 3.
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
  // An iterator converts to a const_iterator at the same position. The postfix step then yields 10
  // and moves to 2, while the prefix step moves to 3 before it is read.
  typename TypeParam::const_iterator constIt = it;
  EXPECT_EQ(*constIt++, 10);
  EXPECT_EQ(*constIt, 2);
  EXPECT_EQ(*++constIt, 3);
  const TypeParam& constValue = value;
  EXPECT_EQ(*constValue.begin().operator->(), 10);
}

// Every identity stands alone in a value, also those of the lowest range that the one-entry form
// cannot hold: copies, assignment in both directions, writes and searches answer alike.
TYPED_TEST(MemberValue, HoldsAnyIdentityAloneAndInCopies) {
  // The boundary of the one-entry form: the loop tries the identity just below it and the boundary
  // itself, besides both ends of the range. OID{-1} and OID{1} are spelled out because a braced
  // list in a range-for needs one element type.
  const OID firstInline = TypeParam::kFirstInline;
  for (const OID id :
       {LONG_MIN, LONG_MIN + 1, firstInline - 1, firstInline, OID{-1}, OID{1}, LONG_MAX}) {
    SCOPED_TRACE(id);
    TypeParam value = valueOf<TypeParam>({id});
    EXPECT_EQ(value.size(), 1u);
    EXPECT_EQ(value.get(), id);
    EXPECT_TRUE(value.contains(id));
    EXPECT_EQ(value.count(id), 1u);
    const TypeParam copy(value);
    EXPECT_EQ(copy.asOidVec(), (OidVec{id}));
    // Assigning one entry over three must drop 8 and 9 as well as replace 7.
    TypeParam longer = valueOf<TypeParam>({7, 8, 9});
    longer = value;
    EXPECT_EQ(longer.asOidVec(), (OidVec{id}));
    // Here an ordinary entry is overwritten in place by one that may need the other storage form.
    TypeParam single = valueOf<TypeParam>({5});
    single.setAt(0, id);
    EXPECT_TRUE(single == value);
    TypeParam set;
    set.set(id);
    EXPECT_TRUE(set == value);
    // The second entry must differ from id, or a composition would refuse it as a duplicate.
    // Adding it must leave id at index 0.
    set.push_back(id == 5 ? 6 : 5);
    EXPECT_EQ(set.indexOf(id), 0u);
    EXPECT_EQ(value.erase(id), 1u);
    EXPECT_EQ(value.size(), 0u);
    value = copy;
    EXPECT_EQ(value.get(), id);
  }
}

// Edits in any order against a plain vector: inserts at either end and in the middle, removals
// and copies keep the entries and their order as the vector does, through every growth.
TYPED_TEST(MemberValue, EditsKeepTheOrderOfAPlainVector) {
  TypeParam value;
  OidVec expected;
  OID next = LONG_MIN;  // the lowest identities first, then ordinary ones
  for (std::size_t step = 0; step < 600; ++step) {
    // A repeatable spread of positions from 0 to size inclusive. Step 0 inserts at 0, step 1 at
    // 7919 % 2 = 1, the end, and step 2 at 15838 % 3 = 1, the middle.
    const std::size_t position = (step * 7919) % (expected.size() + 1);
    switch (step % 6) {
      case 0:
      case 1:
      case 2:
        value.insertAt(position, next);
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(position), next);
        // Hands out LONG_MIN to LONG_MIN + 4, then 1, 2, 3 and so on. No identity comes twice,
        // which a composition requires and which lets erase below expect exactly one removal.
        next = next < 0 && next > LONG_MIN + 3 ? 1 : next + 1;
        break;
      case 3:
        // The end is a valid place to insert but holds nothing to remove. This break leaves the
        // switch, so the comparison after it still runs.
        if (position == expected.size()) break;
        value.eraseAt(position);
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(position));
        break;
      case 4: {
        const TypeParam copy(value);
        TypeParam roomy = valueOf<TypeParam>({next});
        // Reserving room may change the storage but not the entries, so roomy must still hold just
        // next.
        roomy.reserveFor(copy);
        EXPECT_EQ(roomy.asOidVec(), (OidVec{next}));
        roomy = copy;
        // Emptied first, so the entries seen afterwards can only have come through roomy.
        value = TypeParam();
        value = roomy;
        break;
      }
      case 5:
        if (position == expected.size()) break;
        EXPECT_EQ(value.erase(expected[position]), 1u);
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(position));
        break;
    }
    // Stops at the first difference, since later steps would merely repeat its consequences.
    ASSERT_EQ(value.asOidVec(), expected) << "step " << step;
  }
  // The 600 steps insert 300 times and remove at most 200 times, so at least 100 entries remain,
  // and one removal skipped at the end position takes the count above that. It shows that the run
  // really built up a long list.
  EXPECT_GT(expected.size(), 100u);
  value.clear();
  EXPECT_EQ(value.size(), 0u);
  value.push_back(LONG_MIN);
  EXPECT_EQ(value.get(), LONG_MIN);
}

TEST(AssociationValue, AllowsDuplicatesButInsertAvoidsThem) {
  om::AssociationValue value;
  value.push_back(4);
  value.push_back(4);
  EXPECT_EQ(value.count(4), 2u);
  // insert returns the number of entries added, 0 for an identity already held. push_back, setAt
  // and insertAt do not look for duplicates, so erase finds three entries: two pushed and one
  // inserted in front.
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
  // Writing an identity over itself is no duplicate. The next call is refused because 6 stands at
  // another index.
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
  // The list holds 2 or 22 entries before the bulk insert, to reach both ways of searching.
  for (const std::size_t held : {std::size_t{0}, std::size_t{20}}) {
    SCOPED_TRACE(held);
    om::CompositionValue value = valueOf<om::CompositionValue>({4, 6});
    OidVec expected{4, 6};
    for (OID id = 100; id < 100 + static_cast<OID>(held); ++id) {
      value.push_back(id);
      expected.push_back(id);
    }
    // 4 and 6 are already held and the second 7 repeats one from the same call, so 7 and 8 are
    // appended and the count is 2.
    EXPECT_EQ(value.insert(OidVec{7, 4, 8, 7, 6}), 2u);
    expected.insert(expected.end(), {7, 8});
    EXPECT_EQ(value.asOidVec(), expected);
    // 9 is new and comes before the null, yet it must not be appended: the whole argument is
    // checked before the first change.
    EXPECT_OM_THROW(value.insert(OidVec{9, NULL_OID}), "id may not be NULL_OID");
    EXPECT_EQ(value.asOidVec(), expected);  // refused before any change
  }
}

// The values of an object are found by name through its class's slots, also by a name that is
// another text than the slot's; an object of a base class and one of a derived class meet on the
// names they share, in name order.
struct FourMembers {
  // Shares c, d and f with the struct below and has a to itself. The shared members lie at
  // different offsets in the two, so a match by position would pair the wrong ones.
  om::CompositionValue a, c, d, f;
};
struct SixMembers {
  om::CompositionValue b, c, d, e, f, g;
};

TEST(MemberValues, FindsByNameAndMeetsOnCommonNames) {
  // The slots keep its address, so it is declared before them and outlives them.
  const om::CompositionDefinition any;
  const om::MemberSlots<om::CompositionDefinition> mineSlots{
      {"a", OM_MEMBER_OFFSET(FourMembers, a), &any},
      {"c", OM_MEMBER_OFFSET(FourMembers, c), &any},
      {"d", OM_MEMBER_OFFSET(FourMembers, d), &any},
      {"f", OM_MEMBER_OFFSET(FourMembers, f), &any}};
  const om::MemberSlots<om::CompositionDefinition> theirSlots{
      {"b", OM_MEMBER_OFFSET(SixMembers, b), &any}, {"c", OM_MEMBER_OFFSET(SixMembers, c), &any},
      {"d", OM_MEMBER_OFFSET(SixMembers, d), &any}, {"e", OM_MEMBER_OFFSET(SixMembers, e), &any},
      {"f", OM_MEMBER_OFFSET(SixMembers, f), &any}, {"g", OM_MEMBER_OFFSET(SixMembers, g), &any}};
  FourMembers four;
  SixMembers six;
  // A slot holds an offset into the struct, so the address passed must be that of the struct type
  // the slots were built from.
  const om::MemberValues<om::CompositionValue> mine(reinterpret_cast<char*>(&four), mineSlots);
  const om::MemberValues<om::CompositionValue> theirs(reinterpret_cast<char*>(&six), theirSlots);
  six.c = valueOf<om::CompositionValue>({3});
  six.f = valueOf<om::CompositionValue>({6, 7});
  EXPECT_EQ(mine.find("b"), nullptr);
  // The std::string has its own characters at another address, so the lookup must compare text and
  // not pointers.
  EXPECT_EQ(theirs.find(std::string("f")), &six.f);
  EXPECT_EQ(theirs.findMember("e").second, &any);

  std::vector<std::size_t> met;
  // The own side arrives writable and the other side const, so the assignment copies from six into
  // four.
  om::forCommonMembers(mine, theirs, [&](auto& own, const auto& other) {
    own = other;
    met.push_back(other.size());
  });
  // One size for each shared name in order: c has 1 entry, d none, f 2.
  EXPECT_EQ(met, (std::vector<std::size_t>{1, 0, 2}));
  EXPECT_EQ(four.c.get(), 3);
  EXPECT_EQ(four.f.at(1), 7);
  EXPECT_EQ(four.a.size(), 0u);
  EXPECT_EQ(mine.size(), 4u);
  EXPECT_EQ(std::string((*mine.begin()).first), "a");
  // The shared members are equal by now, but the two sides do not have the same set of names.
  EXPECT_FALSE(mine == theirs);
}

}  // namespace
