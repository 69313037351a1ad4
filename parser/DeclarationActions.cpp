// Model-building actions of files, namespaces, types, interfaces, components and systems.
#include <cassert>
#include <vector>

#include "ozm/AllClasses.g.h"
#include "ozm/Builders.h"
#include "ozm/BuiltinContent.h"
#include "ozm/WholeBuilders.h"
#include "parser/Parser.h"

namespace language {

namespace {

// Builds model objects for the outer structure of a text, from files and namespaces down to ports
// and bindings. Type, interface and component actions pass their dotted names to declareDotted,
// which calls back for the innermost object and wraps it in namespaces; mixed entry lists are
// sorted by type before being attached. The actions share parser state: m_isForeign is cleared by
// a behaviour or system and read, then set again, by the component that follows, so inner actions
// must run before outer ones. The import markers decide what is skipped, dropped or flagged.
const char* const NameStartsWithDot = "syntax error, name cannot start with '.'";
const char* const CompoundNotAllowed = "syntax error, compound name not allowed here";
const char* const BehaviourAndSystem =
    "syntax error, component cannot have both behaviour and system clause";

/// Builds a declaration under a dotted name p1 ... pn: namespaces p1 ... p(n-1), nested, around
/// the declaration named pn, which buildInner makes. Every empty part is reported at loc. A
/// model goes to "Models" of its namespace, a type to "Types". Returns the outermost object.
template <typename BuildInner>
OID declareDotted(Parser& parser, NameSpan nm, const location& loc, bool isModel,
                  BuildInner buildInner) {
  assert(!nm.empty() && "the grammar gives every declaration a name");
  std::vector<ozm::Namespace> wrappers;
  // Runs over all parts but the last. With a one-part name the loop does nothing, and the
  // declaration itself is returned without a namespace around it.
  for (std::size_t part = 0; part + 1 < nm.size(); ++part) {
    // An empty part is reported but still gets its namespace, so building continues with the
    // nesting intact.
    if (nm[part].id.empty()) parser.error(loc, NameStartsWithDot);
    wrappers.emplace_back(parser.create<ozm::Namespace>());
    parser.setNameAndLocation(wrappers.back(), nm[part]);
  }
  if (nm.back().id.empty()) parser.error(loc, NameStartsWithDot);
  // Called after the wrappers are created, so the outer namespaces exist before the declaration
  // they enclose.
  OID inner = buildInner(nm.back().id);
  // Works from the innermost namespace outwards. For a type a.b.C, the wrappers are a and b: first
  // b takes C among its types, then a takes b among its namespaces, and a is returned. Only the
  // first step holds the declaration itself; later steps always nest a namespace.
  for (auto wrapper = wrappers.rbegin(); wrapper != wrappers.rend(); ++wrapper) {
    const bool holdsDeclaration = wrapper == wrappers.rbegin();
    if (!holdsDeclaration) {
      wrapper->addToNamespaces(inner);
    } else if (isModel) {
      wrapper->addToModels(inner);
    } else {
      wrapper->addToTypes(inner);
    }
    // Each wrapper is committed after it receives its child and before its identity is handed to
    // the next one out.
    parser.getObjectModel().update(*wrapper);
    inner = wrapper->getOid();
  }
  return inner;
}

/// Where a side of a binding and its references lie: a side without instance at its port, one
/// with an instance at the instance.
ozm::BindingEndPlacement bindingEndPlacement(const Parser& parser, NameSpan names) {
  ozm::BindingEndPlacement placed;
  const Name port = Parser::lastName(names);
  // For the wildcard port "*", portAt keeps its default, while the side as a whole is still placed
  // at the "*".
  if (port.id != "*") placed.portAt = parser.placementOf(port.loc);
  // A single name has no instance part, so componentAt also stays at its default.
  if (names.size() == 1) {
    placed.at = parser.placementOf(port.loc);
    return placed;
  }
  placed.componentAt = parser.placementOf(Parser::prepartName(names).loc);
  placed.at = placed.componentAt;
  return placed;
}

}  // namespace

// Splits mixed entries into four lists, keeping their relative order within each. Interfaces and
// components share the models list. An entry of another kind is silently left out.
Parser::NamespaceLists Parser::sortEntries(const OidVec& entries) const {
  NamespaceLists lists;
  for (OID entry : entries) {
    if (isref<ozm::Namespace>(entry)) {
      lists.namespaces.push_back(entry);
    } else if (isref<ozm::TypeDeclaration>(entry)) {
      lists.types.push_back(entry);
    } else if (isref<ozm::InterfaceDeclaration>(entry) || isref<ozm::ComponentDeclaration>(entry)) {
      lists.models.push_back(entry);
    } else if (isref<ozm::NativeStatement>(entry)) {
      lists.natives.push_back(entry);
    }
  }
  return lists;
}

// Adds to the object in hand only; the caller must still commit it with update, as
// constructNamespaceDeclaration does.
void Parser::fileEntries(ozm::Namespace& space, const OidVec& entries) const {
  // One bulk insertion per list: adding entries one by one rescans the growing list each time.
  const NamespaceLists lists = sortEntries(entries);
  if (!lists.namespaces.empty()) space.addToNamespaces(lists.namespaces);
  if (!lists.types.empty()) space.addToTypes(lists.types);
  if (!lists.models.empty()) space.addToModels(lists.models);
  if (!lists.natives.empty()) space.addToNativeStatements(lists.natives);
}

// True when either the import mode or the location marks the text as imported. Interfaces and
// components both record this; dropping a component's behaviour uses a narrower test.
bool Parser::markedImported() const {
  return m_Imported != iNot || m_LocationImported;
}

// The global namespace gains each file's entries in place: a copy of it would cost the entries
// of every file before.
OID Parser::constructAllTypesAndModels(const OidVec& entries) {
  // Only the identity is kept, since appendChildren works on the stored object directly and needs
  // no update afterwards.
  const OID global = ozm::GetDefaultNamespace(m_OM).getOid();
  const NamespaceLists lists = sortEntries(entries);
  m_OM.appendChildren(global, ozm::Namespace::NamespacesComposition, lists.namespaces);
  m_OM.appendChildren(global, ozm::Namespace::TypesComposition, lists.types);
  m_OM.appendChildren(global, ozm::Namespace::ModelsComposition, lists.models);
  m_OM.appendChildren(global, ozm::Namespace::NativeStatementsComposition, lists.natives);
  return global;
}

// The value and location are set on a local object, and update then commits both together.
OID Parser::constructNativeStatement(const location& beginloc, const location& endloc,
                                     const location& loc, std::string value) {
  ozm::NativeStatement statement(create<ozm::NativeStatement>());
  statement.setValue(value);
  setLocation(statement, beginloc, endloc, loc);
  m_OM.update(statement);
  return statement.getOid();
}

// Every part of the name becomes a namespace, unlike declareDotted, where the last part names the
// declaration. For a.b, the entries go into b, b goes into a, and a is returned.
OID Parser::constructNamespaceDeclaration(const location&, const location&, const location& loc,
                                          NameSpan nm, const OidVec& entries) {
  assert(!nm.empty() && "the grammar gives every namespace a name");
  // Outermost first, so that the objects are made in reading order; committed innermost first.
  std::vector<ozm::Namespace> levels;
  for (const Name& part : nm) {
    levels.emplace_back(create<ozm::Namespace>());
    setNameAndLocation(levels.back(), part);
    if (part.id.empty()) error(loc, NameStartsWithDot);
  }
  // The entries belong to the innermost level, and must be added before the loop below commits it.
  fileEntries(levels.back(), entries);
  OID inner = NULL_OID;
  for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
    // On the first round there is no inner level yet, so NULL_OID marks that nothing is to be
    // nested.
    if (inner != NULL_OID) level->addToNamespaces(inner);
    m_OM.update(*level);
    inner = level->getOid();
  }
  return inner;
}

