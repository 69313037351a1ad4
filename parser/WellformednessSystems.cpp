// Well-formedness of systems: every port that must be bound is bound once, bindings join
// compatible directions, external ports stay external, and there are no cyclic bindings or
// self-containing systems.
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "parser/SystemGraph.h"
#include "parser/WellformednessChecker.h"

namespace language {

namespace {

const ozm::PortDeclaration* tryGetPort(const ozm::InterfaceInstance& side) {
  const ozm::PortReference* port = side.tryGetPort();
  return port ? port->tryGetDeclaration() : nullptr;
}

/// "instance.port" or "port", as the binding writes it.
std::string displayName(const ozm::InterfaceInstance& side) {
  std::string name;
  if (const ozm::ComponentInstanceReference* instance = side.tryGetComponent()) {
    name = instance->getName() + ".";
  }
  if (const ozm::PortReference* port = side.tryGetPort()) name += port->getName();
  return name;
}

bool hasWildcard(const ozm::BindingStatement& binding) {
  return binding.getLeft().getWildcard() || binding.getRight().getWildcard();
}

/// A binding joins the same direction only between the composing component and an instance.
bool directionsMatch(const ozm::InterfaceInstance& left, const ozm::InterfaceInstance& right) {
  const ozm::PortDeclaration* leftPort = tryGetPort(left);
  const ozm::PortDeclaration* rightPort = tryGetPort(right);
  // An unresolved side was reported by the resolver; there is nothing to compare.
  if (leftPort == nullptr || rightPort == nullptr) return true;
  const bool mixed = left.hasComponent() != right.hasComponent();
  return (leftPort->getDirection() == rightPort->getDirection()) == mixed;
}

bool isProvided(const ozm::InterfaceInstance& side) {
  const ozm::PortDeclaration* port = tryGetPort(side);
  return port != nullptr && port->getDirection() == ozm::idirProvided;
}

/// The port declarations that some side of some binding names.
std::unordered_set<OID> boundPorts(const ozm::System& sys) {
  std::unordered_set<OID> bound;
  for (const ozm::BindingStatement* binding : sys.getObjBindingStatement()) {
    for (const ozm::InterfaceInstance* side : {&binding->getLeft(), &binding->getRight()}) {
      if (const ozm::PortDeclaration* port = tryGetPort(*side)) bound.insert(port->getOid());
    }
  }
  return bound;
}

/// What equalPortDecl compares: the instance's declaration (NULL_OID for the composing
/// component) and the port's. Two sides are equalPortDecl exactly when both have a key and the
/// keys are equal; a wildcard or an unresolved side has none.
using PortKey = std::pair<OID, OID>;

std::optional<PortKey> tryGetPortKey(const ozm::InterfaceInstance& side) {
  if (side.getWildcard()) return std::nullopt;
  const ozm::PortDeclaration* port = tryGetPort(side);
  if (port == nullptr) return std::nullopt;
  if (!side.hasComponent()) return PortKey{NULL_OID, port->getOid()};
  const ozm::ComponentInstanceDeclaration* instance = side.getComponent().tryGetDeclaration();
  if (instance == nullptr) return std::nullopt;
  return PortKey{instance->getOid(), port->getOid()};
}

/// For each port key, the ascending positions of the wildcard-free bindings that name it on
/// either side, each binding once.
class BindingIndex {
 public:
  void add(const ozm::BindingStatement& binding, std::size_t position) {
    for (const ozm::InterfaceInstance* side : {&binding.getLeft(), &binding.getRight()}) {
      const std::optional<PortKey> key = tryGetPortKey(*side);
      if (!key) continue;
      std::vector<std::size_t>& positions = m_Positions[*key];
      if (positions.empty() || positions.back() != position) positions.push_back(position);
    }
  }
  /// The positions of the earlier bindings that name the side's port; all positions so far
  /// are earlier, since bindings are added in order.
  const std::vector<std::size_t>& earlier(const ozm::InterfaceInstance& side) const {
    static const std::vector<std::size_t> none;
    const std::optional<PortKey> key = tryGetPortKey(side);
    if (!key) return none;
    const auto found = m_Positions.find(*key);
    return found == m_Positions.end() ? none : found->second;
  }

