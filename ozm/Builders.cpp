// Builders of declarations, types and systems.
#include "ozm/Builders.h"

#include "ozm/BuilderProtocol.h"

namespace ozm {

namespace {

// Turns parsed names, flags and child OIDs into stored model objects. The builders share one path:
// `build` takes the new object's identity and those of its placeholders, the members are set, and
// `storeAt` places and inserts it, after which the OID is returned. References are created and
// stored between those two steps, so the order of the statements decides which identity each
// object gets. Children passed in as OIDs must already be stored, since `deref` throws on a
// missing object or one of another class.
constexpr std::string_view NoReturnType = "void";
constexpr std::string_view WildcardPort = "*";

/// A side of a binding: a wildcard or a port reference, and an optional instance reference.
const InterfaceInstance& constructInterfaceInstance(om::ObjectModel& OM, const std::string& c,
                                                    const std::string& p,
                                                    const BindingEndPlacement& placed) {
  // Built before its references so that it takes its identity ahead of theirs; moving this below
  // them would renumber the objects.
  auto built = build<InterfaceInstance>(OM);
  // Only the exact text "*" counts. A wildcard side gets no port reference, so `placed.portAt`
  // goes unused for it.
  if (p == WildcardPort) {
    built->setWildcard(true);
  } else {
    built->setPort(createNamed<PortReference>(OM, p, placed.portAt));
  }
  // Tested apart from the port: c "a" with p "*" gives a wildcard side that still refers to
  // instance "a", while an empty c with p "p" gives a port reference alone.
  if (!c.empty()) {
    built->setComponent(createNamed<ComponentInstanceReference>(OM, c, placed.componentAt));
  }
  return storeAt(OM, std::move(built), placed.at);
}

}  // namespace

OID constructInterfaceDeclaration(om::ObjectModel& OM, const std::string& nm, OID behaviour,
                                  const Placement& at) {
  auto built = build<InterfaceDeclaration>(OM);
  built->setName(nm);
  // `deref` runs before the interface is inserted, so an OID that is not a stored `Behaviour`
  // throws and no interface is stored.
  if (behaviour != NULL_OID) built->setBehaviour(deref<Behaviour>(behaviour, OM));
  return storeAt(OM, std::move(built), at).getOid();
}

OID constructEventDeclaration(om::ObjectModel& OM, EventDirection dir, const std::string& typeName,
                              const std::string& nm, const OidVec& params, const Placement& at,
                              const Placement& typeAt) {
  auto built = build<EventDeclaration>(OM);
  built->setName(nm);
  built->setDirection(dir);
  // For "void" no `TypeReference` is created at all, so such an event also uses one object fewer
  // and `typeAt` is ignored.
  if (typeName != NoReturnType) {
    built->setReturnType(createNamed<TypeReference>(OM, typeName, typeAt));
  }
  built->addToParameters(params);
  return storeAt(OM, std::move(built), at).getOid();
}

OID constructBehaviour(om::ObjectModel& OM, const std::string& nm, const Placement& at) {
  auto built = build<Behaviour>(OM);
  built->setName(nm);
  // `build` has already used up the placeholders' identities, so this body takes a further one.
  // `AsyncBuilder::behaviour` draws one bare identity at the same point to match; creating more or
  // fewer objects here would put the two out of step. The body gets a default placement, not `at`.
  built->setStatement(createEmpty<CompoundStatement>(OM));
  return storeAt(OM, std::move(built), at).getOid();
}

OID constructEnumTypeDeclaration(om::ObjectModel& OM, const std::string& nm, const OidVec& values,
                                 const Placement& at) {
  auto built = build<EnumTypeDeclaration>(OM);
  built->setName(nm);
  built->addToValues(values);
  return storeAt(OM, std::move(built), at).getOid();
}

OID constructIntTypeDeclaration(om::ObjectModel& OM, const std::string& nm, int i1, int i2,
                                const Placement& at) {
  auto built = build<IntTypeDeclaration>(OM);
  built->setName(nm);
  built->setMinValue(i1);
  built->setMaxValue(i2);
  return storeAt(OM, std::move(built), at).getOid();
}

OID constructDataTypeDeclaration(om::ObjectModel& OM, const std::string& nm, std::string value,
                                 const Placement& at) {
  auto built = build<DataTypeDeclaration>(OM);
  built->setName(nm);
  built->setValue(value);
  return storeAt(OM, std::move(built), at).getOid();
}

OID constructEnumValueDeclaration(om::ObjectModel& OM, const std::string& nm, const Placement& at) {
  // A value carries nothing but its name, so the helper for named objects does the whole job.
  return createNamed<EnumValueDeclaration>(OM, nm, at).getOid();
}

OID constructVariableDeclaration(om::ObjectModel& OM, const std::string& typeName,
                                 const std::string& nm, OID value, const Placement& at,
                                 const Placement& typeAt) {
  auto built = build<VariableDeclaration>(OM);
  built->setName(nm);
  // The type is stored as a name only, at its own placement, and is created after the variable has
  // taken its identity. An initial value is the other way round: the caller stored it before this
  // call.
  built->setType(createNamed<TypeReference>(OM, typeName, typeAt));
  if (value != NULL_OID) built->setInitialValue(deref<Expression>(value, OM));
  return storeAt(OM, std::move(built), at).getOid();
}

OID constructVariableDeclarationStatement(om::ObjectModel& OM, OID decl, const Placement& at) {
  auto built = build<VariableDeclarationStatement>(OM);
  // The declaration is not copied or created here: the statement is given the stored object that
  // `decl` names.
  built->setVariable(deref<VariableDeclaration>(decl, OM));
  return storeAt(OM, std::move(built), at).getOid();
}

OID constructInternalDeclaration(om::ObjectModel& OM, const std::string& typeName,
                                 const std::string& nm, const OidVec& params, const Placement& at,
                                 const Placement& interfaceAt) {
  auto built = build<InternalDeclaration>(OM);
  built->setName(nm);
  built->setDirection(idirRequired);
  // The reference keeps the dotted name as one string; nothing here splits it or looks the
  // interface up.
  built->setInterface(createNamed<InterfaceReference>(OM, typeName, interfaceAt));
  built->addToParameters(params);
  return storeAt(OM, std::move(built), at).getOid();
}

OID constructFunctionDeclaration(om::ObjectModel& OM, const std::string& typeName,
                                 const std::string& nm, const OidVec& params, const Placement& at,
                                 const Placement& typeAt) {
  auto built = build<FunctionDeclaration>(OM);
  built->setName(nm);
  if (typeName != NoReturnType) {
    built->setReturnType(createNamed<TypeReference>(OM, typeName, typeAt));
  }
  // The list goes in through `setParameters`, where the event and internal port builders use
  // `addToParameters`; the header's rule against a repeated OID is stated for this builder.
  built->setParameters(params);
  // Every function starts with an empty body, created after the return type reference, if there is
  // one, and so numbered after it.
  built->setStatement(createEmpty<CompoundStatement>(OM));
  return storeAt(OM, std::move(built), at).getOid();
}

OID constructFormalParameter(om::ObjectModel& OM, ParameterDirection dir,
                             const std::string& typeName, const std::string& nm,
                             const Placement& at, const Placement& typeAt) {
  auto built = build<ParameterDeclaration>(OM);
  built->setName(nm);
  built->setDirection(dir);
  built->setType(createNamed<TypeReference>(OM, typeName, typeAt));
  return storeAt(OM, std::move(built), at).getOid();
}

OID constructComponentDeclaration(om::ObjectModel& OM, const std::string& nm, const OidVec& ports,
                                  OID behaviour, OID system, const Placement& at) {
  auto built = build<ComponentDeclaration>(OM);
  built->setName(nm);
  built->addToPorts(ports);
  // Behaviour and system are tested separately, so a component can be built with either, both or
  // neither; nothing here makes them exclude each other.
  if (behaviour != NULL_OID) built->setBehaviour(deref<Behaviour>(behaviour, OM));
  if (system != NULL_OID) built->setSystem(deref<System>(system, OM));
  return storeAt(OM, std::move(built), at).getOid();
}

OID constructPortDeclaration(om::ObjectModel& OM, const std::string& names, const std::string& nm,
                             PortDirection direction, bool injected, bool external,
                             const Placement& at, const Placement& interfaceAt) {
  auto built = build<PortDeclaration>(OM);
  built->setName(nm);
  built->setDirection(direction);
  built->setInjected(injected);
  built->setExternal(external);
  // `names` is the interface's name and `nm` the port's own; both are strings, so swapping them
  // would still compile.
  built->setInterface(createNamed<InterfaceReference>(OM, names, interfaceAt));
  return storeAt(OM, std::move(built), at).getOid();
}

OID constructSystem(om::ObjectModel& OM, const OidVec& statements, const Placement& at) {
  auto built = build<System>(OM);
  // Splits the mixed list by class and keeps the order within each part. With instance 5, binding
  // 6 and instance 7, `instances` becomes {5, 7} and `others` {6}; how the two kinds were
  // interleaved is not kept.
  OidVec instances, others;
  for (OID oid : statements) {
    const bool instance = om::IsType<ComponentInstanceDeclaration>(OM.find(oid));
    (instance ? instances : others).push_back(oid);
  }
  // Each list in one step: one at a time would cost the list's length each time.
  built->addToInstances(instances);
  // Whatever is not a component instance lands here, with no check that it is a binding.
  built->addToStatements(others);
  return storeAt(OM, std::move(built), at).getOid();
}

OID constructInstantiationStatement(om::ObjectModel& OM, const std::string& names,
                                    const std::string& nm, const Placement& at,
                                    const Placement& componentAt) {
  auto built = build<ComponentInstanceDeclaration>(OM);
  built->setName(nm);
  // This is a reference to the component being instantiated; the instance's own name was set
  // above.
  built->setComponent(createNamed<ComponentReference>(OM, names, componentAt));
  return storeAt(OM, std::move(built), at).getOid();
}

OID constructBindingStatement(om::ObjectModel& OM, const std::string& c1, const std::string& p1,
                              const std::string& c2, const std::string& p2, const Placement& at,
                              const BindingEndPlacement& left, const BindingEndPlacement& right) {
  auto built = build<BindingStatement>(OM);
  // The sides are built in separate statements to fix their order. For c1 "a", p1 "p", c2 "" and
  // p2 "*", objects are numbered as binding, left side, port reference "p", instance reference
  // "a", right side; the right side adds no references.
  built->setLeft(constructInterfaceInstance(OM, c1, p1, left));
  built->setRight(constructInterfaceInstance(OM, c2, p2, right));
  return storeAt(OM, std::move(built), at).getOid();
}

}  // namespace ozm
