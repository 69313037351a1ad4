// Well-formedness of systems: every port that must be bound is bound once, bindings join
// compatible directions, external ports stay external, and there are no cyclic bindings or
// self-containing systems.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "ozm/Lists.h"
#include "parser/SystemGraph.h"
#include "parser/WellformednessChecker.h"

namespace language {

namespace {

// Null stands both for a side without a port reference and for a reference without a declaration,
// so callers that must tell a wildcard from an unresolved port ask getWildcard() themselves.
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
  // Mixed means that exactly one side belongs to an instance. The directions must then be equal,
  // and otherwise they must differ. A provided port of the composing component with a provided
  // port of an instance gives true == true, a match; two provided ports of two instances give true
  // == false, a mismatch.
  const bool mixed = left.hasComponent() != right.hasComponent();
  return (leftPort->getDirection() == rightPort->getDirection()) == mixed;
}

// An unresolved port answers false here, whereas directionsMatch lets an unresolved side pass.
bool isProvided(const ozm::InterfaceInstance& side) {
  const ozm::PortDeclaration* port = tryGetPort(side);
  return port != nullptr && port->getDirection() == ozm::idirProvided;
}

/// The port declarations that some side of some binding names, sorted.
std::vector<OID> boundPorts(const ozm::ConstBindingStatementVec& bindings) {
  std::vector<OID> bound;
  for (const ozm::BindingStatement* binding : bindings) {
    for (const ozm::InterfaceInstance* side : {&binding->getLeft(), &binding->getRight()}) {
      if (const ozm::PortDeclaration* port = tryGetPort(*side)) bound.push_back(port->getOid());
    }
  }
  // isBound searches by halving, so the order is required. A port named by several bindings stays
  // in the list several times, which does not affect that search.
  std::sort(bound.begin(), bound.end());
  return bound;
}

// The list must be in ascending order, as boundPorts returns it.
bool isBound(const std::vector<OID>& bound, OID port) {
  return std::binary_search(bound.begin(), bound.end(), port);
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
  // The port may be resolved while its instance is not. Such a side gets no key, just as
  // equalPortDecl answers false for it, so it never counts as a double binding.
  if (instance == nullptr) return std::nullopt;
  return PortKey{instance->getOid(), port->getOid()};
}

/// For each port key, the ascending positions of the wildcard-free bindings that name it on
/// either side, each binding once: one sorted list of all of them.
class BindingIndex {
 public:
  explicit BindingIndex(const ozm::ConstBindingStatementVec& bindings) {
    for (std::size_t position = 0; position < bindings.size(); ++position) {
      const ozm::BindingStatement& binding = *bindings[position];
      if (hasWildcard(binding)) continue;
      const std::optional<PortKey> left = tryGetPortKey(binding.getLeft());
      const std::optional<PortKey> right = tryGetPortKey(binding.getRight());
      if (left) m_Entries.push_back({*left, position});
      // A binding with the same port on both sides is entered once; a second entry would make
      // earlier() return its position twice and double the errors of later bindings. When the left
      // side has no key, the comparison is true and the right key is still entered.
      if (right && right != left) m_Entries.push_back({*right, position});
    }
    // Pairs compare by key first and position second, so the entries of one key lie together with
    // their positions ascending. The search and the early stop in earlier() both depend on this.
    std::sort(m_Entries.begin(), m_Entries.end());
  }

  /// The positions, before `position`, of the bindings that name the side's port.
  std::vector<std::size_t> earlier(const ozm::InterfaceInstance& side, std::size_t position) const {
    std::vector<std::size_t> positions;
    const std::optional<PortKey> key = tryGetPortKey(side);
    if (!key) return positions;
    // Position 0 is the lowest there can be, so the search lands on the first entry of the key, or
    // where it would stand if there is none.
    auto entry = std::lower_bound(m_Entries.begin(), m_Entries.end(), Entry{*key, 0});
    // With entries for the key at positions 1, 4 and 7, asking for position 7 collects 1 and 4,
    // and asking for position 1 collects nothing. The binding at hand is thus never matched with
    // itself.
    for (; entry != m_Entries.end() && entry->first == *key && entry->second < position; ++entry)
      positions.push_back(entry->second);
    return positions;
  }