// False selects the types list of the enclosing namespace. The lambda gets only the last name
// part; the placement covers the whole declaration.
OID Parser::constructEnumTypeDeclaration(const location& beginloc, const location& endloc,
                                         const location& loc, NameSpan nm, const OidVec& values) {
  return declareDotted(*this, nm, loc, false, [&](const std::string& id) {
    return ozm::constructEnumTypeDeclaration(m_OM, id, values, placementOf(beginloc, endloc, loc));
  });
}

OID Parser::constructIntTypeDeclaration(const location& beginloc, const location& endloc,
                                        const location& loc, NameSpan nm, const int i1,
                                        const int i2) {
  return declareDotted(*this, nm, loc, false, [&](const std::string& id) {
    return ozm::constructIntTypeDeclaration(m_OM, id, i1, i2, placementOf(beginloc, endloc, loc));
  });
}

OID Parser::constructDataTypeDeclaration(const location& beginloc, const location& endloc,
                                         const location& loc, NameSpan nm, std::string value) {
  return declareDotted(*this, nm, loc, false, [&](const std::string& id) {
    return ozm::constructDataTypeDeclaration(m_OM, id, value, placementOf(beginloc, endloc, loc));
  });
}

OID Parser::constructEnumValueDeclaration(const location& beginloc, const location& endloc,
                                          const location& loc, const Name& nm) {
  return ozm::constructEnumValueDeclaration(m_OM, nm.id, placementOf(beginloc, endloc, loc));
}

