// Search order, category words and debug dump of each scope class.
#include "parser/Scope.h"

#include <algorithm>
#include <iostream>
#include <vector>

namespace language {

namespace {

// std::clog is buffered; the flush brings each line out at once.
void printLine(const std::string& text) {
  std::clog << text << '\n' << std::flush;
}

/// The word of the rank from a class's words, searched order; "" past them.
template <std::size_t N>
const char* wordIn(const char* const (&words)[N], unsigned rank) {
  return rank < N ? words[rank] : "";
}

}  // namespace

// A name has one slot per table, indexed by rank, so the first filled slot belongs to the table
// searched first. In a namespace scope, a name held as interface (rank 1) and as type (rank 3)
// gives the interface.
OID Scope::findName(const HashedName& name) const {
  const ScopeNames::Slots* slots = m_Names.find(name);
  if (slots == nullptr) return NULL_OID;
  for (OID oid : *slots) {
    if (oid != NULL_OID) return oid;
  }
  return NULL_OID;
}

// Scans the slots in the same order as findName, so the word describes the declaration that
// findName returns.
std::string Scope::getType(const HashedName& name) const {
  const ScopeNames::Slots* slots = m_Names.find(name);
  if (slots == nullptr) return "";
  for (unsigned rank = 0; rank < ScopeNames::kTables; ++rank) {
    if ((*slots)[rank] != NULL_OID) return wordOf(rank);
  }
  return "";
}

// Asks one table only and ignores shadowing: it finds a type even where findName would return an
// interface of the same name.
OID Scope::find(const SymbolTable& table, std::string_view name) const {
  const ScopeNames::Slots* slots = m_Names.find(HashedName(name));
  return slots == nullptr ? NULL_OID : (*slots)[table.rank];
}

void Scope::declare(const SymbolTable& table, std::string_view name, OID oid) {
  // Must come before findOrAdd: once the name is in, the scope no longer counts as empty and its
  // first name would go unnoticed.
  noteFirstName();
  m_Names.findOrAdd(HashedName(name))[table.rank] = oid;
}

void Scope::declareFirst(const SymbolTable& table, std::string_view name, OID oid) {
  noteFirstName();
  OID& slot = m_Names.findOrAdd(HashedName(name))[table.rank];
  if (slot == NULL_OID) slot = oid;
}

// A name held in any table blocks the entry, not just one in `table`. With several holders, the
// one of lowest rank is returned. A null result means that the name was entered.
OID Scope::declareIfNew(const SymbolTable& table, std::string_view name, OID oid) {
  noteFirstName();
  ScopeNames::Slots& slots = m_Names.findOrAdd(HashedName(name));
  for (OID held : slots) {
    if (held != NULL_OID) return held;
  }
  slots[table.rank] = oid;
  return NULL_OID;
}

// Only the first name of a scope that some link skipped is counted. If the count goes from 4 to 5,
// links stamped 4 no longer match and are found anew at their next use. Names in other scopes
// leave all links valid.
void Scope::noteFirstName() {
  if (m_PassedOver && !holdsNames()) ++*m_Changes;
}

void Scope::printTables(
    const char* header,
    std::initializer_list<std::pair<const SymbolTable*, const char*>> tables) const {
  printLine(header);
  for (const auto& [shown, label] : tables) {
    // Captured by the lambda below, which not every compiler allows for a structured binding.
    const SymbolTable* const table = shown;
    printLine(label);
    // The views point into m_Names, which must not change while they are in use. Sorting makes the
    // output independent of the order in which forEach delivers the names.
    std::vector<std::pair<std::string_view, OID>> entries;
    m_Names.forEach([&](std::string_view name, const ScopeNames::Slots& slots) {
      if (slots[table->rank] != NULL_OID) entries.emplace_back(name, slots[table->rank]);
    });
    std::sort(entries.begin(), entries.end());
    for (const auto& [name, oid] : entries) {
      printLine("    " + std::string(name) + ": " + Oid2String(oid));
    }
  }
}

// Remembered links stay valid until a scope that one of them passes over gets a name; then the
// stale ones are linked again, each from the nearest up-to-date link above it.
const Scope* Scope::outerHolding() const {
  // Take an empty compound scope C inside an empty B inside a function scope F with a parameter.
  // The first call on C passes over B and finds F, then stores F in both C and B. Until the count
  // changes, further calls on either cost one comparison. A const call writes these links, so one
  // tree must not be searched from several threads at once.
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
    // Set before any link across this scope is stored. Without the mark, a first name declared
    // here would not raise the count, and scopes further in would go on skipping it.
    up->m_PassedOver = true;
    // This scope is empty and its link is current, so its answer is also the answer for everything
    // below it and the climb can end.
    if (up->m_OuterAt == now) {
      found = up->m_Outer;
      stop = up;
      break;
    }
  }
  // Leaves `stop` itself alone, as it either holds names or is already current. When the climb ran
  // past the root, `stop` is null and the null result is remembered as well.
  for (const Scope* scope = this; scope != stop; scope = scope->parent) {
    scope->m_Outer = found;
    scope->m_OuterAt = now;
  }
  return found;
}

