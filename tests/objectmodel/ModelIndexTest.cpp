// The store's index by identity: identities far apart, below the first or above the last, and a
// target whose users come and go in any order, answer as an ordered map and set would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/objectmodel/Fixture.h"
#include "tests/objectmodel/OmExpect.h"

namespace {

using fx::Box;
using fx::Leaf;

om::AssociationValue holding(std::initializer_list<OID> ids) {
  om::AssociationValue value;
  for (OID id : ids) value.push_back(id);
  return value;
}

// Pages of identities are made as identities arrive: before the first, far beyond the last,
// negative, at the ends of the range of identities. Each is found and has its own entry.
TEST(ModelIndex, IdentitiesFarApartEachHaveTheirEntry) {
  fx::Factory factory;
  om::ObjectModel model(factory);
  const OID counted = model.createRecursive(Leaf::ClassName).getOid();
  const OidVec stray{counted + 1'000'000, counted + 129, LONG_MAX, -1,
                     LONG_MIN + 1,        5'000'000'000L};
  for (OID id : stray) {
    auto leaf = std::make_unique<Leaf>();
    leaf->setOid(id);
    model.addObjects({leaf.get()});
    leaf.release();
  }
  auto box = std::make_unique<Box>();
  const OID boxId = box->getOid();
  auto lid = std::make_unique<Leaf>();
  lid->setOid(-200);
  box->getCompositionRef(Box::LidComposition).push_back(lid->getOid());
  box->getAssociationRef(Box::OthersAssociation).push_back(LONG_MAX);
  box->getAssociationRef(Box::OthersAssociation).push_back(-1);
  model.addObjects({box.get(), lid.get()});
  box.release();
  lid.release();

  OidSet roots(stray.begin(), stray.end());
  roots.insert({counted, boxId});
  EXPECT_EQ(model.getRootOids(), roots);
  EXPECT_EQ(model.getRootObjectsVec().size(), roots.size());
  EXPECT_EQ(model.getParentOid(-200), boxId);
  EXPECT_EQ(model.getUserOids(LONG_MAX), (OidSet{boxId}));
  EXPECT_EQ(model.getUserOids(-1), (OidSet{boxId}));
  EXPECT_TRUE(model.getUserOids(counted + 129).empty());
  for (OID absent : {counted + 2, LONG_MAX - 1, OID{-2}, OID{-199}, OID{LONG_MIN + 2}}) {
    EXPECT_EQ(model.tryFind(absent), nullptr) << absent;
  }

  model.destroyRecursive(-1);
  EXPECT_EQ(model.find(boxId).getAssociation(Box::OthersAssociation).asOidVec(),
            (OidVec{LONG_MAX}));
  EXPECT_OM_THROW(model.getUserOids(-1), "getUserOids: Object with id -1 not found");
  model.clear();
  EXPECT_TRUE(model.getRootOids().empty());
  EXPECT_EQ(model.tryFind(LONG_MAX), nullptr);
}

// Users join and leave one popular target in a shuffled order, over many sweeps of the marks
// that leaving sets; the answers follow a plain set throughout.
TEST(ModelIndex, UsersOfOneTargetFollowEveryJoinAndLeave) {
  fx::Factory factory;
  om::ObjectModel model(factory);
  const OID target = model.createRecursive(Leaf::ClassName).getOid();
  OidVec boxes;
  for (int i = 0; i < 300; ++i) boxes.push_back(model.createRecursive(Box::ClassName).getOid());

  std::mt19937 random(7);
  OidSet expected;
  for (int step = 0; step < 3000; ++step) {
    const OID box = boxes[random() % boxes.size()];
    const bool join = random() % 3 != 0;
    model.setAssociation(box, Box::LinkAssociation, join ? holding({target}) : holding({}));
    if (join) {
      expected.insert(box);
    } else {
      expected.erase(box);
    }
    if (step % 97 == 0) {
      ASSERT_EQ(model.getUserOids(target), expected) << "step " << step;
    }
  }
  EXPECT_EQ(model.getUserOids(target), expected);
  EXPECT_EQ(model.getUsers(target).size(), expected.size());

  // Destroying the target takes it out of every user that is left.
  model.destroyRecursive(target);
  for (OID box : boxes)
    EXPECT_TRUE(model.find(box).getAssociation(Box::LinkAssociation).size() == 0);
}

// Users of any identity, arriving in descending order (as a late pass names a target from
// objects made long before) and leaving every other one: the answers follow a plain set.
TEST(ModelIndex, UsersArrivingInAnyOrderAnswerAsASet) {
  fx::Factory factory;
  om::ObjectModel model(factory);
  const OID target = model.createRecursive(Leaf::ClassName).getOid();
  OidVec users{LONG_MIN + 1, -5, LONG_MAX, 1L << 40};
  for (OID id : users) {
    auto box = std::make_unique<Box>();
    box->setOid(id);
    auto lid = std::make_unique<Leaf>();
    box->getCompositionRef(Box::LidComposition).push_back(lid->getOid());
    model.addObjects({box.get(), lid.get()});
    box.release();
    lid.release();
  }
  for (int i = 0; i < 2000; ++i) users.push_back(model.createRecursive(Box::ClassName).getOid());
  std::sort(users.rbegin(), users.rend());

  OidSet expected;
  for (OID user : users) {
    model.setAssociation(user, Box::LinkAssociation, holding({target}));
    expected.insert(user);
  }
  EXPECT_EQ(model.getUserOids(target), expected);
  for (std::size_t i = 0; i < users.size(); i += 2) {
    model.setAssociation(users[i], Box::LinkAssociation, holding({}));
    expected.erase(users[i]);
  }
  EXPECT_EQ(model.getUserOids(target), expected);
  EXPECT_EQ(model.getUsers(target).size(), expected.size());
  for (OID user : users) {
    model.setAssociation(user, Box::LinkAssociation, holding({target}));
  }
  EXPECT_EQ(model.getUserOids(target), OidSet(users.begin(), users.end()));
}

/// A box of the model with the given identity (and the lid its class requires).
OID addBox(om::ObjectModel& model, OID id) {
  auto box = std::make_unique<Box>();
  box->setOid(id);
  auto lid = std::make_unique<Leaf>();
  box->getCompositionRef(Box::LidComposition).push_back(lid->getOid());
  model.addObjects({box.get(), lid.get()});
  box.release();
  lid.release();
  return id;
}

// Users join and leave one target one at a time: none, one, several and back, with identities of
// every width, up to those too wide for a short form. After each step the users answer as a set.
TEST(ModelIndex, UsersOfEveryWidthJoinAndLeaveOneAtATime) {
  constexpr OID kWideEdge = OID{1} << 62;
  // Each step is a user's letter, in capitals when it leaves.
  const std::vector<std::pair<const char*, std::string>> cases{
      {"two narrow users, both leave, one comes back", "abABa"},
      {"a wide user joins a narrow one", "awAW"},
      {"a narrow user joins a wide one", "waWAa"},
      {"the widest identities that fit and the narrowest that do not", "efghEFGH"},
      {"a user joins twice and leaves twice", "aaAA"},
  };
  for (const auto& [what, steps] : cases) {
    fx::Factory factory;
    om::ObjectModel model(factory);
    const OID target = model.createRecursive(Leaf::ClassName).getOid();
    const std::map<char, OID> users{
        {'a', model.createRecursive(Box::ClassName).getOid()},
        {'b', model.createRecursive(Box::ClassName).getOid()},
        {'w', addBox(model, LONG_MAX)},
        {'e', addBox(model, kWideEdge - 1)},
        {'f', addBox(model, -kWideEdge)},
        {'g', addBox(model, kWideEdge)},
        {'h', addBox(model, -kWideEdge - 1)},
    };
    OidSet expected;
    for (char step : steps) {
      const bool joins = std::islower(step) != 0;
      const OID user = users.at(static_cast<char>(std::tolower(step)));
      model.setAssociation(user, Box::LinkAssociation, joins ? holding({target}) : holding({}));
      if (joins) {
        expected.insert(user);
      } else {
        expected.erase(user);
      }
      ASSERT_EQ(model.getUserOids(target), expected) << what << ", step " << step;
      ASSERT_EQ(model.getUsers(target).size(), expected.size()) << what << ", step " << step;
    }
    model.destroyRecursive(target);
    for (const auto& [letter, user] : users) {
      EXPECT_EQ(model.find(user).getAssociation(Box::LinkAssociation).size(), 0u) << what;
    }
  }
}

// A target that most objects name keeps its users in runs of neighbouring identities. Strays far
// apart arriving by the hundred turn it back to single users, and a dense range again to runs;
// users at the ends of the range of identities and just below zero join and leave as any other.
TEST(ModelIndex, UsersInRunsAndStraysAnswerAsASet) {
  fx::Factory factory;
  om::ObjectModel model(factory);
  const OID target = model.createRecursive(Leaf::ClassName).getOid();
  OidVec users;
  for (int i = 0; i < 500; ++i) users.push_back(model.createRecursive(Box::ClassName).getOid());
  for (OID i = 1; i <= 1000; ++i) users.push_back(addBox(model, -i * 1'000'003'000L));
  for (OID i = 1; i <= 6000; ++i) users.push_back(addBox(model, -i));
  for (OID edge : {LONG_MIN + 1, LONG_MIN + 63, LONG_MIN + 64, LONG_MAX - 64, LONG_MAX}) {
    users.push_back(addBox(model, edge));
  }

  OidSet expected;
  const auto setLink = [&](OID user, bool joins) {
    model.setAssociation(user, Box::LinkAssociation, joins ? holding({target}) : holding({}));
    if (joins) {
      expected.insert(user);
    } else {
      expected.erase(user);
    }
  };
  for (std::size_t i = 0; i < users.size(); ++i) {
    setLink(users[i], true);
    if (i % 500 == 0) {
      ASSERT_EQ(model.getUserOids(target), expected) << "joined " << i;
    }
  }
  EXPECT_EQ(model.getUserOids(target), expected);
  for (std::size_t i = 0; i < users.size(); i += 3) setLink(users[i], false);
  EXPECT_EQ(model.getUserOids(target), expected);
  for (std::size_t i = 0; i < users.size(); i += 2) setLink(users[i], i % 4 == 0);
  EXPECT_EQ(model.getUserOids(target), expected);
  EXPECT_EQ(model.getUsers(target).size(), expected.size());

  model.destroyRecursive(target);
  for (OID user : users) {
    EXPECT_EQ(model.find(user).getAssociation(Box::LinkAssociation).size(), 0u) << user;
  }
}

// Objects added in bulk join the users that a target has already, and one that names the target
// twice counts once; a wide identity becomes the first user of another.
TEST(ModelIndex, AddedObjectsJoinTheUsersATargetHas) {
  fx::Factory factory;
  om::ObjectModel model(factory);
  const OID target = model.createRecursive(Leaf::ClassName).getOid();
  const OID lone = model.createRecursive(Leaf::ClassName).getOid();
  const OID first = model.createRecursive(Box::ClassName).getOid();
  model.setAssociation(first, Box::LinkAssociation, holding({target}));
  std::vector<om::Object*> added;
  for (const auto& [id, targets] : {std::pair{OID{5'000'000'000L}, OidVec{target, target}},
                                    std::pair{LONG_MAX, OidVec{lone}}}) {
    auto box = std::make_unique<Box>();
    box->setOid(id);
    auto lid = std::make_unique<Leaf>();
    box->getCompositionRef(Box::LidComposition).push_back(lid->getOid());
    for (OID named : targets) box->getAssociationRef(Box::OthersAssociation).push_back(named);
    added.push_back(box.release());
    added.push_back(lid.release());
  }
  model.addObjects(added);
  EXPECT_EQ(model.getUserOids(target), (OidSet{first, 5'000'000'000L}));
  EXPECT_EQ(model.getUserOids(lone), (OidSet{LONG_MAX}));
  model.setAssociation(first, Box::LinkAssociation, holding({}));
  EXPECT_EQ(model.getUserOids(target), (OidSet{5'000'000'000L}));
}

// An identity named by an association but not held keeps its entry in the user index once
// named, even once no user is left.
TEST(ModelIndex, ANamedIdentityThatIsNotHeldKeepsItsEntry) {
  fx::Factory factory;
  om::ObjectModel model(factory);
  const OID box = model.createRecursive(Box::ClassName).getOid();
  const OID elsewhere = 777'777'777;
  EXPECT_OM_THROW(model.getUserOids(elsewhere), "getUserOids: Object with id 777777777 not found");
  model.setAssociation(box, Box::LinkAssociation, holding({elsewhere}));
  EXPECT_EQ(model.getUserOids(elsewhere), (OidSet{box}));
  model.setAssociation(box, Box::LinkAssociation, holding({}));
  EXPECT_TRUE(model.getUserOids(elsewhere).empty());
  EXPECT_EQ(model.tryFind(elsewhere), nullptr);
}

TEST(ModelIndex, ModelsCompareEntryByEntry) {
  fx::Factory factory;
  om::ObjectModel one(factory);
  om::ObjectModel two(factory);
  const OID box = one.createRecursive(Box::ClassName).getOid();
  std::vector<om::Object*> copies;
  for (OID id : one.getTreeOids(box)) copies.push_back(one.find(id).clone());
  for (om::Object* copy : copies) copy->setOwner(nullptr);
  two.addObjects(copies);
  EXPECT_TRUE(one == two);
  one.setAssociation(box, Box::LinkAssociation, holding({box + 1000}));
  EXPECT_FALSE(one == two);
  EXPECT_FALSE(two == one);
  one.setAssociation(box, Box::LinkAssociation, holding({}));
  // The named identity keeps an (empty) entry in the user index that the other has not.
  EXPECT_FALSE(one == two);
}

}  // namespace
