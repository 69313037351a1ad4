// System graph: cycles of "requires" bindings between instances and systems that contain
// themselves, on systems built and resolved by name here.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "objectmodel/AsIs.h"
#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Builders.h"
#include "ozm/Factory.g.h"
#include "parser/SystemGraph.h"

namespace {

using language::SystemGraph;

// Builds components, instances and bindings by hand, resolves their references by name, and asks
// SystemGraph which instances are cyclic and which systems are recursive. A test first declares
// its components, then gives one of them a system from a list of instances and of these bindings,
// and only then constructs a graph over it. References are resolved while the system is built, so
// a component has to exist before a system that instantiates it. Names that match nothing stay
// unresolved on purpose, since the graph has to cope with them too.
struct Binding {
  std::string inst1, port1, inst2, port2;
};

// Keeps the model and a map from component name to oid, which system() uses to find both the owner
// and the components of its instances.
class Graph : public ::testing::Test {
 protected:
  /// Every component has a provides port "p" and requires ports "r" and "s".
  OID component(const std::string& name) {
    OidVec ports;
    for (auto [port, dir] : {std::pair{"p", ozm::idirProvided}, std::pair{"r", ozm::idirRequired},
                             std::pair{"s", ozm::idirRequired}}) {
      ports.push_back(ozm::constructPortDeclaration(model, "I", port, dir, false, false));
    }
    OID oid = ozm::constructComponentDeclaration(model, name, ports, 0, 0);
    // Recorded so that system() can find it; a second component of the same name would take over
    // the entry.
    components[name] = oid;
    return oid;
  }
  /// Instances given as instance name to component name; unknown components stay unresolved.
  const ozm::System& system(const std::string& owner,
                            const std::vector<std::pair<std::string, std::string>>& insts,
                            const std::vector<Binding>& bindings = {}) {
    OidVec statements;
    std::map<std::string, OID> instances;
    for (const auto& [inst, comp] : insts) {
      // The component name comes first here and the instance name second, the reverse of the pairs
      // in insts. The one oid is used both as a statement of the system and as the instance
      // declaration.
      OID oid = ozm::constructInstantiationStatement(model, comp, inst);
      instances[inst] = oid;
      statements.push_back(oid);
      // Tested with count() because operator[] would add an empty entry for an unknown name. Such
      // an instance, like "Missing" below, keeps an unresolved component reference.
      if (components.count(comp))
        resolve<ozm::ComponentReference>(get<ozm::ComponentInstanceDeclaration>(oid).getComponent(),
                                         components[comp]);
    }
    // Runs after all instances exist, so a binding may name them in any order, as a cycle
    // requires.
    for (const Binding& b : bindings) {
      OID oid = ozm::constructBindingStatement(model, b.inst1, b.port1, b.inst2, b.port2);
      statements.push_back(oid);
      const auto& binding = get<ozm::BindingStatement>(oid);
      resolveEnd(binding.getLeft(), instances, b.inst1, b.port1);
      resolveEnd(binding.getRight(), instances, b.inst2, b.port2);
    }
    OID sys = ozm::constructSystem(model, statements);
    // Objects are changed by editing a copy and handing it to update(). The owner must already
    // have been made with component(), otherwise at() throws. Calling system() again for the same
    // owner gives it the new system in place of the earlier one.
    ozm::ComponentDeclaration copy(get<ozm::ComponentDeclaration>(components.at(owner)));
    copy.setSystem(get<ozm::System>(sys));
    model.update(copy);
    return get<ozm::System>(sys);
  }
  // Throws on an unknown name, so a misspelt instance fails the test instead of passing unnoticed.
  const ozm::ComponentInstanceDeclaration& inst(const ozm::System& sys, const std::string& name) {
    for (const ozm::ComponentInstanceDeclaration* each : sys.getInstances())
      if (each->getName() == name) return *each;
    throw std::runtime_error("no instance " + name);
  }
  // Joins the names of the cyclic instances in the order of getInstances(), which reads well for
  // one-letter names: "ab" means a and b.
  std::string cyclicOnes(const ozm::System& sys) {
    SystemGraph graph(sys);
    std::string result;
    for (const ozm::ComponentInstanceDeclaration* each : sys.getInstances())
      if (graph.isCyclic(*each)) result += each->getName();
    return result;
  }

  template <class T>
  const T& get(OID oid) {
    return om::AsType<T>(model.find(oid));
  }
  template <class Ref>
  void resolve(const Ref& ref, OID declaration) {
    Ref copy(ref);
    copy.setDeclaration(declaration);
    model.update(copy);
  }
  // Resolves one side of a binding, first its instance and then its port. It gives up quietly at
  // the first part that has no match, leaving the rest unresolved.
  void resolveEnd(const ozm::InterfaceInstance& end, const std::map<std::string, OID>& instances,
                  const std::string& instName, const std::string& portName) {
    auto found = instances.find(instName);
    if (found == instances.end() || !end.hasComponent()) return;
    resolve(end.getComponent(), found->second);
    // The port is looked up in the component of the instance, so that component reference must
    // have been resolved before.
    const ozm::ComponentDeclaration* comp =
        get<ozm::ComponentInstanceDeclaration>(found->second).getComponent().tryGetDeclaration();
    if (comp == nullptr || !end.hasPort()) return;
    for (const ozm::PortDeclaration* port : comp->getPorts())
      if (port->getName() == portName) resolve(end.getPort(), port->getOid());
  }

