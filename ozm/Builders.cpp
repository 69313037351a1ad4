// Builders of declarations, types and systems.
#include "ozm/Builders.h"

#include "ozm/BuilderProtocol.h"

namespace ozm {

namespace {

constexpr std::string_view NoReturnType = "void";
constexpr std::string_view WildcardPort = "*";

/// A side of a binding: a wildcard or a port reference, and an optional instance reference.
OID constructInterfaceInstance(om::ObjectModel& OM, const std::string& c, const std::string& p) {
  InterfaceInstance copy(create<InterfaceInstance>(OM));
  if (p == WildcardPort) {
    copy.setWildcard(true);
  } else {
    copy.setPort(deref<PortReference>(createNamed<PortReference>(OM, p), OM));
  }
  if (!c.empty()) {
    copy.setComponent(
        deref<ComponentInstanceReference>(createNamed<ComponentInstanceReference>(OM, c), OM));
  }
  OM.update(copy);
  return copy.getOid();
}

}  // namespace

OID constructInterfaceDeclaration(om::ObjectModel& OM, const std::string& nm, OID behaviour) {
  InterfaceDeclaration copy(create<InterfaceDeclaration>(OM));
  copy.setName(nm);
  if (behaviour != NULL_OID) copy.setBehaviour(deref<Behaviour>(behaviour, OM));
  OM.update(copy);
  return copy.getOid();
}

OID constructEventDeclaration(om::ObjectModel& OM, EventDirection dir, const std::string& typeName,
                              const std::string& nm, const OidVec& params) {
  EventDeclaration copy(create<EventDeclaration>(OM));
  copy.setName(nm);
  copy.setDirection(dir);
  if (typeName != NoReturnType) {
    copy.setReturnType(deref<TypeReference>(createNamed<TypeReference>(OM, typeName), OM));
  }
  copy.addToParameters(params);
  OM.update(copy);
  return copy.getOid();
}

OID constructBehaviour(om::ObjectModel& OM, const std::string& nm) {
  Behaviour copy(create<Behaviour>(OM));
  copy.setName(nm);
  copy.setStatement(create<CompoundStatement>(OM));
  OM.update(copy);
  return copy.getOid();
}

OID constructEnumTypeDeclaration(om::ObjectModel& OM, const std::string& nm, const OidVec& values) {
  EnumTypeDeclaration copy(create<EnumTypeDeclaration>(OM));
  copy.setName(nm);
  copy.addToValues(values);
  OM.update(copy);
  return copy.getOid();
}

OID constructIntTypeDeclaration(om::ObjectModel& OM, const std::string& nm, int i1, int i2) {
  IntTypeDeclaration copy(create<IntTypeDeclaration>(OM));
  copy.setName(nm);
  copy.setMinValue(i1);
  copy.setMaxValue(i2);
  OM.update(copy);
  return copy.getOid();
}

OID constructDataTypeDeclaration(om::ObjectModel& OM, const std::string& nm, std::string value) {
  DataTypeDeclaration copy(create<DataTypeDeclaration>(OM));
  copy.setName(nm);
  copy.setValue(value);
  OM.update(copy);
  return copy.getOid();
}

OID constructEnumValueDeclaration(om::ObjectModel& OM, const std::string& nm) {
  return createNamed<EnumValueDeclaration>(OM, nm);
}

OID constructVariableDeclaration(om::ObjectModel& OM, const std::string& typeName,
                                 const std::string& nm, OID value) {
  VariableDeclaration copy(create<VariableDeclaration>(OM));
  copy.setName(nm);
  copy.setType(deref<TypeReference>(createNamed<TypeReference>(OM, typeName), OM));
  if (value != NULL_OID) copy.setInitialValue(deref<Expression>(value, OM));
  OM.update(copy);
  return copy.getOid();
}

OID constructVariableDeclarationStatement(om::ObjectModel& OM, OID decl) {
  VariableDeclarationStatement copy(create<VariableDeclarationStatement>(OM));
  copy.setVariable(deref<VariableDeclaration>(decl, OM));
  OM.update(copy);
  return copy.getOid();
}

OID constructInternalDeclaration(om::ObjectModel& OM, const std::string& typeName,
                                 const std::string& nm, const OidVec& params) {
  InternalDeclaration copy(create<InternalDeclaration>(OM));
  copy.setName(nm);
  copy.setDirection(idirRequired);
  copy.setInterface(deref<InterfaceReference>(createNamed<InterfaceReference>(OM, typeName), OM));
  copy.addToParameters(params);
  OM.update(copy);
  return copy.getOid();
}

OID constructFunctionDeclaration(om::ObjectModel& OM, const std::string& typeName,
                                 const std::string& nm, const OidVec& params) {
  FunctionDeclaration copy(create<FunctionDeclaration>(OM));
  copy.setName(nm);
  if (typeName != NoReturnType) {
    copy.setReturnType(deref<TypeReference>(createNamed<TypeReference>(OM, typeName), OM));
  }
  copy.setParameters(params);
  copy.setStatement(create<CompoundStatement>(OM));
  OM.update(copy);
  return copy.getOid();
}

OID constructFormalParameter(om::ObjectModel& OM, ParameterDirection dir,
                             const std::string& typeName, const std::string& nm) {
  ParameterDeclaration copy(create<ParameterDeclaration>(OM));
  copy.setName(nm);
  copy.setDirection(dir);
  copy.setType(deref<TypeReference>(createNamed<TypeReference>(OM, typeName), OM));
  OM.update(copy);
  return copy.getOid();
}

OID constructComponentDeclaration(om::ObjectModel& OM, const std::string& nm, const OidVec& ports,
                                  OID behaviour, OID system) {
  ComponentDeclaration copy(create<ComponentDeclaration>(OM));
  copy.setName(nm);
  copy.addToPorts(ports);
  if (behaviour != NULL_OID) copy.setBehaviour(deref<Behaviour>(behaviour, OM));
  if (system != NULL_OID) copy.setSystem(deref<System>(system, OM));
  OM.update(copy);
  return copy.getOid();
}

OID constructPortDeclaration(om::ObjectModel& OM, const std::string& names, const std::string& nm,
                             PortDirection direction, bool injected, bool external) {
  PortDeclaration copy(create<PortDeclaration>(OM));
  copy.setName(nm);
  copy.setDirection(direction);
  copy.setInjected(injected);
  copy.setExternal(external);
  copy.setInterface(deref<InterfaceReference>(createNamed<InterfaceReference>(OM, names), OM));
  OM.update(copy);
  return copy.getOid();
}

OID constructSystem(om::ObjectModel& OM, const OidVec& statements) {
  System copy(create<System>(OM));
  OidVec instances, others;
  for (OID oid : statements) {
    const bool instance = om::IsType<ComponentInstanceDeclaration>(OM.find(oid));
    (instance ? instances : others).push_back(oid);
  }
  // Each list in one step: one at a time would cost the list's length each time.
  copy.addToInstances(instances);
  copy.addToStatements(others);
  OM.update(copy);
  return copy.getOid();
}

OID constructInstantiationStatement(om::ObjectModel& OM, const std::string& names,
                                    const std::string& nm) {
  ComponentInstanceDeclaration copy(create<ComponentInstanceDeclaration>(OM));
  copy.setName(nm);
  copy.setComponent(deref<ComponentReference>(createNamed<ComponentReference>(OM, names), OM));
  OM.update(copy);
  return copy.getOid();
}

OID constructBindingStatement(om::ObjectModel& OM, const std::string& c1, const std::string& p1,
                              const std::string& c2, const std::string& p2) {
  BindingStatement copy(create<BindingStatement>(OM));
  const OID left = constructInterfaceInstance(OM, c1, p1);
  const OID right = constructInterfaceInstance(OM, c2, p2);
  copy.setLeft(deref<InterfaceInstance>(left, OM));
  copy.setRight(deref<InterfaceInstance>(right, OM));
  OM.update(copy);
  return copy.getOid();
}

}  // namespace ozm
