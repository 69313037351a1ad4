// Scopes of name resolution: one per declaring model object, each with its symbol tables from
// name to declaration identity and a pointer to the enclosing scope.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "objectmodel/OID.h"

namespace language {

/// A name occurs at most once per table; names compare byte-wise. Only the scope that holds
/// the table writes it (Scope::declare), so that the scope sees its first name come.
class SymbolTable {
 public:
  // Transparent, so that a lookup by a part of a dotted name copies nothing.
  using Entries = std::map<std::string, OID, std::less<>>;
  Entries::const_iterator find(std::string_view name) const { return m_Entries.find(name); }
  std::size_t count(std::string_view name) const { return m_Entries.count(name); }
  Entries::const_iterator begin() const { return m_Entries.begin(); }
  Entries::const_iterator end() const { return m_Entries.end(); }
  bool empty() const { return m_Entries.empty(); }

 private:
  friend class Scope;
  Entries m_Entries;
};

/// Writes each entry as "    name: oid" to the standard log stream.
void printSymbolTable(const SymbolTable& table);

/// A scope answers for its own tables only; walking outwards is the lookups' business. Names
/// are only ever added, and always through declare, so that a scope knows when it first holds
/// one: lookups pass over the scopes that hold none (most compound statements declare nothing).
class Scope {
 public:
  Scope() : parent(nullptr), m_Changes(&m_OwnChanges) {}
  /// Also the copy constructor of every derived scope: a copy holds copies of the tables of the
  /// scope it was made from and has that scope itself as parent.
  Scope(const Scope& parentScope) : parent(&parentScope), m_Changes(parentScope.m_Changes) {}
  Scope& operator=(const Scope&) = delete;
  virtual ~Scope() = default;

  /// The first table in search order that holds the name decides; NULL_OID when none does.
  virtual OID findName(std::string_view name) const = 0;
  /// The category word of the table that holds the name, or "".
  virtual std::string getType(std::string_view name) const = 0;
  virtual void print() const = 0;

  /// Enters or replaces the name in one of this scope's own tables.
  void declare(SymbolTable& table, const std::string& name, OID oid);
  /// Enters the name unless the table holds it already.
  void declareFirst(SymbolTable& table, const std::string& name, OID oid);
  /// The nearest enclosing scope that holds a name, or null: the only ones a lookup need ask.
  const Scope* outerHolding() const;

  const Scope* const parent;

 protected:
  /// The entry of the table, or NULL_OID.
  static OID findIn(const SymbolTable& table, std::string_view name);
  virtual bool holdsNames() const = 0;

 private:
  void noteFirstName();

  std::uint64_t m_OwnChanges = 0;
  /// Shared along one tree of scopes: counts the scopes that were passed over while empty and
  /// then got a name, each of which makes every remembered outerHolding out of date.
  std::uint64_t* const m_Changes;
  mutable const Scope* m_Outer = nullptr;
  mutable std::uint64_t m_OuterAt = ~std::uint64_t{0};
  mutable bool m_PassedOver = false;
};

class RootScope : public Scope {
 public:
  RootScope() = default;
  explicit RootScope(const Scope& parentScope) : Scope(parentScope) {}
  OID findName(std::string_view name) const override;
  std::string getType(std::string_view name) const override;
  void print() const override;

  SymbolTable namespaces;

 protected:
  bool holdsNames() const override;
};

class NamespaceScope : public Scope {
 public:
  NamespaceScope() = default;
  explicit NamespaceScope(const Scope& parentScope) : Scope(parentScope) {}
  OID findName(std::string_view name) const override;
  std::string getType(std::string_view name) const override;
  void print() const override;

  SymbolTable namespaces;
  SymbolTable interfaces;
  SymbolTable components;
  SymbolTable types;

