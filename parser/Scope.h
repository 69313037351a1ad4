// Scopes of name resolution: one per declaring model object, each with its symbol tables from
// name to declaration identity and a pointer to the enclosing scope.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "objectmodel/OID.h"
#include "objectmodel/OidTable.h"
#include "parser/ScopeNames.h"

namespace language {

/// One of a scope's tables: its place in the scope's search order. A name occurs at most once
/// per table; the entries live in the scope that holds the table, and only that scope writes
/// them (Scope::declare), so that it sees its first name come.
class SymbolTable {
 public:
  explicit constexpr SymbolTable(unsigned rank) : rank(rank) {}
  const unsigned rank;
};

/// A scope answers for its own tables only; walking outwards is the lookups' business. Names
/// are only ever added, and always through declare, so that a scope knows when it first holds
/// one: lookups pass over the scopes that hold none (most compound statements declare nothing).
class Scope {
 public:
  Scope() : parent(nullptr), m_Changes(&m_OwnChanges) {}
  /// Also the copy constructor of every derived scope: a copy holds copies of the tables of the
  /// scope it was made from and has that scope itself as parent.
  Scope(const Scope& original)
      : parent(&original), m_Changes(original.m_Changes), m_Names(original.m_Names) {}
  Scope& operator=(const Scope&) = delete;
  virtual ~Scope() = default;

  /// The first table in search order that holds the name decides; NULL_OID when none does.
  OID findName(const HashedName& name) const;
  OID findName(std::string_view name) const { return findName(HashedName(name)); }
  /// The category word of the table that holds the name, or "".
  std::string getType(const HashedName& name) const;
  std::string getType(std::string_view name) const { return getType(HashedName(name)); }
  virtual void print() const = 0;

  /// Enters or replaces the name in one of this scope's own tables.
  void declare(const SymbolTable& table, std::string_view name, OID oid);
  /// Enters the name unless the table holds it already.
  void declareFirst(const SymbolTable& table, std::string_view name, OID oid);
  /// Enters the name unless one of this scope's tables holds it; the declaration that holds it,
  /// else NULL_OID. One hash of the name where a search and an entry would take two.
  OID declareIfNew(const SymbolTable& table, std::string_view name, OID oid);
  /// Room for `count` more names, for a caller that knows how many come.
  void reserveNames(std::size_t count) { m_Names.reserve(count); }
  /// The entry of one of this scope's own tables, or NULL_OID.
  OID find(const SymbolTable& table, std::string_view name) const;
  /// The nearest enclosing scope that holds a name, or null: the only ones a lookup need ask.
  const Scope* outerHolding() const;

  const Scope* const parent;

 protected:
  /// A new, empty scope below `parentScope`.
  struct Below {};
  Scope(const Scope& parentScope, Below) : parent(&parentScope), m_Changes(parentScope.m_Changes) {}

  /// The word of the table of that rank.
  virtual const char* wordOf(unsigned rank) const = 0;
  /// Writes the header, then each table after its label, its entries sorted by name.
  void printTables(const char* header,
                   std::initializer_list<std::pair<const SymbolTable*, const char*>> tables) const;

 private:
  bool holdsNames() const { return !m_Names.empty(); }
  void noteFirstName();

  std::uint64_t m_OwnChanges = 0;
  /// Shared along one tree of scopes: counts the scopes that were passed over while empty and
  /// then got a name, each of which makes every remembered outerHolding out of date.
  std::uint64_t* const m_Changes;
  mutable const Scope* m_Outer = nullptr;
  mutable std::uint64_t m_OuterAt = ~std::uint64_t{0};
  mutable bool m_PassedOver = false;
  ScopeNames m_Names;
};

class RootScope : public Scope {
 public:
  RootScope() = default;
  explicit RootScope(const Scope& parentScope) : Scope(parentScope, Below{}) {}
  void print() const override;

  const SymbolTable namespaces{0};

