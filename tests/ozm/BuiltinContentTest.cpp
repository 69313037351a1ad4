// The root lookup, the built-in namespaces, interface, event and type (found, or created
// once at the end of their container), the identity tests, and lookups by file name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

#include "ozm/Builders.h"
#include "ozm/BuiltinContent.h"
#include "ozm/EventInstanceBuilders.h"
#include "tests/ozm/BuildersTestModel.h"

namespace ozm_test {
namespace {

using namespace ozm;
using ::testing::ElementsAre;

// The helpers follow one pattern: copy a stored object, edit the copy and hand it to OM.update.
// References taken from the model before an update still show the new state afterwards, and
// several tests depend on that when they keep a namespace or event across later edits.
class BuiltinContentTest : public ModelTest {
 public:
  // Constness picks the overload. A const model gives a plain lookup that returns a pointer, null
  // when the object is absent; passing OM itself gives the variant that creates what is missing
  // and returns a reference.
  const om::ObjectModel& readOnly() const { return OM; }

  /// Appends the stored object oid to a namespace's models.
  void addModel(const Namespace& ns, OID oid) {
    // The edit is made on a copy, so the stored namespace changes in one step at the update.
    Namespace copy(ns);
    copy.addToModels(oid);
    OM.update(copy);
  }

  // The namespace is created without a parent and becomes part of the tree when the updated root
  // lists it. Names are not checked for duplicates, so a test can add two namespaces with the same
  // name.
  OID addRootNamespace(const std::string& name) {
    Namespace ns(OM.createRecursiveAndCast<Namespace>());
    ns.setName(name);
    OM.update(ns);
    Root copy(root());
    copy.addToNamespaces(ns.getOid());
    OM.update(copy);
    return ns.getOid();
  }

  /// Resolves the event reference of an instance, as the resolver does.
  void bind(OID instance, const EventDeclaration& event) {
    // The reference is an object of its own below the instance, so the reference is copied and
    // updated and the instance itself stays as it was.
    EventReference reference(get<EventInstance>(instance).getEvent());
    reference.setDeclaration(event);
    OM.update(reference);
  }