void RootScope::print() const {
  printTables("RootScope: ", {{&namespaces, "  namespaces: "}});
}
const char* RootScope::wordOf(unsigned rank) const {
  static const char* const words[] = {"Namespace"};
  return wordIn(words, rank);
}

void NamespaceScope::print() const {
  printTables("NamespaceScope: ", {{&namespaces, "  namespaces: "},
                                   {&interfaces, "  interfaces: "},
                                   {&components, "  components: "},
                                   {&types, "  types: "}});
}
// The position of a word must equal the rank of its table in the class: Namespace 0, Interface 1,
// Component 2, Type 3. The same holds for the word lists below.
const char* NamespaceScope::wordOf(unsigned rank) const {
  static const char* const words[] = {"Namespace", "Interface", "Component", "Type"};
  return wordIn(words, rank);
}

void ModelScope::print() const {
  printTables("ModelScope: ", {});
}
const char* ModelScope::wordOf(unsigned) const {
  return "";
}

void InterfaceScope::print() const {
  printTables("InterfaceScope: ", {{&types, "  types: "}, {&events, "  internals: "}});
}
const char* InterfaceScope::wordOf(unsigned rank) const {
  static const char* const words[] = {"Type", "Event"};
  return wordIn(words, rank);
}

void ComponentScope::print() const {
  printTables("ComponentScope: ", {{&ports, "  ports: "}});
}
// Rank 0 stays blank because ports have rank 1, which leaves the place ahead of them to the
// instances of a system scope.
const char* ComponentScope::wordOf(unsigned rank) const {
  static const char* const words[] = {"", "Port"};
  return wordIn(words, rank);
}

void SystemScope::print() const {
  printTables("SystemScope: ", {{&ports, "  ports: "}, {&instances, "  instances: "}});
}
// Covers the inherited ports as well. A name that is both instance and port answers "Instance",
// since rank 0 is searched first.
const char* SystemScope::wordOf(unsigned rank) const {
  static const char* const words[] = {"Instance", "Port"};
  return wordIn(words, rank);
}

void EnumTypeScope::print() const {
  printTables("EnumTypeScope: ", {{&values, "  values: "}});
}
const char* EnumTypeScope::wordOf(unsigned rank) const {
  static const char* const words[] = {"Value"};
  return wordIn(words, rank);
}

void LocalVariablesScope::print() const {
  printTables("LocalVariablesScope: ", {{&variables, "  variables: "}});
}
// Variables have rank 3; the blanks keep ranks 0 to 2 for the tables of derived scopes.
const char* LocalVariablesScope::wordOf(unsigned rank) const {
  static const char* const words[] = {"", "", "", "Variable"};
  return wordIn(words, rank);
}

void BehaviourScope::print() const {
  // The tables are printed in the order listed here, which is independent of the search order:
  // variables come first here but are searched last.
  printTables("BehaviourScope: ", {{&variables, "  variables: "},
                                   {&types, "  types: "},
                                   {&internals, "  internals: "},
                                   {&functions, "  functions: "}});
}
const char* BehaviourScope::wordOf(unsigned rank) const {
  static const char* const words[] = {"Type", "Event", "Function", "Variable"};
  return wordIn(words, rank);
}

void FunctionScope::print() const {
  printTables("FunctionScope: ", {{&variables, "  variables: "}, {&parameters, "  parameters: "}});
}
const char* FunctionScope::wordOf(unsigned rank) const {
  static const char* const words[] = {"Parameter", "", "", "Variable"};
  return wordIn(words, rank);
}

// Adds no table, so the inherited wordOf still answers "Variable" for the names it holds.
void CompoundScope::print() const {
  printTables("CompoundScope: ", {{&variables, "  variables: "}});
}

void OnEventScope::print() const {
  printTables("OnEventScope: ", {{&variables, "  variables: "}});
}

}  // namespace language
