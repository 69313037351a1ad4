// Builders of declarations, types and systems.
#include "ozm/Builders.h"

#include "ozm/BuilderProtocol.h"

namespace ozm {

namespace {

constexpr std::string_view NoReturnType = "void";
constexpr std::string_view WildcardPort = "*";

/// A side of a binding: a wildcard or a port reference, and an optional instance reference.
OID constructInterfaceInstance(om::ObjectModel& OM, const std::string& c, const std::string& p) {
  auto built = build<InterfaceInstance>(OM);
  if (p == WildcardPort) {
    built->setWildcard(true);
  } else {
    built->setPort(deref<PortReference>(createNamed<PortReference>(OM, p), OM));
  }
  if (!c.empty()) {
    built->setComponent(
        deref<ComponentInstanceReference>(createNamed<ComponentInstanceReference>(OM, c), OM));
  }
  return store(OM, std::move(built));
}

}  // namespace

OID constructInterfaceDeclaration(om::ObjectModel& OM, const std::string& nm, OID behaviour) {
  auto built = build<InterfaceDeclaration>(OM);
  built->setName(nm);
  if (behaviour != NULL_OID) built->setBehaviour(deref<Behaviour>(behaviour, OM));
  return store(OM, std::move(built));
}

OID constructEventDeclaration(om::ObjectModel& OM, EventDirection dir, const std::string& typeName,
                              const std::string& nm, const OidVec& params) {
  auto built = build<EventDeclaration>(OM);
  built->setName(nm);
  built->setDirection(dir);
  if (typeName != NoReturnType) {
    built->setReturnType(deref<TypeReference>(createNamed<TypeReference>(OM, typeName), OM));
  }
  built->addToParameters(params);
  return store(OM, std::move(built));
}

OID constructBehaviour(om::ObjectModel& OM, const std::string& nm) {
  auto built = build<Behaviour>(OM);
  built->setName(nm);
  built->setStatement(deref<CompoundStatement>(createEmpty<CompoundStatement>(OM), OM));
  return store(OM, std::move(built));
}

OID constructEnumTypeDeclaration(om::ObjectModel& OM, const std::string& nm, const OidVec& values) {
  auto built = build<EnumTypeDeclaration>(OM);
  built->setName(nm);
  built->addToValues(values);
  return store(OM, std::move(built));
}

OID constructIntTypeDeclaration(om::ObjectModel& OM, const std::string& nm, int i1, int i2) {
  auto built = build<IntTypeDeclaration>(OM);
  built->setName(nm);
  built->setMinValue(i1);
  built->setMaxValue(i2);
  return store(OM, std::move(built));
}

OID constructDataTypeDeclaration(om::ObjectModel& OM, const std::string& nm, std::string value) {
  auto built = build<DataTypeDeclaration>(OM);
  built->setName(nm);
  built->setValue(value);
  return store(OM, std::move(built));
}

OID constructEnumValueDeclaration(om::ObjectModel& OM, const std::string& nm) {
  return createNamed<EnumValueDeclaration>(OM, nm);
}

OID constructVariableDeclaration(om::ObjectModel& OM, const std::string& typeName,
                                 const std::string& nm, OID value) {
  auto built = build<VariableDeclaration>(OM);
  built->setName(nm);
  built->setType(deref<TypeReference>(createNamed<TypeReference>(OM, typeName), OM));
  if (value != NULL_OID) built->setInitialValue(deref<Expression>(value, OM));
  return store(OM, std::move(built));
}

OID constructVariableDeclarationStatement(om::ObjectModel& OM, OID decl) {
  auto built = build<VariableDeclarationStatement>(OM);
  built->setVariable(deref<VariableDeclaration>(decl, OM));
  return store(OM, std::move(built));
}

OID constructInternalDeclaration(om::ObjectModel& OM, const std::string& typeName,
                                 const std::string& nm, const OidVec& params) {
  auto built = build<InternalDeclaration>(OM);
  built->setName(nm);
  built->setDirection(idirRequired);
  built->setInterface(deref<InterfaceReference>(createNamed<InterfaceReference>(OM, typeName), OM));
  built->addToParameters(params);
  return store(OM, std::move(built));
}

OID constructFunctionDeclaration(om::ObjectModel& OM, const std::string& typeName,
                                 const std::string& nm, const OidVec& params) {
  auto built = build<FunctionDeclaration>(OM);
  built->setName(nm);
  if (typeName != NoReturnType) {
    built->setReturnType(deref<TypeReference>(createNamed<TypeReference>(OM, typeName), OM));
  }
  built->setParameters(params);
  built->setStatement(deref<CompoundStatement>(createEmpty<CompoundStatement>(OM), OM));
  return store(OM, std::move(built));
}

OID constructFormalParameter(om::ObjectModel& OM, ParameterDirection dir,
                             const std::string& typeName, const std::string& nm) {
  auto built = build<ParameterDeclaration>(OM);
  built->setName(nm);
  built->setDirection(dir);
  built->setType(deref<TypeReference>(createNamed<TypeReference>(OM, typeName), OM));
  return store(OM, std::move(built));
}

OID constructComponentDeclaration(om::ObjectModel& OM, const std::string& nm, const OidVec& ports,
                                  OID behaviour, OID system) {
  auto built = build<ComponentDeclaration>(OM);
  built->setName(nm);
  built->addToPorts(ports);
  if (behaviour != NULL_OID) built->setBehaviour(deref<Behaviour>(behaviour, OM));
  if (system != NULL_OID) built->setSystem(deref<System>(system, OM));
  return store(OM, std::move(built));
}

OID constructPortDeclaration(om::ObjectModel& OM, const std::string& names, const std::string& nm,
                             PortDirection direction, bool injected, bool external) {
  auto built = build<PortDeclaration>(OM);
  built->setName(nm);
  built->setDirection(direction);
  built->setInjected(injected);
  built->setExternal(external);
  built->setInterface(deref<InterfaceReference>(createNamed<InterfaceReference>(OM, names), OM));
  return store(OM, std::move(built));
}

OID constructSystem(om::ObjectModel& OM, const OidVec& statements) {
  auto built = build<System>(OM);
  OidVec instances, others;
  for (OID oid : statements) {
    const bool instance = om::IsType<ComponentInstanceDeclaration>(OM.find(oid));
    (instance ? instances : others).push_back(oid);
  }
  // Each list in one step: one at a time would cost the list's length each time.
  built->addToInstances(instances);
  built->addToStatements(others);
  return store(OM, std::move(built));
}

OID constructInstantiationStatement(om::ObjectModel& OM, const std::string& names,
                                    const std::string& nm) {
  auto built = build<ComponentInstanceDeclaration>(OM);
  built->setName(nm);
  built->setComponent(deref<ComponentReference>(createNamed<ComponentReference>(OM, names), OM));
  return store(OM, std::move(built));
}

OID constructBindingStatement(om::ObjectModel& OM, const std::string& c1, const std::string& p1,
                              const std::string& c2, const std::string& p2) {
  auto built = build<BindingStatement>(OM);
  const OID left = constructInterfaceInstance(OM, c1, p1);
  const OID right = constructInterfaceInstance(OM, c2, p2);
  built->setLeft(deref<InterfaceInstance>(left, OM));
  built->setRight(deref<InterfaceInstance>(right, OM));
  return store(OM, std::move(built));
}

}  // namespace ozm