 private:
  std::map<PortKey, std::vector<std::size_t>> m_Positions;
};

/// The composing component's external required port on `inner`, bound to a non-external one.
bool breaksExternal(const ozm::InterfaceInstance& inner, const ozm::InterfaceInstance& outer) {
  if (inner.hasComponent() || inner.getWildcard() || outer.getWildcard()) return false;
  const ozm::PortDeclaration* port = tryGetPort(inner);
  const ozm::PortDeclaration* other = tryGetPort(outer);
  if (port == nullptr || other == nullptr) return false;
  return port->getDirection() == ozm::idirRequired && port->getExternal() && !other->getExternal();
}

}  // namespace

bool equalPortDecl(const ozm::InterfaceInstance& i1, const ozm::InterfaceInstance& i2) {
  if (i1.getWildcard() || i2.getWildcard()) return false;
  if (i1.hasComponent() != i2.hasComponent()) return false;
  if (i1.hasComponent()) {
    const ozm::ComponentInstanceDeclaration* c1 = i1.getComponent().tryGetDeclaration();
    const ozm::ComponentInstanceDeclaration* c2 = i2.getComponent().tryGetDeclaration();
    if (c1 == nullptr || c2 == nullptr || c1->getOid() != c2->getOid()) return false;
  }
  const ozm::PortDeclaration* p1 = tryGetPort(i1);
  const ozm::PortDeclaration* p2 = tryGetPort(i2);
  return p1 != nullptr && p2 != nullptr && p1->getOid() == p2->getOid();
}

bool hasBinding(const ozm::PortDeclaration& port, const ozm::System& sys) {
  return boundPorts(sys).count(port.getOid()) != 0;
}

bool WellformednessChecker::checkWellformednessSystem(const ozm::ComponentDeclaration& comp) {
  const ozm::System& sys = comp.getSystem();
  bool ok = checkMissingBindings(sys);
  ok = checkDoubleBindings(sys) && ok;
  ok = checkBindingDirections(sys) && ok;
  ok = checkBindingExternals(sys) && ok;
  // The graph questions make sense only over bindings that are sound.
  if (!ok) return FALSE();
  const SystemGraph graph(sys);
  ok = checkCycles(sys, graph);
  return checkRecursiveNesting(comp, graph) && ok;
}

bool WellformednessChecker::checkMissingBindings(const ozm::System& sys) {
  bool ok = true;
  const auto& comp = om::AsType<ozm::ComponentDeclaration>(sys.getParent());
  const std::unordered_set<OID> bound = boundPorts(sys);
  for (const ozm::PortDeclaration* port : comp.getPorts()) {
    if (bound.count(port->getOid()) != 0) continue;
    errorNaming(copyName(*port), errorPrefix() + "Port is not bound: ");
    ok = FALSE();
  }
  for (const ozm::ComponentInstanceDeclaration* instance : sys.getInstances()) {
    const ozm::ComponentDeclaration* component = instance->getComponent().tryGetDeclaration();
    if (component == nullptr) continue;
    for (const ozm::PortDeclaration* port : component->getPorts()) {
      if (port->getInjected() || bound.count(port->getOid()) != 0) continue;
      error(getLocation(*instance),
            errorPrefix() + "Port is not bound: " + q(instance->getName() + "." + port->getName()));
      ok = FALSE();
    }
  }
  return ok;
}

bool WellformednessChecker::checkDoubleBindings(const ozm::System& sys) {
  bool ok = true;
  const ozm::ConstBindingStatementVec bindings = sys.getObjBindingStatement();
  auto twice = [&](const ozm::InterfaceInstance& side) {
    error(getLocation(side), errorPrefix() + "Port is bound twice: " + q(displayName(side)));
    ok = FALSE();
  };
  // Each binding is compared with the earlier ones that name one of its ports, in their order,
  // left side before right: the order of a comparison with every earlier binding.
  BindingIndex index;
  for (std::size_t position = 0; position < bindings.size(); ++position) {
    const ozm::BindingStatement& binding = *bindings[position];
    if (hasWildcard(binding)) continue;
    const ozm::InterfaceInstance& left = binding.getLeft();
    const ozm::InterfaceInstance& right = binding.getRight();
    if (equalPortDecl(left, right)) twice(left);
    const std::vector<std::size_t>& leftMatches = index.earlier(left);
    const std::vector<std::size_t>& rightMatches = index.earlier(right);
    std::size_t l = 0;
    std::size_t r = 0;
    while (l < leftMatches.size() || r < rightMatches.size()) {
      const std::size_t next = std::min(l < leftMatches.size() ? leftMatches[l] : SIZE_MAX,
                                        r < rightMatches.size() ? rightMatches[r] : SIZE_MAX);
      if (l < leftMatches.size() && leftMatches[l] == next) {
        twice(left);
        ++l;
      }
      if (r < rightMatches.size() && rightMatches[r] == next) {
        twice(right);
        ++r;
      }
    }
    index.add(binding, position);
  }
  return ok;
}

bool WellformednessChecker::checkBindingDirections(const ozm::System& sys) {
  bool ok = true;
  for (const ozm::BindingStatement* binding : sys.getObjBindingStatement()) {
    const ozm::InterfaceInstance& left = binding->getLeft();
    const ozm::InterfaceInstance& right = binding->getRight();
    std::string message;
    if (left.getWildcard() && right.getWildcard()) {
      message = "Binding two wildcards is not allowed";
    } else if (left.getWildcard() || right.getWildcard()) {
      if (!isProvided(left.getWildcard() ? right : left)) {
        message = "Wildcard can be bound to a provided port only";
      }
    } else if (!directionsMatch(left, right)) {
      message = "Binding directions do not match";
    }
    if (message.empty()) continue;
    error(getLocation(*binding), errorPrefix() + message);
    ok = FALSE();
  }
  return ok;
}

bool WellformednessChecker::checkBindingExternals(const ozm::System& sys) {
  bool ok = true;
  auto check = [&](const ozm::InterfaceInstance& inner, const ozm::InterfaceInstance& outer) {
    if (!breaksExternal(inner, outer)) return;
    const ozm::PortReference& port = inner.getPort();
    errorNaming(copyName(port), errorPrefix() + "External port must be bound to external port: ");
    ok = FALSE();
  };
  for (const ozm::BindingStatement* binding : sys.getObjBindingStatement()) {
    check(binding->getRight(), binding->getLeft());
    check(binding->getLeft(), binding->getRight());
  }
  return ok;
}

bool WellformednessChecker::checkCycles(const ozm::System& sys) {
  return checkCycles(sys, SystemGraph(sys));
}

bool WellformednessChecker::checkCycles(const ozm::System& sys, const SystemGraph& graph) {
  bool ok = true;
  for (const ozm::ComponentInstanceDeclaration* instance : sys.getInstances()) {
    if (!graph.isCyclic(*instance)) continue;
    errorNaming(copyName(*instance), errorPrefix() + "Component is part of a cyclic binding: ");
    ok = FALSE();
  }
  return ok;
}

bool WellformednessChecker::checkRecursiveNesting(const ozm::ComponentDeclaration& comp) {
  return checkRecursiveNesting(comp, SystemGraph(comp.getSystem()));
}

bool WellformednessChecker::checkRecursiveNesting(const ozm::ComponentDeclaration& comp,
                                                  const SystemGraph& graph) {
  if (!graph.isRecursive(comp.getSystem())) return true;
  errorNaming(copyName(comp), errorPrefix() + "System composition is recursive: ");
  return FALSE();
}

}  // namespace language