 protected:
  bool holdsNames() const override;
};

/// The common class of interface and component scopes; it holds no names itself.
class ModelScope : public Scope {
 public:
  ModelScope() = default;
  explicit ModelScope(const Scope& parentScope) : Scope(parentScope) {}
  OID findName(std::string_view name) const override;
  std::string getType(std::string_view name) const override;
  void print() const override;

 protected:
  bool holdsNames() const override;
};

class InterfaceScope : public ModelScope {
 public:
  InterfaceScope() = default;
  explicit InterfaceScope(const Scope& parentScope) : ModelScope(parentScope) {}
  OID findName(std::string_view name) const override;
  std::string getType(std::string_view name) const override;
  void print() const override;

  SymbolTable types;
  SymbolTable events;

 protected:
  bool holdsNames() const override;
};

class ComponentScope : public ModelScope {
 public:
  ComponentScope() = default;
  explicit ComponentScope(const Scope& parentScope) : ModelScope(parentScope) {}
  OID findName(std::string_view name) const override;
  std::string getType(std::string_view name) const override;
  void print() const override;

  SymbolTable ports;

 protected:
  bool holdsNames() const override;
};

/// A component with a system: its instances shadow its ports.
class SystemScope : public ComponentScope {
 public:
  SystemScope() = default;
  explicit SystemScope(const Scope& parentScope) : ComponentScope(parentScope) {}
  OID findName(std::string_view name) const override;
  std::string getType(std::string_view name) const override;
  void print() const override;

  SymbolTable instances;

 protected:
  bool holdsNames() const override;
};

class EnumTypeScope : public Scope {
 public:
  EnumTypeScope() = default;
  explicit EnumTypeScope(const Scope& parentScope) : Scope(parentScope) {}
  OID findName(std::string_view name) const override;
  std::string getType(std::string_view name) const override;
  void print() const override;

  SymbolTable values;

 protected:
  bool holdsNames() const override;
};

/// Every scope that statements see: it may declare variables.
class LocalVariablesScope : public Scope {
 public:
  LocalVariablesScope() = default;
  explicit LocalVariablesScope(const Scope& parentScope) : Scope(parentScope) {}
  OID findName(std::string_view name) const override;
  std::string getType(std::string_view name) const override;
  void print() const override;

  SymbolTable variables;

 protected:
  bool holdsNames() const override;
};

/// Internal events answer as "Event", although they are port declarations.
class BehaviourScope : public LocalVariablesScope {
 public:
  BehaviourScope() = default;
  explicit BehaviourScope(const Scope& parentScope) : LocalVariablesScope(parentScope) {}
  OID findName(std::string_view name) const override;
  std::string getType(std::string_view name) const override;
  void print() const override;

  SymbolTable types;
  SymbolTable internals;
  SymbolTable functions;

 protected:
  bool holdsNames() const override;
};

class FunctionScope : public LocalVariablesScope {
 public:
  FunctionScope() = default;
  explicit FunctionScope(const Scope& parentScope) : LocalVariablesScope(parentScope) {}
  OID findName(std::string_view name) const override;
  std::string getType(std::string_view name) const override;
  void print() const override;

  SymbolTable parameters;

 protected:
  bool holdsNames() const override;
};

class CompoundScope : public LocalVariablesScope {
 public:
  CompoundScope() = default;
  explicit CompoundScope(const Scope& parentScope) : LocalVariablesScope(parentScope) {}
  OID findName(std::string_view name) const override;
  std::string getType(std::string_view name) const override;
  void print() const override;
};

/// Of an on-event statement (its trigger parameters) or of one trigger (names it passes).
class OnEventScope : public LocalVariablesScope {
 public:
  OnEventScope() = default;
  explicit OnEventScope(const Scope& parentScope) : LocalVariablesScope(parentScope) {}
  OID findName(std::string_view name) const override;
  std::string getType(std::string_view name) const override;
  void print() const override;
};

/// Keyed by the identity of the declaring model object; owns its scopes.
using ScopeMap = std::map<OID, std::unique_ptr<Scope>>;

}  // namespace language
