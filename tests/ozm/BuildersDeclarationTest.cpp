// Builders of declarations, types and systems: the tree each one commits, the identities
// of the objects it makes, and the placeholders it leaves behind (none).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ozm/Builders.h"
#include "ozm/WholeBuilders.h"
#include "tests/ozm/BuildersTestModel.h"

namespace ozm_test {
namespace {

using namespace ozm;

/// One builder call on objects prepared by the case itself, and the tree it must produce.
struct BuilderCase {
  const char* label;
  OID (*build)(ModelTest&);
  const char* tree;
};

class DeclarationBuilderTest : public ModelTest,
                               public ::testing::WithParamInterface<BuilderCase> {};

TEST_P(DeclarationBuilderTest, CommitsItsTreeWithoutPlaceholders) {
  const OID built = GetParam().build(*this);
  EXPECT_EQ(tree(built), GetParam().tree);
  EXPECT_THAT(strays(built), ::testing::IsEmpty());
  EXPECT_EQ(OM.getParentOid(built), NULL_OID);
  const OidSet adopted = OM.getTreeOids(built);
  for (OID passed : args) {
    EXPECT_TRUE(adopted.count(passed)) << "argument " << passed << " not adopted";
  }
}

const BuilderCase DeclarationCases[] = {
    {"InterfaceWithoutBehaviour",
     [](ModelTest& t) { return constructInterfaceDeclaration(t.OM, "I", 0); },
     "InterfaceDeclaration \"I\" +0\n"},
    {"InterfaceWithBehaviour",
     [](ModelTest& t) {
       return constructInterfaceDeclaration(t.OM, "I", t.argOf(Behaviour::ClassName));
     },
     "InterfaceDeclaration \"I\" +0\n"
     "  Behaviour: <arg 0>\n"},
    {"EventWithReturnTypeAndParameters",
     [](ModelTest& t) {
       const OidVec params{t.argOf(ParameterDeclaration::ClassName),
                           t.argOf(ParameterDeclaration::ClassName)};
       return constructEventDeclaration(t.OM, edirIn, "int", "e", params);
     },
     "EventDeclaration \"e\" [in] +0\n"
     "  Parameters: <arg 0>\n"
     "  Parameters: <arg 1>\n"
     "  ReturnType: TypeReference \"int\" +1\n"},
    {"EventVoidHasNoReturnType",
     [](ModelTest& t) { return constructEventDeclaration(t.OM, edirOut, "void", "e", {}); },
     "EventDeclaration \"e\" [out] +0\n"},
    {"EventVoidIsCaseSensitive",
     [](ModelTest& t) { return constructEventDeclaration(t.OM, edirOut, "Void", "e", {}); },
     "EventDeclaration \"e\" [out] +0\n"
     "  ReturnType: TypeReference \"Void\" +1\n"},
    {"EventRepeatedParameterAppendedOnce",
     [](ModelTest& t) {
       const OID p = t.argOf(ParameterDeclaration::ClassName);
       return constructEventDeclaration(t.OM, edirIn, "void", "e", {p, p});
     },
     "EventDeclaration \"e\" [in] +0\n"
     "  Parameters: <arg 0>\n"},
    {"BehaviourReplacesItsPlaceholderStatement",
     [](ModelTest& t) { return constructBehaviour(t.OM, "b"); },
     "Behaviour \"b\" +0\n"
     "  Statement: CompoundStatement +2\n"},
    {"EnumType",
     [](ModelTest& t) {
       const OidVec values{t.argOf(EnumValueDeclaration::ClassName),
                           t.argOf(EnumValueDeclaration::ClassName)};
       return constructEnumTypeDeclaration(t.OM, "E", values);
     },
     "EnumTypeDeclaration \"E\" +0\n"
     "  Values: <arg 0>\n"
     "  Values: <arg 1>\n"},
    {"IntType", [](ModelTest& t) { return constructIntTypeDeclaration(t.OM, "T", 5, 1); },
     "IntTypeDeclaration \"T\" +0\n"},
    {"DataType",
     [](ModelTest& t) { return constructDataTypeDeclaration(t.OM, "D", "std::string"); },
     "DataTypeDeclaration \"D\" +0\n"},
    {"EnumValue", [](ModelTest& t) { return constructEnumValueDeclaration(t.OM, "v"); },
     "EnumValueDeclaration \"v\" +0\n"},
    {"VariableWithoutInitialValue",
     [](ModelTest& t) { return constructVariableDeclaration(t.OM, "int", "x", 0); },
     "VariableDeclaration \"x\" +0\n"
     "  Type: TypeReference \"int\" +2\n"},
    {"VariableWithInitialValue",
     [](ModelTest& t) {
       return constructVariableDeclaration(t.OM, "a.T", "x",
                                           t.argOf(IntConstantExpression::ClassName));
     },
     "VariableDeclaration \"x\" +0\n"
     "  InitialValue: <arg 0>\n"
     "  Type: TypeReference \"a.T\" +2\n"},
    {"VariableDeclarationStatement",
     [](ModelTest& t) {
       return constructVariableDeclarationStatement(t.OM, t.argOf(VariableDeclaration::ClassName));
     },
     "VariableDeclarationStatement +0\n"
     "  Variable: <arg 0>\n"},
    {"InternalPort",
     [](ModelTest& t) {
       return constructInternalDeclaration(t.OM, "ozm.async", "p",
                                           {t.argOf(ParameterDeclaration::ClassName)});
     },
     "InternalDeclaration \"p\" +0\n"
     "  Interface: InterfaceReference \"ozm.async\" +2\n"
     "  Parameters: <arg 0>\n"},
    {"FunctionWithReturnType",
     [](ModelTest& t) {
       return constructFunctionDeclaration(t.OM, "int", "f",
                                           {t.argOf(ParameterDeclaration::ClassName)});
     },
     "FunctionDeclaration \"f\" +0\n"
     "  Parameters: <arg 0>\n"
     "  ReturnType: TypeReference \"int\" +2\n"
     "  Statement: CompoundStatement +3\n"},
    {"FunctionVoid",
     [](ModelTest& t) { return constructFunctionDeclaration(t.OM, "void", "f", {}); },
     "FunctionDeclaration \"f\" +0\n"
     "  Statement: CompoundStatement +2\n"},
    {"FormalParameter",
     [](ModelTest& t) { return constructFormalParameter(t.OM, pdirOut, "int", "a"); },
     "ParameterDeclaration \"a\" +0\n"
     "  Type: TypeReference \"int\" +2\n"},
    {"ComponentWithEverything",
     [](ModelTest& t) {
       const OID port = t.argOf(PortDeclaration::ClassName);
       const OID behaviour = t.argOf(Behaviour::ClassName);
       const OID system = t.argOf(System::ClassName);
       return constructComponentDeclaration(t.OM, "C", {port}, behaviour, system);
     },
     "ComponentDeclaration \"C\" +0\n"
     "  Behaviour: <arg 1>\n"
     "  Ports: <arg 0>\n"
     "  System: <arg 2>\n"},
    {"ComponentBare",
     [](ModelTest& t) { return constructComponentDeclaration(t.OM, "C", {}, 0, 0); },
     "ComponentDeclaration \"C\" +0\n"},
    {"Port",
     [](ModelTest& t) {
       return constructPortDeclaration(t.OM, "a.I", "p", idirProvided, true, false);
     },
     "PortDeclaration \"p\" +0\n"
     "  Interface: InterfaceReference \"a.I\" +2\n"},
    {"SystemSortsInstancesFromStatements",
     [](ModelTest& t) {
       const OID first = t.argOf(ComponentInstanceDeclaration::ClassName);
       const OID binding = t.argOf(BindingStatement::ClassName);
       const OID second = t.argOf(ComponentInstanceDeclaration::ClassName);
       return constructSystem(t.OM, {first, binding, second});
     },
     "System +0\n"
     "  Instances: <arg 0>\n"
     "  Instances: <arg 2>\n"
     "  Statements: <arg 1>\n"},
    {"Instantiation",
     [](ModelTest& t) { return constructInstantiationStatement(t.OM, "a.C", "c"); },
     "ComponentInstanceDeclaration \"c\" +0\n"
     "  Component: ComponentReference \"a.C\" +2\n"},
    {"BindingBareWildcardToInstancePort",
     [](ModelTest& t) { return constructBindingStatement(t.OM, "", "*", "c", "p"); },
     "BindingStatement +0\n"
     "  Left: InterfaceInstance +3\n"
     "  Right: InterfaceInstance +4\n"
     "    Component: ComponentInstanceReference \"c\" +6\n"
     "    Port: PortReference \"p\" +5\n"},
    {"BindingInstancePortToInstanceWildcard",
     [](ModelTest& t) { return constructBindingStatement(t.OM, "c1", "p1", "c2", "*"); },
     "BindingStatement +0\n"
     "  Left: InterfaceInstance +3\n"
     "    Component: ComponentInstanceReference \"c1\" +5\n"
     "    Port: PortReference \"p1\" +4\n"
     "  Right: InterfaceInstance +6\n"
     "    Component: ComponentInstanceReference \"c2\" +7\n"},
    {"InterfaceStoredWholeWithItsParts",
     [](ModelTest& t) {
       InterfaceParts parts;
       parts.types = {t.argOf(EnumTypeDeclaration::ClassName)};
       parts.events = {t.argOf(EventDeclaration::ClassName), t.argOf(EventDeclaration::ClassName)};
       parts.behaviour = t.argOf(Behaviour::ClassName);
       return constructInterfaceDeclaration(t.OM, "I", parts, {});
     },
     "InterfaceDeclaration \"I\" +0\n"
     "  Behaviour: <arg 3>\n"
     "  Events: <arg 1>\n"
     "  Events: <arg 2>\n"
     "  Types: <arg 0>\n"},
    {"ComponentStoredWholeWithItsParts",
     [](ModelTest& t) {
       ComponentParts parts;
       parts.ports = {t.argOf(PortDeclaration::ClassName), t.argOf(PortDeclaration::ClassName)};
       parts.system = t.argOf(System::ClassName);
       return constructComponentDeclaration(t.OM, "C", parts, {});
     },
     "ComponentDeclaration \"C\" +0\n"
     "  Ports: <arg 0>\n"
     "  Ports: <arg 1>\n"
     "  System: <arg 2>\n"},
    // The parts are made after the behaviour and its body took their identities, as an internal
    // port's interface is: they come after the body, which is still the behaviour's own.
    {"BehaviourTakesItsIdentitiesBeforeItsParts",
     [](ModelTest& t) {
       BehaviourBuild behaviour(t.OM);
       BehaviourParts parts;
       parts.types = {t.OM.createRecursive(EnumTypeDeclaration::ClassName).getOid()};
       parts.variables = {t.OM.createRecursive(VariableDeclaration::ClassName).getOid()};
       parts.statements = {t.OM.createRecursive(ReturnStatement::ClassName).getOid(),
                           t.OM.createRecursive(ReplyStatement::ClassName).getOid()};
       return behaviour.store("b", parts, {});
     },
     "Behaviour \"b\" +0\n"
     "  Statement: CompoundStatement +2\n"
     "    Statements: ReturnStatement +6\n"
     "    Statements: ReplyStatement +7\n"
     "  Types: EnumTypeDeclaration \"\" +3\n"
     "  Variables: VariableDeclaration \"\" +4\n"
     "    Type: TypeReference \"\" +5\n"},
    {"BindingBarePorts",
     [](ModelTest& t) { return constructBindingStatement(t.OM, "", "a", "", "b"); },
     "BindingStatement +0\n"
     "  Left: InterfaceInstance +3\n"
     "    Port: PortReference \"a\" +4\n"
     "  Right: InterfaceInstance +5\n"
     "    Port: PortReference \"b\" +6\n"},
};

INSTANTIATE_TEST_SUITE_P(Builders, DeclarationBuilderTest, ::testing::ValuesIn(DeclarationCases),
                         [](const auto& info) { return std::string(info.param.label); });

using DeclarationValuesTest = ModelTest;

TEST_F(DeclarationValuesTest, PortKeepsDirectionAndFlags) {
  const PortDeclaration& port =
      get<PortDeclaration>(constructPortDeclaration(OM, "I", "p", idirRequired, true, false));
  EXPECT_EQ(port.getDirection(), idirRequired);
  EXPECT_TRUE(port.getInjected());
  EXPECT_FALSE(port.getExternal());
}

TEST_F(DeclarationValuesTest, WholeDeclarationsKeepTheirFlags) {
  InterfaceParts interfaceParts;
  interfaceParts.imported = true;
  EXPECT_TRUE(get<InterfaceDeclaration>(constructInterfaceDeclaration(OM, "I", interfaceParts, {}))
                  .getImported());
  for (const bool imported : {false, true}) {
    ComponentParts parts;
    parts.imported = imported;
    parts.foreign = !imported;
    const ComponentDeclaration& component =
        get<ComponentDeclaration>(constructComponentDeclaration(OM, "C", parts, {}));
    EXPECT_EQ(component.getImported(), imported);
    EXPECT_EQ(component.getForeign(), !imported);
  }
}

TEST_F(DeclarationValuesTest, InternalPortIsRequired) {
  EXPECT_EQ(get<InternalDeclaration>(constructInternalDeclaration(OM, "ozm.async", "p", {}))
                .getDirection(),
            idirRequired);
}

TEST_F(DeclarationValuesTest, IntTypeBoundsAreStoredUnchecked) {
  const IntTypeDeclaration& type =
      get<IntTypeDeclaration>(constructIntTypeDeclaration(OM, "T", 5, 1));
  EXPECT_EQ(type.getMinValue(), 5);
  EXPECT_EQ(type.getMaxValue(), 1);
}

TEST_F(DeclarationValuesTest, ValuesAndDirectionsAreStoredAsGiven) {
  EXPECT_EQ(
      get<DataTypeDeclaration>(constructDataTypeDeclaration(OM, "D", "std::string")).getValue(),
      "std::string");
  EXPECT_EQ(
      get<ParameterDeclaration>(constructFormalParameter(OM, pdirInOut, "int", "a")).getDirection(),
      pdirInOut);
  EXPECT_EQ(
      get<EventDeclaration>(constructEventDeclaration(OM, edirIn, "void", "a.b", {})).getName(),
      "a.b");
}

TEST_F(DeclarationValuesTest, BindingSidesMarkWildcards) {
  const BindingStatement& binding =
      get<BindingStatement>(constructBindingStatement(OM, "", "*", "c", "p"));
  EXPECT_TRUE(binding.getLeft().getWildcard());
  EXPECT_FALSE(binding.getLeft().hasPort());
  EXPECT_FALSE(binding.getLeft().hasComponent());
  EXPECT_FALSE(binding.getRight().getWildcard());
  EXPECT_EQ(binding.getRight().getPort().getName(), "p");
  EXPECT_EQ(binding.getRight().getComponent().getName(), "c");
}

TEST_F(DeclarationValuesTest, ReferencesAreLeftUnresolved) {
  const PortDeclaration& port =
      get<PortDeclaration>(constructPortDeclaration(OM, "I", "p", idirProvided, false, false));
  EXPECT_FALSE(port.getInterface().hasDeclaration());
  const VariableDeclaration& variable =
      get<VariableDeclaration>(constructVariableDeclaration(OM, "bool", "x", 0));
  EXPECT_FALSE(variable.getType().hasDeclaration());
}

}  // namespace
}  // namespace ozm_test