// The behaviour has already been built when this runs and is passed on unchanged, even for
// imported text; only components drop theirs.
OID Parser::constructInterfaceDeclaration(const location& beginloc, const location& endloc,
                                          const location& loc, NameSpan nm, const OidVec& entries,
                                          OID behaviour) {
  return declareDotted(*this, nm, loc, true, [&](const std::string& id) {
    const ozm::Placement at = placementOf(beginloc, endloc, loc);
    ozm::InterfaceParts parts;
    parts.behaviour = behaviour;
    for (OID entry : entries) {
      if (isref<ozm::Namespace>(entry)) {
        // A namespace among the entries is a type declared under a dotted name, which an interface
        // can't hold; it is reported and left out.
        error(getLocation(deref<ozm::Namespace>(entry)), CompoundNotAllowed);
      } else if (isref<ozm::TypeDeclaration>(entry)) {
        parts.types.push_back(entry);
      } else if (isref<ozm::EventDeclaration>(entry)) {
        parts.events.push_back(entry);
      }
    }
    parts.imported = markedImported();
    // A behaviour in this interface has cleared the flag. Setting it again keeps that from making
    // the next component look as if it had a behaviour of its own.
    m_isForeign = true;
    return ozm::constructInterfaceDeclaration(m_OM, id, parts, at);
  });
}

OID Parser::constructEventDeclaration(const location& beginloc, const location& endloc,
                                      const location& loc, ozm::EventDirection dir,
                                      NameSpan typeName, const Name& nm, const OidVec& params) {
  const Name type = concatNames(typeName);
  return ozm::constructEventDeclaration(m_OM, dir, type.id, nm.id, params,
                                        placementOf(beginloc, endloc, loc), placementOf(type.loc));
}

OID Parser::constructComponentDeclaration(const location& beginloc, const location& endloc,
                                          const location& loc, NameSpan nm, const OidVec& ports,
                                          OID behaviour, OID system) {
  return declareDotted(*this, nm, loc, true, [&](const std::string& id) {
    // Reported only; both parts are still passed on, apart from a behaviour dropped below.
    if (behaviour != NULL_OID && system != NULL_OID) error(loc, BehaviourAndSystem);
    // A behaviour of imported text is parsed but stays out of its component.
    const bool dropBehaviour = (m_Imported == iComponent || m_LocationImported) && !m_Behaviour;
    ozm::ComponentParts parts;
    parts.ports = ports;
    parts.behaviour = dropBehaviour ? NULL_OID : behaviour;
    parts.system = system;
    parts.imported = markedImported();
    // Still true if no behaviour or system was parsed since the flag was last set. After an
    // interface, a component with only ports is thus foreign, while one with a system is not. It
    // must be read before the reset on the next line.
    parts.foreign = m_isForeign;
    m_isForeign = true;
    return ozm::constructComponentDeclaration(m_OM, id, parts, placementOf(beginloc, endloc, loc));
  });
}

OID Parser::constructPortDeclaration(const location& beginloc, const location& endloc,
                                     const location& loc, Direction dir, NameSpan names,
                                     const Name& nm) {
  const Name intf = concatNames(names);
  return ozm::constructPortDeclaration(m_OM, intf.id, nm.id, dir.direction, dir.injected,
                                       dir.external, placementOf(beginloc, endloc, loc),
                                       placementOf(intf.loc));
}

OID Parser::constructSystem(const location& beginloc, const location& endloc, const location& loc,
                            const OidVec& statements) {
  // Done before the skip test, so an imported component with a system isn't taken for foreign even
  // though its system comes back as NULL_OID.
  m_isForeign = false;
  if (skipImported()) return NULL_OID;
  return ozm::constructSystem(m_OM, statements, placementOf(beginloc, endloc, loc));
}

OID Parser::constructInstantiationStatement(const location& beginloc, const location& endloc,
                                            const location& loc, NameSpan names, const Name& nm) {
  if (skipImported()) return NULL_OID;
  const Name component = concatNames(names);
  return ozm::constructInstantiationStatement(
      m_OM, component.id, nm.id, placementOf(beginloc, endloc, loc), placementOf(component.loc));
}

// Each side is split into an instance and a port. A lone "p" gives an empty instance and port "p";
// "c.p" gives instance "c" and port "p".
OID Parser::constructBindingStatement(const location& beginloc, const location& endloc,
                                      const location& loc, NameSpan names1, NameSpan names2) {
  if (skipImported()) return NULL_OID;
  auto instanceOf = [](NameSpan end) {
    return end.size() == 1 ? std::string() : prepartName(end).id;
  };
  return ozm::constructBindingStatement(
      m_OM, instanceOf(names1), lastName(names1).id, instanceOf(names2), lastName(names2).id,
      placementOf(beginloc, endloc, loc), bindingEndPlacement(*this, names1),
      bindingEndPlacement(*this, names2));
}

}  // namespace language