  // Takes the difference between the present oids and an earlier snapshot, so a test can tell
  // exactly which objects a lookup created.
  OidSet added(const OidSet& before) const {
    OidSet result;
    for (OID oid : allOids()) {
      if (!before.count(oid)) result.insert(oid);
    }
    return result;
  }
};

// Builds its own model instead of using the fixture, because the fixture's model already has a
// root. The lone namespace shows that a parentless object of another class does not pass for one.
TEST(GetRootTest, RefusesAModelWithoutRoot) {
  ozm::Factory factory;
  om::ObjectModel OM(factory);
  OM.createRecursive(Namespace::ClassName);
  EXPECT_EQ(ThrownMessage([&] { GetRoot(OM); }),
            "ObjectModel does not seem to contain a root object");
  // Even the read-only lookup throws here. Its null result means that the built-in is absent from
  // a model that has a root.
  EXPECT_EQ(ThrownMessage([&] { GetDefaultNamespace(std::as_const(OM)); }),
            "ObjectModel does not seem to contain a root object");
}

TEST_F(BuiltinContentTest, GetRootFindsTheRootAmongOtherParentlessObjects) {
  OM.createRecursive(Namespace::ClassName);
  EXPECT_EQ(GetRoot(OM).getOid(), root().getOid());
}

TEST_F(BuiltinContentTest, FindVariantsOnAModelWithoutBuiltinsFindNothing) {
  const OidSet before = allOids();
  EXPECT_EQ(GetDefaultNamespace(readOnly()), nullptr);
  EXPECT_EQ(GetOzmNamespace(readOnly()), nullptr);
  EXPECT_EQ(GetDefaultInterface(readOnly()), nullptr);
  EXPECT_EQ(GetIllegalEvent(readOnly()), nullptr);
  // The interface has the empty name of the default one but sits in no namespace, so it must not
  // be taken for the default interface.
  const OID intf = constructInterfaceDeclaration(OM, "", 0);
  EXPECT_FALSE(IsDefaultInterface(get<InterfaceDeclaration>(intf)));
  EXPECT_FALSE(IsIllegal(get<EventInstance>(constructIllegalInstance(OM))));
  EXPECT_EQ(GetDefaultNamespace(readOnly()), nullptr);
  // The three objects are the interface, the event instance and the event reference created with
  // that instance. Any further object would mean that a find variant had created something.
  EXPECT_EQ(allOids().size(), before.size() + 3);  // only what the test built
}

// One request for the innermost object has to build its whole chain of containers, starting from a
// model that has just a root.
TEST_F(BuiltinContentTest, IllegalEventCreatesNamespaceInterfaceAndEventInOrder) {
  const OidSet before = allOids();
  const EventDeclaration& illegal = GetIllegalEvent(OM);
  const OidSet created = added(before);
  ASSERT_EQ(created.size(), 3u);

  const Namespace* global = GetDefaultNamespace(readOnly());
  const InterfaceDeclaration* intf = GetDefaultInterface(readOnly());
  ASSERT_NE(global, nullptr);
  ASSERT_NE(intf, nullptr);
  // Later objects get larger oids, so this order shows that each container was made before its
  // content: namespace, interface, event.
  EXPECT_THAT(created, ElementsAre(global->getOid(), intf->getOid(), illegal.getOid()));
  EXPECT_EQ(global->getName(), "");
  EXPECT_EQ(intf->getName(), "");
  EXPECT_EQ(illegal.getName(), "illegal");
  EXPECT_EQ(illegal.getDirection(), edirOut);
  EXPECT_EQ(root().getNamespaces().back(), global);
  EXPECT_EQ(global->getModels().back(), intf);
  EXPECT_EQ(intf->getEvents().back(), &illegal);
  EXPECT_EQ(GetIllegalEvent(readOnly()), &illegal);

  // Asking again returns the same stored object, and the count of new objects stays at three.
  EXPECT_EQ(&GetIllegalEvent(OM), &illegal);
  EXPECT_EQ(added(before).size(), 3u);
}

TEST_F(BuiltinContentTest, OzmNamespaceIsNestedInTheGlobalOne) {
  const Namespace& ozmNamespace = GetOzmNamespace(OM);
  EXPECT_EQ(ozmNamespace.getName(), "ozm");
  // Asking for the nested namespace also created the global one as its container. The single entry
  // under the root shows that "ozm" was not added there as well.
  ASSERT_EQ(root().getNamespaces().size(), 1u);
  const Namespace& global = *root().getNamespaces()[0];
  EXPECT_EQ(global.getName(), "");
  EXPECT_THAT(global.getNamespaces(), ElementsAre(&ozmNamespace));
  EXPECT_EQ(GetOzmNamespace(readOnly()), &ozmNamespace);
  EXPECT_EQ(&GetOzmNamespace(OM), &ozmNamespace);
  EXPECT_EQ(global.getNamespaces().size(), 1u);
}

TEST_F(BuiltinContentTest, BoolIsAPlainTypeDeclarationCreatedOnce) {
  const TypeDeclaration& boolType = GetBoolTypeDeclaration(OM);
  // The exact class name is compared because a derived type declaration would also fit the
  // returned reference.
  EXPECT_EQ(boolType.getClassName(), "ozm::TypeDeclaration");
  EXPECT_EQ(boolType.getName(), "bool");
  EXPECT_EQ(GetBoolTypeDeclaration(OM).getOid(), boolType.getOid());
  EXPECT_THAT(GetDefaultNamespace(readOnly())->getTypes(), ElementsAre(&boolType));
}

TEST_F(BuiltinContentTest, DeclaredContentOfTheSameNameIsFoundFirst) {
  addRootNamespace("A");
  const OID global = addRootNamespace("");
  // A second namespace with the empty name. The lookup takes the first match in list order and
  // adds nothing, so the root keeps its three namespaces.
  addRootNamespace("");
  EXPECT_EQ(GetDefaultNamespace(OM).getOid(), global);
  EXPECT_EQ(root().getNamespaces().size(), 3u);

  // An integer type that happens to be called "bool" satisfies the lookup, which therefore goes by
  // name and not by the class of the declaration.
  const OID declaredBool = constructIntTypeDeclaration(OM, "bool", 0, 1);
  Namespace copy(get<Namespace>(global));
  copy.addToTypes(declaredBool);
  OM.update(copy);
  EXPECT_EQ(GetBoolTypeDeclaration(OM).getOid(), declaredBool);
}

TEST_F(BuiltinContentTest, NewBuiltinsAreAppendedAfterDeclaredContent) {
  const OID named = addRootNamespace("A");
  const Namespace& global = GetDefaultNamespace(OM);
  EXPECT_THAT(root().getNamespaces(), ElementsAre(&get<Namespace>(named), &global));
  // The component shares the empty name of the default interface. The lookup has to pass over it
  // because of its class and append a new interface behind it.
  const OID component = constructComponentDeclaration(OM, "", {}, 0, 0);
  addModel(global, component);
  const InterfaceDeclaration& intf = GetDefaultInterface(OM);
  EXPECT_THAT(global.getModels(), ElementsAre(&get<ModelDeclaration>(component), &intf));
}

// Runs lookups, changes the model behind them and looks up again. A result remembered from an
// earlier call must be checked against the present names and containers before it is returned.
TEST_F(BuiltinContentTest, ABuiltinRenamedOrRemovedSinceItWasFoundIsLookedUpAgain) {
  EventDeclaration renamed(GetIllegalEvent(OM));
  renamed.setName("legal");
  OM.update(renamed);
  EXPECT_EQ(GetIllegalEvent(readOnly()), nullptr);
  // The renamed event is still in the interface, but under the name "legal", so a new event with a
  // different oid is made next to it.
  const EventDeclaration& remade = GetIllegalEvent(OM);
  EXPECT_NE(remade.getOid(), renamed.getOid());

  // Removal works by oid on a copy of the interface. The copy keeps the oid of the stored object,
  // which is why intf.getOid() can be used again below.
  InterfaceDeclaration intf(*GetDefaultInterface(readOnly()));
  intf.removeFromEvents(remade.getOid());
  OM.update(intf);
  EXPECT_EQ(GetIllegalEvent(readOnly()), nullptr);

  Namespace global(*GetDefaultNamespace(readOnly()));
  // Once the interface is out of the global namespace it no longer counts as the default one,
  // although its name is unchanged.
  global.removeFromModels(intf.getOid());
  OM.update(global);
  EXPECT_EQ(GetDefaultInterface(readOnly()), nullptr);
  EXPECT_EQ(GetIllegalEvent(readOnly()), nullptr);
}

TEST_F(BuiltinContentTest, EveryModelHasBuiltinsOfItsOwn) {
  using Lookup = OID (*)(om::ObjectModel&);
  // Lambdas without captures convert to plain function pointers, so one loop can run all the
  // lookups. The containers made by earlier entries are reused by later ones.
  const Lookup lookups[] = {
      [](om::ObjectModel& m) { return GetDefaultNamespace(m).getOid(); },
      [](om::ObjectModel& m) { return GetOzmNamespace(m).getOid(); },
      [](om::ObjectModel& m) { return GetDefaultInterface(m).getOid(); },
      [](om::ObjectModel& m) { return GetIllegalEvent(m).getOid(); },
      [](om::ObjectModel& m) { return GetBoolTypeDeclaration(m).getOid(); },
  };
  ozm::Factory otherFactory;
  om::ObjectModel other(otherFactory);
  other.createRecursive(Root::ClassName);
  // Calls alternate between the two models. A remembered result that was not tied to its model
  // would show up as the wrong oid in one of the repeated calls.
  for (const Lookup lookup : lookups) {
    const OID here = lookup(OM);
    const OID there = lookup(other);
    EXPECT_NE(here, there);
    EXPECT_EQ(&other.find(there).getOwner(), &other);
    EXPECT_EQ(lookup(OM), here);
    EXPECT_EQ(lookup(other), there);
  }
}

TEST_F(BuiltinContentTest, IsDefaultInterfaceComparesIdentity) {
  const InterfaceDeclaration& defaultInterface = GetDefaultInterface(OM);
  EXPECT_TRUE(IsDefaultInterface(defaultInterface));
  const OID nested = constructInterfaceDeclaration(OM, "", 0);
  // Same class and same empty name as the default interface, but held by the "ozm" namespace, so
  // name and class alone are not enough.
  addModel(GetOzmNamespace(OM), nested);
  EXPECT_FALSE(IsDefaultInterface(get<InterfaceDeclaration>(nested)));
}

// Goes through three states of one instance: reference unresolved, bound to the built-in event,
// and bound to another event that looks the same.
TEST_F(BuiltinContentTest, IsIllegalNeedsTheReferenceBoundToTheIllegalEvent) {
  const EventDeclaration& illegal = GetIllegalEvent(OM);
  const OID instance = constructIllegalInstance(OM);
  EXPECT_FALSE(IsIllegal(get<EventInstance>(instance)));
  bind(instance, illegal);
  EXPECT_TRUE(IsIllegal(get<EventInstance>(instance)));

  // Name and direction match the built-in event, but this is a different object outside the
  // default interface, so the test by identity rejects it.
  const OID lookalike = constructEventDeclaration(OM, edirOut, "void", "illegal", {});
  bind(instance, get<EventDeclaration>(lookalike));
  EXPECT_FALSE(IsIllegal(get<EventInstance>(instance)));
}

// Both tests compare with an object of the owning model, so an object that belongs to no model
// makes them throw instead of answering false.
TEST_F(BuiltinContentTest, IdentityTestsNeedAnOwner) {
  InterfaceDeclaration loose;
  EXPECT_EQ(ThrownMessage([&] { IsDefaultInterface(loose); }), "Owner is 0");
  EventInstance looseInstance;
  EXPECT_EQ(ThrownMessage([&] { IsIllegal(looseInstance); }), "Owner is 0");
}

TEST_F(BuiltinContentTest, GetFileMatchesTheExactName) {
  const OID first = addFile("dir/M.ozm");
  // A second file with the same name, to show that the first one is returned.
  addFile("dir/M.ozm");
  EXPECT_EQ(GetFile(OM, "dir/M.ozm").getOid(), first);
  // The name differs in the case of one letter, and a missing file is reported by an exception,
  // not by a null result.
  EXPECT_EQ(ThrownMessage([this] { GetFile(OM, "dir/m.ozm"); }),
            "ObjectModel does not seem to contain File object with name dir/m.ozm");
}

// Five models cover the cases: two in the wanted file, one in another file, one without a file,
// and one in the wanted file but inside a nested namespace.
TEST_F(BuiltinContentTest, ModelsByFileNameVisitOnlyTheRootsOwnNamespaces) {
  const OID file = addFile("m.ozm");
  const OID other = addFile("other.ozm");
  const Namespace& global = GetDefaultNamespace(OM);
  const OID first = constructInterfaceDeclaration(OM, "I", 0);
  const OID foreign = constructInterfaceDeclaration(OM, "J", 0);
  const OID fileless = constructInterfaceDeclaration(OM, "K", 0);
  const OID second = constructComponentDeclaration(OM, "C", {}, 0, 0);
  const OID nested = constructInterfaceDeclaration(OM, "N", 0);
  place(first, file, SomePlace);
  place(foreign, other, SomePlace);
  place(second, file, SomePlace);
  place(nested, file, SomePlace);
  // The order of this list fixes the order of the results below.
  for (OID model : {first, foreign, fileless, second}) addModel(global, model);
  addModel(GetOzmNamespace(OM), nested);

  EXPECT_THAT(FindModelsByFileName(OM, "m.ozm"),
              ElementsAre(&get<ModelDeclaration>(first), &get<ModelDeclaration>(second)));
  // With two matches, the single-result variant returns the last one: here the component, not the
  // interface that was added before it.
  EXPECT_EQ(FindModelByFileName(OM, "m.ozm"), &get<ModelDeclaration>(second));
  EXPECT_EQ(FindModelByFileName(OM, "none.ozm"), nullptr);
  EXPECT_TRUE(FindModelsByFileName(OM, "none.ozm").empty());
}

}  // namespace
}  // namespace ozm_test
