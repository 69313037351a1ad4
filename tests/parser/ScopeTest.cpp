// Scopes: search order and category words of each class, copies, and the resolver's scope map.
#include <gtest/gtest.h>

#include <sstream>

#include "objectmodel/ObjectModel.h"
#include "ozm/Factory.g.h"
#include "parser/Resolver.h"
#include "parser/Scope.h"

namespace {

using namespace language;

TEST(Scope, EarlierTableShadowsLaterOneInTheSameScope) {
  BehaviourScope behaviour;
  behaviour.declare(behaviour.variables, "x", 1);
  behaviour.declare(behaviour.types, "x", 2);
  behaviour.declare(behaviour.functions, "f", 3);
  behaviour.declare(behaviour.internals, "e", 4);
  EXPECT_EQ(behaviour.findName("x"), 2);
  EXPECT_EQ(behaviour.getType("x"), "Type");
  EXPECT_EQ(behaviour.getType("f"), "Function");
  EXPECT_EQ(behaviour.getType("e"), "Event");  // internal events are ports, but named events

  FunctionScope function;
  function.declare(function.variables, "a", 5);
  function.declare(function.parameters, "a", 6);
  EXPECT_EQ(function.findName("a"), 6);
  EXPECT_EQ(function.getType("a"), "Parameter");

  SystemScope system;
  system.declare(system.ports, "p", 7);
  system.declare(system.instances, "p", 8);
  EXPECT_EQ(system.findName("p"), 8);
  EXPECT_EQ(system.getType("p"), "Instance");

  NamespaceScope ns;
  ns.declare(ns.types, "T", 9);
  ns.declare(ns.components, "T", 10);
  EXPECT_EQ(ns.findName("T"), 10);
  EXPECT_EQ(ns.getType("T"), "Component");
}

TEST(Scope, AnswersForItsOwnTablesOnly) {
  NamespaceScope outer;
  outer.declare(outer.interfaces, "I", 1);
  InterfaceScope inner(outer);
  EXPECT_EQ(inner.parent, &outer);
  EXPECT_EQ(inner.findName("I"), NULL_OID);
  EXPECT_EQ(inner.getType("I"), "");
  EXPECT_EQ(Resolver::lookupName("I", inner), 1);
  EXPECT_EQ(Resolver::lookupTypeName("I", inner), "Interface");
  EXPECT_EQ(Resolver::lookupName("J", inner), NULL_OID);
  EXPECT_EQ(Resolver::lookupTypeName("J", inner), "");

  ModelScope model(outer);
  EXPECT_EQ(model.findName("I"), NULL_OID);
  EXPECT_EQ(model.getType("I"), "");
}

TEST(Scope, CopyHoldsTheTablesAndHasTheOriginalAsParent) {
  RootScope root;
  NamespaceScope original(root);
  original.declare(original.types, "T", 4);
  const NamespaceScope copy(original);
  EXPECT_EQ(copy.parent, &original);
  EXPECT_EQ(copy.findName("T"), 4);
  original.declare(original.types, "U", 5);
  EXPECT_EQ(copy.findName("U"), NULL_OID);
  EXPECT_EQ(Resolver::lookupName("U", copy), 5);
}

// Lookups pass over scopes without names; a scope passed over that gets a name later, or an
// outer one that gets a nearer name, must be seen from every scope below it.
TEST(Scope, LookupsSeeNamesThatEmptyScopesGetLater) {
  BehaviourScope behaviour;
  behaviour.declare(behaviour.variables, "x", 1);
  CompoundScope middle(behaviour);
  CompoundScope inner(middle);
  CompoundScope innermost(inner);
  EXPECT_EQ(Resolver::lookupName("x", innermost), 1);
  EXPECT_EQ(Resolver::lookupName("y", inner), NULL_OID);
  middle.declare(middle.variables, "x", 2);
  EXPECT_EQ(Resolver::lookupName("x", innermost), 2);
  EXPECT_EQ(Resolver::lookupName("x", inner), 2);
  EXPECT_EQ(Resolver::lookupTypeName("x", innermost), "Variable");
  inner.declare(inner.variables, "y", 3);
  behaviour.declare(behaviour.functions, "f", 4);
  EXPECT_EQ(Resolver::lookupName("y", innermost), 3);
  EXPECT_EQ(Resolver::lookupName("f", innermost), 4);
  EXPECT_EQ(Resolver::lookupTypeName("f", innermost), "Function");
}

// The symbol tables enter each declaration this way: a name any table of the scope holds is a
// clash with that declaration, whichever table it came in; the parent's names are not.
TEST(Scope, DeclaringIfNewAnswersTheHolderOrEnters) {
  InterfaceScope outer;
  outer.declare(outer.types, "T", 1);
  BehaviourScope behaviour(outer);
  EXPECT_EQ(behaviour.declareIfNew(behaviour.variables, "T", 2), NULL_OID);
  EXPECT_EQ(behaviour.findName("T"), 2);
  behaviour.declare(behaviour.functions, "f", 3);
  EXPECT_EQ(behaviour.declareIfNew(behaviour.types, "f", 4), 3);
  EXPECT_EQ(behaviour.declareIfNew(behaviour.variables, "T", 5), 2);
  EXPECT_EQ(behaviour.getType("f"), "Function");
  EXPECT_EQ(behaviour.findName("T"), 2);
  // A scope that lookups passed over while empty is seen once it enters a name so.
  CompoundScope middle(behaviour);
  CompoundScope inner(middle);
  EXPECT_EQ(Resolver::lookupName("x", inner), NULL_OID);
  EXPECT_EQ(middle.declareIfNew(middle.variables, "x", 6), NULL_OID);
  EXPECT_EQ(Resolver::lookupName("x", inner), 6);
}

TEST(Scope, DumpListsTablesInDumpOrderWithSortedEntries) {
  BehaviourScope scope;
  scope.declare(scope.variables, "b", 2);
  scope.declare(scope.variables, "a", 1);
  scope.declare(scope.functions, "f", 3);
  std::ostringstream out;
  std::streambuf* saved = std::clog.rdbuf(out.rdbuf());
  scope.print();
  std::clog.rdbuf(saved);
  EXPECT_EQ(out.str(),
            "BehaviourScope: \n  variables: \n    a: 1\n    b: 2\n  types: \n  internals: \n"
            "  functions: \n    f: 3\n");
}

class ScopeMap : public ::testing::Test {
 protected:
  ozm::Factory factory;
  om::ObjectModel model{factory};
  Resolver resolver{model, nullptr};
};

TEST_F(ScopeMap, GetterCreatesOnceAndNeverReparents) {
  RootScope* root = resolver.getRootScope(1);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->parent, nullptr);
  EXPECT_EQ(resolver.getRootScope(1), root);
  NamespaceScope* first = resolver.getNamespaceScope(2, *root);
  RootScope other;
  EXPECT_EQ(resolver.getNamespaceScope(2, other), first);
  EXPECT_EQ(first->parent, root);
}

TEST_F(ScopeMap, ClassIsCheckedAndExistingFormsCreateNothing) {
  RootScope* root = resolver.getRootScope(1);
  EXPECT_EQ(resolver.getNamespaceScope(5), nullptr);
  EXPECT_EQ(resolver.getInterfaceScope(5), nullptr);
  EXPECT_NE(resolver.getNamespaceScope(5, *root), nullptr);  // still free: nothing was created
  EXPECT_EQ(resolver.getInterfaceScope(5, *root), nullptr);
  EXPECT_EQ(resolver.getInterfaceScope(5), nullptr);
  // A system serves where a component scope is asked for, not the other way round.
  SystemScope* system = resolver.getSystemScope(6, *root);
  EXPECT_EQ(resolver.getComponentScope(6), system);
  EXPECT_NE(resolver.getComponentScope(7, *root), nullptr);
  EXPECT_EQ(resolver.getSystemScope(7, *root), nullptr);
}

}  // namespace