 private:
  using Entry = std::pair<PortKey, std::size_t>;
  std::vector<Entry> m_Entries;
};

/// The composing component's external required port on `inner`, bound to a non-external one.
bool breaksExternal(const ozm::InterfaceInstance& inner, const ozm::InterfaceInstance& outer) {
  // Only a port of the composing component itself can break the rule, so a side that names an
  // instance is ruled out at once.
  if (inner.hasComponent() || inner.getWildcard() || outer.getWildcard()) return false;
  const ozm::PortDeclaration* port = tryGetPort(inner);
  const ozm::PortDeclaration* other = tryGetPort(outer);
  if (port == nullptr || other == nullptr) return false;
  // The rule runs one way: an external required port on a non-external one is refused, while a
  // non-external port on an external one passes.
  return port->getDirection() == ozm::idirRequired && port->getExternal() && !other->getExternal();
}

}  // namespace

// BindingIndex finds matches through PortKey instead of calling this function, so a change to what
// counts as equal here must be made in tryGetPortKey too.
bool equalPortDecl(const ozm::InterfaceInstance& i1, const ozm::InterfaceInstance& i2) {
  if (i1.getWildcard() || i2.getWildcard()) return false;
  if (i1.hasComponent() != i2.hasComponent()) return false;
  if (i1.hasComponent()) {
    const ozm::ComponentInstanceDeclaration* c1 = i1.getComponent().tryGetDeclaration();
    const ozm::ComponentInstanceDeclaration* c2 = i2.getComponent().tryGetDeclaration();
    // Instances are compared, not their component types: for two instances a and b of one
    // component, a.p and b.p share a port declaration but are different ports.
    if (c1 == nullptr || c2 == nullptr || c1->getOid() != c2->getOid()) return false;
  }
  const ozm::PortDeclaration* p1 = tryGetPort(i1);
  const ozm::PortDeclaration* p2 = tryGetPort(i2);
  return p1 != nullptr && p2 != nullptr && p1->getOid() == p2->getOid();
}

// Gathers and sorts the bound ports on every call; a caller with many ports does better to keep
// one boundPorts list, as checkMissingBindings does.
bool hasBinding(const ozm::PortDeclaration& port, const ozm::System& sys) {
  return isBound(boundPorts(sys.getObjBindingStatement()), port.getOid());
}

bool WellformednessChecker::checkWellformednessSystem(const ozm::ComponentDeclaration& comp) {
  const ozm::System& sys = comp.getSystem();
  // Gathered once for all the binding rules.
  const ozm::ConstBindingStatementVec bindings = sys.getObjBindingStatement();
  bool ok = checkMissingBindings(sys, bindings);
  // The check stands left of && so that it runs even after an earlier one has failed, and the user
  // gets the errors of all four binding rules at once.
  ok = checkDoubleBindings(bindings) && ok;
  ok = checkBindingDirections(bindings) && ok;
  ok = checkBindingExternals(bindings) && ok;
  // The graph questions make sense only over bindings that are sound.
  if (!ok) return FALSE();
  const SystemGraph graph(sys);
  ok = checkCycles(sys, graph);
  // Nesting is checked even when cycles were found, again because the call stands on the left.
  return checkRecursiveNesting(comp, graph) && ok;
}

bool WellformednessChecker::checkMissingBindings(const ozm::System& sys) {
  return checkMissingBindings(sys, sys.getObjBindingStatement());
}

bool WellformednessChecker::checkMissingBindings(const ozm::System& sys,
                                                 const ozm::ConstBindingStatementVec& bindings) {
  bool ok = true;
  // The system's parent must be the component that it composes, since it is cast to one without a
  // test.
  const auto& comp = om::AsType<ozm::ComponentDeclaration>(sys.getParent());
  const std::vector<OID> bound = boundPorts(bindings);
  for (const ozm::PortDeclaration* port : ozm::portsOf(comp)) {
    // The composing component's own ports get no exemption for being injected, unlike those of its
    // instances below.
    if (isBound(bound, port->getOid())) continue;
    errorNaming(copyName(*port), errorPrefix() + "Port is not bound: ");
    ok = FALSE();
  }
  for (const ozm::ComponentInstanceDeclaration* instance : sys.getInstances()) {
    const ozm::ComponentDeclaration* component = instance->getComponent().tryGetDeclaration();
    // Without a resolved component there are no ports to go through, so the instance is passed
    // over and the result stays as it was.
    if (component == nullptr) continue;
    for (const ozm::PortDeclaration* port : ozm::portsOf(*component)) {
      if (port->getInjected() || isBound(bound, port->getOid())) continue;
      // The error is placed at the instance, in the system being checked, and not at the port's
      // declaration, which belongs to the instance's component.
      error(getLocation(*instance),
            errorPrefix() + "Port is not bound: " + q(instance->getName() + "." + port->getName()));
      ok = FALSE();
    }
  }
  return ok;
}