  ozm::Factory factory;
  om::ObjectModel model{factory};
  std::map<std::string, OID> components;
};

TEST_F(Graph, RequirementCyclesMarkTheirInstances) {
  component("C");
  component("S");
  struct Case {
    const char* what;
    std::vector<Binding> bindings;
    std::string cyclic;
  };
  // An edge leads from the instance with the requires port to the one at the other end, whichever
  // side is written first. In the third case a is reported although it only leads into the cycle
  // of b and c. Two requires ports bound together count as edges both ways. A wildcard or the
  // system's own port gives no edge, so there only b to a remains and nothing is cyclic.
  const Case cases[] = {
      {"a and b require each other", {{"a", "r", "b", "p"}, {"b", "r", "a", "p"}}, "ab"},
      {"chain a b c", {{"a", "r", "b", "p"}, {"b", "r", "c", "p"}}, ""},
      {"a requires the cycle of b and c",
       {{"a", "r", "b", "p"}, {"b", "r", "c", "p"}, {"c", "r", "b", "p"}},
       "abc"},
      {"requires ports bound to each other", {{"a", "r", "b", "r"}}, "ab"},
      {"provided side written first", {{"b", "p", "a", "r"}, {"a", "p", "b", "r"}}, "ab"},
      {"wildcard end", {{"a", "r", "b", "*"}, {"b", "r", "a", "p"}}, ""},
      {"own port of the system", {{"a", "r", "", "x"}, {"b", "r", "a", "p"}}, ""},
      {"self requirement", {{"a", "r", "a", "p"}}, "a"},
  };
  for (const Case& c : cases) {
    const auto& sys = system("S", {{"a", "C"}, {"b", "C"}, {"c", "C"}}, c.bindings);
    EXPECT_EQ(cyclicOnes(sys), c.cyclic) << c.what;
  }
}

TEST_F(Graph, UnresolvedPortsGiveNoEdge) {
  component("C");
  component("S");
  const auto& sys =
      system("S", {{"a", "C"}, {"b", "C"}}, {{"a", "r", "b", "nope"}, {"b", "r", "a", "p"}});
  // Only the edge from b to a is left; had the unknown port counted, the answer would be "ab".
  EXPECT_EQ(cyclicOnes(sys), "");
}

TEST_F(Graph, SystemThatContainsItselfIsRecursive) {
  component("S");
  component("T");
  component("L");
  component("U");
  // S holds a T, whose system holds an S again.
  const auto& s = system("S", {{"t", "T"}});
  // Closes the loop after s was taken; the graph is constructed only once both systems are in
  // place.
  system("T", {{"s", "S"}});
  EXPECT_TRUE(SystemGraph(s).isRecursive(s));
  // U holds an L, whose system holds itself: U is not on that loop.
  system("L", {{"l", "L"}});
  // The unresolved instance x must not disturb the answer. Unlike isCyclic, which also marks
  // instances that merely lead to a cycle, isRecursive is true only for a system on the loop
  // itself.
  const auto& u = system("U", {{"l", "L"}, {"x", "Missing"}});
  EXPECT_FALSE(SystemGraph(u).isRecursive(u));
  const auto& self = system("L", {{"l", "L"}});
  EXPECT_TRUE(SystemGraph(self).isRecursive(self));
}

TEST_F(Graph, LongChainsDoNotExhaustTheStack) {
  const int count = 10000;
  component("C");
  component("S");
  std::vector<std::pair<std::string, std::string>> insts;
  std::vector<Binding> bindings;
  for (int i = 0; i < count; ++i) {
    insts.emplace_back("i" + std::to_string(i), "C");
    if (i > 0) bindings.push_back({"i" + std::to_string(i - 1), "r", "i" + std::to_string(i), "p"});
  }
  // Ties the last instance back to i0, which turns the chain of 10000 into a single cycle, so the
  // first and the middle one must both be cyclic.
  bindings.push_back({"i" + std::to_string(count - 1), "r", "i0", "p"});
  const auto& sys = system("S", insts, bindings);
  SystemGraph graph(sys);
  EXPECT_TRUE(graph.isCyclic(inst(sys, "i0")));
  EXPECT_TRUE(graph.isCyclic(inst(sys, "i" + std::to_string(count / 2))));

  // Components nested through their systems, 5,000 deep, the last holding the first.
  const int depth = 5000;
  // All components come first, because N0's system refers to N1, which has to be known for the
  // reference to be resolved.
  for (int i = 0; i < depth; ++i) component("N" + std::to_string(i));
  // Stops at N4998 holding N4999; the last one is given N0 separately to close the loop.
  for (int i = 0; i + 1 < depth; ++i)
    system("N" + std::to_string(i), {{"n", "N" + std::to_string(i + 1)}});
  const auto& last = system("N" + std::to_string(depth - 1), {{"n", "N0"}});
  (void)last;
  const ozm::System& first = get<ozm::ComponentDeclaration>(components["N0"]).getSystem();
  EXPECT_TRUE(SystemGraph(first).isRecursive(first));
}

}  // namespace
