// Scopes of name resolution: one per declaring model object, each with its symbol tables from
// name to declaration identity and a pointer to the enclosing scope.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "objectmodel/OID.h"

namespace language {

/// A name occurs at most once per table; names compare byte-wise.
using SymbolTable = std::map<std::string, OID>;

/// Writes each entry as "    name: oid" to the standard log stream.
void printSymbolTable(const SymbolTable& table);

/// A scope answers for its own tables only; walking outwards is the lookups' business.
class Scope {
 public:
  Scope() : parent(nullptr) {}
  /// Also the copy constructor of every derived scope: a copy holds copies of the tables of the
  /// scope it was made from and has that scope itself as parent.
  Scope(const Scope& parentScope) : parent(&parentScope) {}
  Scope& operator=(const Scope&) = delete;
  virtual ~Scope() = default;

  /// The first table in search order that holds the name decides; NULL_OID when none does.
  virtual OID findName(const std::string& name) const = 0;
  /// The category word of the table that holds the name, or "".
  virtual std::string getType(const std::string& name) const = 0;
  virtual void print() const = 0;

  const Scope* const parent;

 protected:
  /// The entry of the table, or NULL_OID.
  static OID findIn(const SymbolTable& table, const std::string& name);
};

class RootScope : public Scope {
 public:
  RootScope() = default;
  explicit RootScope(const Scope& parentScope) : Scope(parentScope) {}
  OID findName(const std::string& name) const override;
  std::string getType(const std::string& name) const override;
  void print() const override;

  SymbolTable namespaces;
};

class NamespaceScope : public Scope {
 public:
  NamespaceScope() = default;
  explicit NamespaceScope(const Scope& parentScope) : Scope(parentScope) {}
  OID findName(const std::string& name) const override;
  std::string getType(const std::string& name) const override;
  void print() const override;

  SymbolTable namespaces;
  SymbolTable interfaces;
  SymbolTable components;
  SymbolTable types;
};

/// The common class of interface and component scopes; it holds no names itself.
class ModelScope : public Scope {
 public:
  ModelScope() = default;
  explicit ModelScope(const Scope& parentScope) : Scope(parentScope) {}
  OID findName(const std::string& name) const override;
  std::string getType(const std::string& name) const override;
  void print() const override;
};

class InterfaceScope : public ModelScope {
 public:
  InterfaceScope() = default;
  explicit InterfaceScope(const Scope& parentScope) : ModelScope(parentScope) {}
  OID findName(const std::string& name) const override;
  std::string getType(const std::string& name) const override;
  void print() const override;

  SymbolTable types;
  SymbolTable events;
};

class ComponentScope : public ModelScope {
 public:
  ComponentScope() = default;
  explicit ComponentScope(const Scope& parentScope) : ModelScope(parentScope) {}
  OID findName(const std::string& name) const override;
  std::string getType(const std::string& name) const override;
  void print() const override;

  SymbolTable ports;
};

/// A component with a system: its instances shadow its ports.
class SystemScope : public ComponentScope {
 public:
  SystemScope() = default;
  explicit SystemScope(const Scope& parentScope) : ComponentScope(parentScope) {}
  OID findName(const std::string& name) const override;
  std::string getType(const std::string& name) const override;
  void print() const override;

  SymbolTable instances;
};

class EnumTypeScope : public Scope {
 public:
  EnumTypeScope() = default;
  explicit EnumTypeScope(const Scope& parentScope) : Scope(parentScope) {}
  OID findName(const std::string& name) const override;
  std::string getType(const std::string& name) const override;
  void print() const override;

  SymbolTable values;
};

/// Every scope that statements see: it may declare variables.
class LocalVariablesScope : public Scope {
 public:
  LocalVariablesScope() = default;
  explicit LocalVariablesScope(const Scope& parentScope) : Scope(parentScope) {}
  OID findName(const std::string& name) const override;
  std::string getType(const std::string& name) const override;
  void print() const override;

  SymbolTable variables;
};

/// Internal events answer as "Event", although they are port declarations.
class BehaviourScope : public LocalVariablesScope {
 public:
  BehaviourScope() = default;
  explicit BehaviourScope(const Scope& parentScope) : LocalVariablesScope(parentScope) {}
  OID findName(const std::string& name) const override;
  std::string getType(const std::string& name) const override;
  void print() const override;

  SymbolTable types;
  SymbolTable internals;
  SymbolTable functions;
};

class FunctionScope : public LocalVariablesScope {
 public:
  FunctionScope() = default;
  explicit FunctionScope(const Scope& parentScope) : LocalVariablesScope(parentScope) {}
  OID findName(const std::string& name) const override;
  std::string getType(const std::string& name) const override;
  void print() const override;

  SymbolTable parameters;
};

class CompoundScope : public LocalVariablesScope {
 public:
  CompoundScope() = default;
  explicit CompoundScope(const Scope& parentScope) : LocalVariablesScope(parentScope) {}
  OID findName(const std::string& name) const override;
  std::string getType(const std::string& name) const override;
  void print() const override;
};

/// Of an on-event statement (its trigger parameters) or of one trigger (names it passes).
class OnEventScope : public LocalVariablesScope {
 public:
  OnEventScope() = default;
  explicit OnEventScope(const Scope& parentScope) : LocalVariablesScope(parentScope) {}
  OID findName(const std::string& name) const override;
  std::string getType(const std::string& name) const override;
  void print() const override;
};

/// Keyed by the identity of the declaring model object; owns its scopes.
using ScopeMap = std::map<OID, std::unique_ptr<Scope>>;

}  // namespace language