bool WellformednessChecker::checkDoubleBindings(const ozm::System& sys) {
  return checkDoubleBindings(sys.getObjBindingStatement());
}

bool WellformednessChecker::checkDoubleBindings(const ozm::ConstBindingStatementVec& bindings) {
  bool ok = true;
  auto twice = [&](const ozm::InterfaceInstance& side) {
    error(getLocation(side), errorPrefix() + "Port is bound twice: " + q(displayName(side)));
    ok = FALSE();
  };
  // Each binding is compared with the earlier ones that name one of its ports, in their order,
  // left side before right: the order of a comparison with every earlier binding.
  const BindingIndex index(bindings);
  for (std::size_t position = 0; position < bindings.size(); ++position) {
    const ozm::BindingStatement& binding = *bindings[position];
    if (hasWildcard(binding)) continue;
    const ozm::InterfaceInstance& left = binding.getLeft();
    const ozm::InterfaceInstance& right = binding.getRight();
    // A binding of a port to itself already uses that port twice. The index returns only earlier
    // bindings, so this case needs its own test.
    if (equalPortDecl(left, right)) twice(left);
    const std::vector<std::size_t> leftMatches = index.earlier(left, position);
    const std::vector<std::size_t> rightMatches = index.earlier(right, position);
    std::size_t l = 0;
    std::size_t r = 0;
    // Merges two ascending lists. With left matches 0 and 3 and right matches 1 and 3, the errors
    // come as left for 0, right for 1, then left and right for 3. Each earlier match gives its own
    // error, so a port named by three bindings is reported three times: once at the second binding
    // and twice at the third.
    while (l < leftMatches.size() || r < rightMatches.size()) {
      // SIZE_MAX takes the place of a list that is used up. The loop condition leaves at least one
      // list with entries, so the minimum is a real position and each round advances at least one
      // index.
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
  }
  return ok;
}

bool WellformednessChecker::checkBindingDirections(const ozm::System& sys) {
  return checkBindingDirections(sys.getObjBindingStatement());
}

bool WellformednessChecker::checkBindingDirections(const ozm::ConstBindingStatementVec& bindings) {
  bool ok = true;
  for (const ozm::BindingStatement* binding : bindings) {
    const ozm::InterfaceInstance& left = binding->getLeft();
    const ozm::InterfaceInstance& right = binding->getRight();
    std::string message;
    // Two wildcards must be tested first, because the next branch takes it that exactly one side
    // is a wildcard and judges the other. A binding gets at most one of these messages.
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
  return checkBindingExternals(sys.getObjBindingStatement());
}

bool WellformednessChecker::checkBindingExternals(const ozm::ConstBindingStatementVec& bindings) {
  bool ok = true;
  auto check = [&](const ozm::InterfaceInstance& inner, const ozm::InterfaceInstance& outer) {
    if (!breaksExternal(inner, outer)) return;
    // breaksExternal has already reached a declaration through this side's port reference, so the
    // reference is present here.
    const ozm::PortReference& port = inner.getPort();
    errorNaming(copyName(port), errorPrefix() + "External port must be bound to external port: ");
    ok = FALSE();
  };
  for (const ozm::BindingStatement* binding : bindings) {
    // The composing component's port may be written on either side, so both orders are tried. At
    // most one of them reports, since each needs its inner port external and its outer port not.
    check(binding->getRight(), binding->getLeft());
    check(binding->getLeft(), binding->getRight());
  }
  return ok;
}

bool WellformednessChecker::checkCycles(const ozm::System& sys) {
  // The temporary graph lives until the call returns, which is long enough because the check only
  // borrows it.
  return checkCycles(sys, SystemGraph(sys));
}

// The graph must have been built from this same system, as its instances are looked up in it. Each
// cyclic instance gets an error of its own.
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
  // The question concerns the system as a whole, so there is a single error, at the component's
  // name, however the recursion comes about.
  if (!graph.isRecursive(comp.getSystem())) return true;
  errorNaming(copyName(comp), errorPrefix() + "System composition is recursive: ");
  return FALSE();
}

}  // namespace language
