// The Resolver's entry point, its scope map and the merge of namespaces that share a name.
#include "parser/Resolver.h"

#include <map>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "ozm/BuiltinContent.h"
#include "ozm/NamespaceWalk.h"

namespace language {

namespace {

template <class View>
void appendOids(const View& view, OidVec& oids) {
  for (const auto* element : view) oids.push_back(element->getOid());
}

/// The sub-namespaces, models and types of namespaces merged into one, gathered so that each
/// list takes them in one step: appending one namespace at a time costs the length of the
/// growing list every time, which a namespace opened in many places makes quadratic.
class MovedContents {
 public:
  void take(const ozm::Namespace& from) {
    appendOids(from.getNamespaces(), m_Namespaces);
    appendOids(from.getModels(), m_Models);
    appendOids(from.getTypes(), m_Types);
  }

  void addTo(ozm::Namespace& into) const {
    into.addToNamespaces(m_Namespaces);
    into.addToModels(m_Models);
    into.addToTypes(m_Types);
  }

 private:
  OidVec m_Namespaces;
  OidVec m_Models;
  OidVec m_Types;
};

}  // namespace

Resolver::Resolver(om::ObjectModel& om, Files* files) : ParserBase(om, files) {}

Resolver::~Resolver() = default;

bool Resolver::resolveAllReferences() {
  const ozm::Root& root = ozm::GetRoot(m_OM);
  mergeNamespaces(root.getNamespaces());
  const bool built = buildRootSymbolTable(root);
  const bool walked = resolveReferencesRoot(root);
  return built && walked;
}

namespace {

/// The scope seen as T, or null: a test of its class, not a search of the class tree. Of the
/// classes that the map holds, only the component scope has one below it.
template <typename T>
T* scopeAs(Scope* scope) {
  if (scope == nullptr) return nullptr;
  const std::type_info& held = typeid(*scope);
  if (held == typeid(T)) return static_cast<T*>(scope);
  if constexpr (std::is_same_v<T, ComponentScope>) {
    if (held == typeid(SystemScope)) return static_cast<SystemScope*>(scope);
  }
  return nullptr;
}

}  // namespace

template <typename T>
T* Resolver::getOrCreate(OID oid, const Scope* parent) {
  std::unique_ptr<Scope>& scope = m_Scopes.findOrMake(oid, [parent]() -> std::unique_ptr<Scope> {
    return parent == nullptr ? std::make_unique<T>() : std::make_unique<T>(*parent);
  });
  return scopeAs<T>(scope.get());
}

template <typename T>
T* Resolver::getExisting(OID oid) const {
  const std::unique_ptr<Scope>* found = m_Scopes.find(oid);
  return found == nullptr ? nullptr : scopeAs<T>(found->get());
}

RootScope* Resolver::getRootScope(OID oid) {
  return getOrCreate<RootScope>(oid, nullptr);
}
NamespaceScope* Resolver::getNamespaceScope(OID oid, const Scope& parent) {
  return getOrCreate<NamespaceScope>(oid, &parent);
}
InterfaceScope* Resolver::getInterfaceScope(OID oid, const Scope& parent) {
  return getOrCreate<InterfaceScope>(oid, &parent);
}
ComponentScope* Resolver::getComponentScope(OID oid, const Scope& parent) {
  return getOrCreate<ComponentScope>(oid, &parent);
}
SystemScope* Resolver::getSystemScope(OID oid, const Scope& parent) {
  return getOrCreate<SystemScope>(oid, &parent);
}
EnumTypeScope* Resolver::getEnumTypeScope(OID oid, const Scope& parent) {
  return getOrCreate<EnumTypeScope>(oid, &parent);
}
BehaviourScope* Resolver::getBehaviourScope(OID oid, const Scope& parent) {
  return getOrCreate<BehaviourScope>(oid, &parent);
}
FunctionScope* Resolver::getFunctionScope(OID oid, const Scope& parent) {
  return getOrCreate<FunctionScope>(oid, &parent);
}
CompoundScope& Resolver::newCompoundScope(const Scope& parent) {
  return m_CompoundScopes.emplace_back(parent);
}
OnEventScope& Resolver::newOnEventScope(const Scope& parent) {
  return m_OnEventScopes.emplace_back(parent);
}
Resolver::StatementScopesMark Resolver::markStatementScopes() const {
  return {m_CompoundScopes.size(), m_OnEventScopes.size()};
}
void Resolver::releaseStatementScopes(StatementScopesMark mark) noexcept {
  while (m_CompoundScopes.size() > mark.compounds) m_CompoundScopes.pop_back();
  while (m_OnEventScopes.size() > mark.onEvents) m_OnEventScopes.pop_back();
}
NamespaceScope* Resolver::getNamespaceScope(OID oid) const {
  return getExisting<NamespaceScope>(oid);
}
InterfaceScope* Resolver::getInterfaceScope(OID oid) const {
  return getExisting<InterfaceScope>(oid);
}
ComponentScope* Resolver::getComponentScope(OID oid) const {
  return getExisting<ComponentScope>(oid);
}
EnumTypeScope* Resolver::getEnumTypeScope(OID oid) const {
  return getExisting<EnumTypeScope>(oid);
}

// Each namespace's sub-namespaces are merged before the walk enters them, so that it meets
// every namespace that survives at every depth.
void Resolver::mergeNamespaces(ozm::ConstNamespaceVec namespaces) {
  mergeNamespaceLevel(namespaces);
  ozm::walkNamespaces(
      namespaces, [this](const ozm::Namespace& ns) { mergeNamespaceLevel(ns.getNamespaces()); });
}

void Resolver::mergeNamespacesWith(ozm::Namespace& ns, ozm::ConstNamespaceVec namespaces) {
  OidVec emptied;
  MovedContents moved;
  for (const ozm::Namespace* parent : namespaces) {
    for (const ozm::Namespace* other : parent->getNamespaces()) {
      if (other->getOid() == ns.getOid() || other->getName() != ns.getName()) continue;
      moved.take(*other);
      emptied.push_back(other->getOid());
    }
  }
  moved.addTo(ns);
  m_OM.update(ns);
  // Only after the commit are they empty of what was moved.
  for (OID oid : emptied) m_OM.destroyRecursive(oid);
}

/// Merges one list of siblings into the first of each name; the others are left empty.
void Resolver::mergeNamespaceLevel(const ozm::ConstNamespaceVec& namespaces) {
  // Same-named siblings in list order; the first of each name is the one that stays.
  std::map<std::string, std::vector<const ozm::Namespace*>> byName;
  for (const ozm::Namespace* ns : namespaces) byName[ns->getName()].push_back(ns);
  for (const auto& [name, group] : byName) {
    // A namespace alone under its name keeps what it has.
    if (group.size() == 1) continue;
    const ozm::Namespace& target = *group.front();
    ozm::Namespace copy(target);
    MovedContents moved;
    for (const ozm::Namespace* other : group) {
      if (other->getOid() != target.getOid()) moved.take(*other);
    }
    moved.addTo(copy);
    m_OM.update(copy);
  }
}

}  // namespace language