 protected:
  const char* wordOf(unsigned rank) const override;
};

class NamespaceScope : public Scope {
 public:
  NamespaceScope() = default;
  explicit NamespaceScope(const Scope& parentScope) : Scope(parentScope, Below{}) {}
  void print() const override;

  const SymbolTable namespaces{0};
  const SymbolTable interfaces{1};
  const SymbolTable components{2};
  const SymbolTable types{3};

 protected:
  const char* wordOf(unsigned rank) const override;
};

/// The common class of interface and component scopes; it holds no names itself.
class ModelScope : public Scope {
 public:
  ModelScope() = default;
  explicit ModelScope(const Scope& parentScope) : Scope(parentScope, Below{}) {}
  void print() const override;

 protected:
  const char* wordOf(unsigned rank) const override;
};

class InterfaceScope : public ModelScope {
 public:
  InterfaceScope() = default;
  explicit InterfaceScope(const Scope& parentScope) : ModelScope(parentScope) {}
  void print() const override;

  const SymbolTable types{0};
  const SymbolTable events{1};

 protected:
  const char* wordOf(unsigned rank) const override;
};

class ComponentScope : public ModelScope {
 public:
  ComponentScope() = default;
  explicit ComponentScope(const Scope& parentScope) : ModelScope(parentScope) {}
  void print() const override;

  const SymbolTable ports{1};

 protected:
  const char* wordOf(unsigned rank) const override;
};

/// A component with a system: its instances shadow its ports.
class SystemScope : public ComponentScope {
 public:
  SystemScope() = default;
  explicit SystemScope(const Scope& parentScope) : ComponentScope(parentScope) {}
  void print() const override;

  const SymbolTable instances{0};

 protected:
  const char* wordOf(unsigned rank) const override;
};

class EnumTypeScope : public Scope {
 public:
  EnumTypeScope() = default;
  explicit EnumTypeScope(const Scope& parentScope) : Scope(parentScope, Below{}) {}
  void print() const override;

  const SymbolTable values{0};

 protected:
  const char* wordOf(unsigned rank) const override;
};

/// Every scope that statements see: it may declare variables, which come last in the search
/// order of every scope below.
class LocalVariablesScope : public Scope {
 public:
  LocalVariablesScope() = default;
  explicit LocalVariablesScope(const Scope& parentScope) : Scope(parentScope, Below{}) {}
  void print() const override;

  const SymbolTable variables{3};

 protected:
  const char* wordOf(unsigned rank) const override;
};

/// Internal events answer as "Event", although they are port declarations.
class BehaviourScope : public LocalVariablesScope {
 public:
  BehaviourScope() = default;
  explicit BehaviourScope(const Scope& parentScope) : LocalVariablesScope(parentScope) {}
  void print() const override;

  const SymbolTable types{0};
  const SymbolTable internals{1};
  const SymbolTable functions{2};

 protected:
  const char* wordOf(unsigned rank) const override;
};

class FunctionScope : public LocalVariablesScope {
 public:
  FunctionScope() = default;
  explicit FunctionScope(const Scope& parentScope) : LocalVariablesScope(parentScope) {}
  void print() const override;

  const SymbolTable parameters{0};

 protected:
  const char* wordOf(unsigned rank) const override;
};

class CompoundScope : public LocalVariablesScope {
 public:
  CompoundScope() = default;
  explicit CompoundScope(const Scope& parentScope) : LocalVariablesScope(parentScope) {}
  void print() const override;
};

/// Of an on-event statement (its trigger parameters) or of one trigger (names it passes).
class OnEventScope : public LocalVariablesScope {
 public:
  OnEventScope() = default;
  explicit OnEventScope(const Scope& parentScope) : LocalVariablesScope(parentScope) {}
  void print() const override;
};

/// Keyed by the identity of the declaring model object; owns its scopes.
using ScopeMap = om::OidTable<std::unique_ptr<Scope>>;

}  // namespace language
