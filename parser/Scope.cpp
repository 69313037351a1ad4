// Search order, category words and debug dump of each scope class.
#include "parser/Scope.h"

#include <initializer_list>
#include <iostream>
#include <utility>

namespace language {

namespace {

/// One table with the word that names the kind of its declarations.
using Table = std::pair<const SymbolTable*, const char*>;

OID findFirst(std::initializer_list<Table> tables, std::string_view name) {
  for (const Table& table : tables) {
    const auto found = table.first->find(name);
    if (found != table.first->end()) return found->second;
  }
  return NULL_OID;
}

std::string wordOfFirst(std::initializer_list<Table> tables, std::string_view name) {
  for (const Table& table : tables) {
    if (table.first->count(name) != 0) return table.second;
  }
  return "";
}

void printLine(const std::string& text) {
  std::clog << text << '\n' << std::flush;
}

/// The header, then each table after its label; labels begin with two blanks.
void printTables(const char* header, std::initializer_list<Table> tables) {
  printLine(header);
  for (const Table& table : tables) {
    printLine(table.second);
    printSymbolTable(*table.first);
  }
}

}  // namespace

void printSymbolTable(const SymbolTable& table) {
  for (const auto& [name, oid] : table) printLine("    " + name + ": " + Oid2String(oid));
}

void Scope::declare(SymbolTable& table, const std::string& name, OID oid) {
  noteFirstName();
  table.m_Entries[name] = oid;
}

void Scope::declareFirst(SymbolTable& table, const std::string& name, OID oid) {
  noteFirstName();
  table.m_Entries.emplace(name, oid);
}

void Scope::noteFirstName() {
  if (m_PassedOver && !holdsNames()) ++*m_Changes;
}

// Remembered links stay valid until a scope that one of them passes over gets a name; then the
// stale ones are linked again, each from the nearest up-to-date link above it.
const Scope* Scope::outerHolding() const {
  const std::uint64_t now = *m_Changes;
  if (m_OuterAt == now) return m_Outer;
  const Scope* found = nullptr;
  // The stale scopes are this one and those passed over up to `stop`.
  const Scope* stop = nullptr;
  for (const Scope* up = parent; up != nullptr; up = up->parent) {
    if (up->holdsNames()) {
      found = up;
      stop = up;
      break;
    }
    up->m_PassedOver = true;
    if (up->m_OuterAt == now) {
      found = up->m_Outer;
      stop = up;
      break;
    }
  }
  for (const Scope* scope = this; scope != stop; scope = scope->parent) {
    scope->m_Outer = found;
    scope->m_OuterAt = now;
  }
  return found;
}

OID Scope::findIn(const SymbolTable& table, std::string_view name) {
  const auto found = table.find(name);
  return found == table.end() ? NULL_OID : found->second;
}

OID RootScope::findName(std::string_view name) const {
  return findIn(namespaces, name);
}
std::string RootScope::getType(std::string_view name) const {
  return wordOfFirst({{&namespaces, "Namespace"}}, name);
}
void RootScope::print() const {
  printTables("RootScope: ", {{&namespaces, "  namespaces: "}});
}
bool RootScope::holdsNames() const {
  return !namespaces.empty();
}

OID NamespaceScope::findName(std::string_view name) const {
  return findFirst({{&namespaces, ""}, {&interfaces, ""}, {&components, ""}, {&types, ""}}, name);
}
std::string NamespaceScope::getType(std::string_view name) const {
  return wordOfFirst({{&namespaces, "Namespace"},
                      {&interfaces, "Interface"},
                      {&components, "Component"},
                      {&types, "Type"}},
                     name);
}
void NamespaceScope::print() const {
  printTables("NamespaceScope: ", {{&namespaces, "  namespaces: "},
                                   {&interfaces, "  interfaces: "},
                                   {&components, "  components: "},
                                   {&types, "  types: "}});
}
bool NamespaceScope::holdsNames() const {
  return !namespaces.empty() || !interfaces.empty() || !components.empty() || !types.empty();
}

OID ModelScope::findName(std::string_view) const {
  return NULL_OID;
}
std::string ModelScope::getType(std::string_view) const {
  return "";
}
void ModelScope::print() const {
  printTables("ModelScope: ", {});
}
bool ModelScope::holdsNames() const {
  return false;
}

OID InterfaceScope::findName(std::string_view name) const {
  return findFirst({{&types, ""}, {&events, ""}}, name);
}
std::string InterfaceScope::getType(std::string_view name) const {
  return wordOfFirst({{&types, "Type"}, {&events, "Event"}}, name);
}
void InterfaceScope::print() const {
  printTables("InterfaceScope: ", {{&types, "  types: "}, {&events, "  internals: "}});
}
bool InterfaceScope::holdsNames() const {
  return !types.empty() || !events.empty();
}

OID ComponentScope::findName(std::string_view name) const {
  return findIn(ports, name);
}
std::string ComponentScope::getType(std::string_view name) const {
  return wordOfFirst({{&ports, "Port"}}, name);
}
void ComponentScope::print() const {
  printTables("ComponentScope: ", {{&ports, "  ports: "}});
}
bool ComponentScope::holdsNames() const {
  return !ports.empty();
}

OID SystemScope::findName(std::string_view name) const {
  return findFirst({{&instances, ""}, {&ports, ""}}, name);
}
std::string SystemScope::getType(std::string_view name) const {
  return wordOfFirst({{&instances, "Instance"}, {&ports, "Port"}}, name);
}
void SystemScope::print() const {
  printTables("SystemScope: ", {{&ports, "  ports: "}, {&instances, "  instances: "}});
}
bool SystemScope::holdsNames() const {
  return !instances.empty() || ComponentScope::holdsNames();
}

OID EnumTypeScope::findName(std::string_view name) const {
  return findIn(values, name);
}
std::string EnumTypeScope::getType(std::string_view name) const {
  return wordOfFirst({{&values, "Value"}}, name);
}
void EnumTypeScope::print() const {
  printTables("EnumTypeScope: ", {{&values, "  values: "}});
}
bool EnumTypeScope::holdsNames() const {
  return !values.empty();
}

OID LocalVariablesScope::findName(std::string_view name) const {
  return findIn(variables, name);
}
std::string LocalVariablesScope::getType(std::string_view name) const {
  return wordOfFirst({{&variables, "Variable"}}, name);
}
void LocalVariablesScope::print() const {
  printTables("LocalVariablesScope: ", {{&variables, "  variables: "}});
}
bool LocalVariablesScope::holdsNames() const {
  return !variables.empty();
}

OID BehaviourScope::findName(std::string_view name) const {
  return findFirst({{&types, ""}, {&internals, ""}, {&functions, ""}, {&variables, ""}}, name);
}
std::string BehaviourScope::getType(std::string_view name) const {
  return wordOfFirst(
      {{&types, "Type"}, {&internals, "Event"}, {&functions, "Function"}, {&variables, "Variable"}},
      name);
}
void BehaviourScope::print() const {
  printTables("BehaviourScope: ", {{&variables, "  variables: "},
                                   {&types, "  types: "},
                                   {&internals, "  internals: "},
                                   {&functions, "  functions: "}});
}
bool BehaviourScope::holdsNames() const {
  return !types.empty() || !internals.empty() || !functions.empty() ||
         LocalVariablesScope::holdsNames();
}

OID FunctionScope::findName(std::string_view name) const {
  return findFirst({{&parameters, ""}, {&variables, ""}}, name);
}
std::string FunctionScope::getType(std::string_view name) const {
  return wordOfFirst({{&parameters, "Parameter"}, {&variables, "Variable"}}, name);
}
void FunctionScope::print() const {
  printTables("FunctionScope: ", {{&variables, "  variables: "}, {&parameters, "  parameters: "}});
}
bool FunctionScope::holdsNames() const {
  return !parameters.empty() || LocalVariablesScope::holdsNames();
}

OID CompoundScope::findName(std::string_view name) const {
  return LocalVariablesScope::findName(name);
}
std::string CompoundScope::getType(std::string_view name) const {
  return LocalVariablesScope::getType(name);
}
void CompoundScope::print() const {
  printTables("CompoundScope: ", {{&variables, "  variables: "}});
}

OID OnEventScope::findName(std::string_view name) const {
  return LocalVariablesScope::findName(name);
}
std::string OnEventScope::getType(std::string_view name) const {
  return LocalVariablesScope::getType(name);
}
void OnEventScope::print() const {
  printTables("OnEventScope: ", {{&variables, "  variables: "}});
}

}  // namespace language
