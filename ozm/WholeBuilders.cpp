// Builders of declarations stored whole.
#include "ozm/WholeBuilders.h"

#include "ozm/BuilderProtocol.h"

namespace ozm {

// Assembles interface, component and behaviour objects in memory and hands each to storeAt once
// its parts are set. The two functions work in a single call. BehaviourBuild works in two phases:
// its constructor creates the objects, and store fills and stores them later. Optional parts given
// as NULL_OID are left unset, so deref sees only real identities.
OID constructInterfaceDeclaration(om::ObjectModel& OM, const std::string& nm,
                                  const InterfaceParts& parts, const Placement& at) {
  auto built = build<InterfaceDeclaration>(OM);
  built->setName(nm);
  if (parts.behaviour != NULL_OID) built->setBehaviour(deref<Behaviour>(parts.behaviour, OM));
  // Each list in one step: one at a time would cost the list's length each time.
  built->addToTypes(parts.types);
  built->addToEvents(parts.events);
  if (parts.imported) built->setImported(true);
  return storeAt(OM, std::move(built), at).getOid();
}

OID constructComponentDeclaration(om::ObjectModel& OM, const std::string& nm,
                                  const ComponentParts& parts, const Placement& at) {
  auto built = build<ComponentDeclaration>(OM);
  built->setName(nm);
  built->addToPorts(parts.ports);
  if (parts.behaviour != NULL_OID) built->setBehaviour(deref<Behaviour>(parts.behaviour, OM));
  if (parts.system != NULL_OID) built->setSystem(deref<System>(parts.system, OM));
  if (parts.imported) built->setImported(true);
  built->setForeign(parts.foreign);
  return storeAt(OM, std::move(built), at).getOid();
}

// Members initialise in the order the class declares them, so the behaviour is created before its
// body.
BehaviourBuild::BehaviourBuild(om::ObjectModel& OM)
    : m_OM(OM), m_Behaviour(build<Behaviour>(OM)), m_Body(build<CompoundStatement>(OM)) {}

BehaviourBuild::~BehaviourBuild() = default;

// Call it once: both owned objects are moved out. The body is stored first because setStatement
// needs the stored object.
OID BehaviourBuild::store(const std::string& nm, const BehaviourParts& parts, const Placement& at) {
  m_Body->addToStatements(parts.statements);
  m_Behaviour->setName(nm);
  m_Behaviour->setStatement(storeAt(m_OM, std::move(m_Body), at));
  m_Behaviour->addToTypes(parts.types);
  m_Behaviour->addToVariables(parts.variables);
  m_Behaviour->addToInternals(parts.internals);
  m_Behaviour->addToFunctions(parts.functions);
  return storeAt(m_OM, std::move(m_Behaviour), at).getOid();
}

}  // namespace ozm
