// The generated interface of an asynchronous port: its place, events, parameter copies,
// protocol behaviour, creation order and locations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "ozm/AsyncInterface.h"
#include "ozm/Builders.h"
#include "ozm/BuiltinContent.h"
#include "tests/ozm/BuildersTestModel.h"

namespace ozm_test {
namespace {

using namespace ozm;

/// An internal port "p" with the parameters (a: int, b: bool), all located in "m.ozm".
class AsyncInterfaceTest : public ModelTest {
 public:
  AsyncInterfaceTest() : file(addFile("m.ozm")) {}

  OID makePort(bool withParameters) {
    OidVec params;
    if (withParameters) {
      params.push_back(parameter("int", "a"));
      params.push_back(parameter("bool", "b"));
    }
    const OID port = constructInternalDeclaration(OM, "ozm.async", "p", params);
    place(port, file, SomePlace);
    return port;
  }

  const InterfaceDeclaration& generate(OID port) {
    InternalDeclaration copy(get<InternalDeclaration>(port));
    return getAsyncInterfaceDeclaration(OM, copy, copy.getParameters());
  }

  OID file;

 private:
  OID parameter(const std::string& type, const std::string& name) {
    const OID oid = constructFormalParameter(OM, pdirIn, type, name);
    place(oid, file, OtherPlace);
    place(get<ParameterDeclaration>(oid).getTypeOid(), file, OtherPlace);
    return oid;
  }
};

/// The whole generated tree; the offsets pin the order in which the objects are made.
const char* const GeneratedTree =
    "  Behaviour: Behaviour \"\" +96\n"
    "    Statement: CompoundStatement +95\n"
    "      Statements: GuardedStatement +48\n"
    "        Guard: ExpressionGuard +45\n"
    "          Expression: NameExpression \"idle\" +44\n"
    "        Statement: CompoundStatement +47\n"
    "          Statements: OnEventStatement +27\n"
    "            Events: EventInstance \"req\" +21\n"
    "              Event: EventReference \"req\" +23\n"
    "            Statement: AssignmentStatement +24\n"
    "              Value: BooleanConstantExpression [false] +20\n"
    "              Variable: VariableReference \"idle\" +26\n"
    "          Statements: OnEventStatement +42\n"
    "            Events: EventInstance \"clr\" +29\n"
    "              Event: EventReference \"clr\" +31\n"
    "            Statement: ActionStatement +32\n"
    "              Expression: ActionExpression +36\n"
    "                Event: EventInstance \"illegal\" +39\n"
    "                  Event: EventReference \"illegal\" +41\n"
    "      Statements: GuardedStatement +93\n"
    "        Guard: ExpressionGuard +90\n"
    "          Expression: BooleanNotExpression +88\n"
    "            Expr: NameExpression \"idle\" +87\n"
    "        Statement: CompoundStatement +92\n"
    "          Statements: OnEventStatement +63\n"
    "            Events: EventInstance \"req\" +50\n"
    "              Event: EventReference \"req\" +52\n"
    "            Statement: ActionStatement +53\n"
    "              Expression: ActionExpression +57\n"
    "                Event: EventInstance \"illegal\" +60\n"
    "                  Event: EventReference \"illegal\" +62\n"
    "          Statements: OnEventStatement +72\n"
    "            Events: EventInstance \"clr\" +66\n"
    "              Event: EventReference \"clr\" +68\n"
    "            Statement: AssignmentStatement +69\n"
    "              Value: BooleanConstantExpression [true] +65\n"
    "              Variable: VariableReference \"idle\" +71\n"
    "          Statements: OnEventStatement +85\n"
    "            Events: EventInstance \"inevitable\" +81\n"
    "              Event: EventReference \"inevitable\" +83\n"
    "            Statement: CompoundStatement +84\n"
    "              Statements: NameStatement +74\n"
    "                Expression: NameExpression \"ack\" +76\n"
    "              Statements: AssignmentStatement +78\n"
    "                Value: BooleanConstantExpression [true] +77\n"
    "                Variable: VariableReference \"idle\" +80\n"
    "    Variables: VariableDeclaration \"idle\" +17\n"
    "      InitialValue: BooleanConstantExpression [true] +16\n"
    "      Type: TypeReference \"bool\" +19\n"
    "  Events: EventDeclaration \"req\" [in] +7\n"
    "    Parameters: ParameterDeclaration \"a\" +1\n"
    "      Type: TypeReference \"int\" +3\n"
    "    Parameters: ParameterDeclaration \"b\" +4\n"
    "      Type: TypeReference \"bool\" +6\n"
    "  Events: EventDeclaration \"ack\" [out] +14\n"
    "    Parameters: ParameterDeclaration \"a\" +8\n"
    "      Type: TypeReference \"int\" +10\n"
    "    Parameters: ParameterDeclaration \"b\" +11\n"
    "      Type: TypeReference \"bool\" +13\n"
    "  Events: EventDeclaration \"clr\" [in] +15\n";

TEST_F(AsyncInterfaceTest, BuildsTheProtocolInTheSpecifiedOrder) {
  const InterfaceDeclaration& intf = generate(makePort(true));
  const OID built = intf.getOid();
  EXPECT_EQ(tree(built), "InterfaceDeclaration \"" + intf.getName() + "\" +0\n" + GeneratedTree);
  EXPECT_THAT(strays(built), ::testing::IsEmpty());
}

TEST_F(AsyncInterfaceTest, IsFiledLastInTheBuiltinNamespaceWithALongerNameEachTime) {
  const InterfaceDeclaration& first = generate(makePort(false));
  const InterfaceDeclaration& second = generate(makePort(false));
  const std::string& name = first.getName();
  ASSERT_GT(name.size(), 7u);
  EXPECT_EQ(name.substr(0, 7), "async__");
  EXPECT_EQ(name.find_first_not_of('i', 7), std::string::npos) << name;
  EXPECT_EQ(second.getName(), first.getName() + "i");
  const Namespace* ozmNamespace = GetOzmNamespace(std::as_const(OM));
  ASSERT_NE(ozmNamespace, nullptr);
  EXPECT_THAT(ozmNamespace->getModels(), ::testing::ElementsAre(&first, &second));
  EXPECT_EQ(GetDefaultNamespace(std::as_const(OM))->getModels().size(), 0u);
}

TEST_F(AsyncInterfaceTest, ParameterCopiesAreSeparateForRequestAndAcknowledge) {
  const OID port = makePort(true);
  const ConstParameterDeclarationVec original = get<InternalDeclaration>(port).getParameters();
  const ConstEventDeclarationVec events = generate(port).getEvents();
  ASSERT_EQ(events.size(), 3u);
  OidSet seen{original[0]->getOid(), original[1]->getOid()};
  for (const EventDeclaration* event : {events[0], events[1]}) {
    const ConstParameterDeclarationVec params = event->getParameters();
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params[0]->getName(), "a");
    EXPECT_EQ(params[1]->getName(), "b");
    for (const ParameterDeclaration* param : params) {
      EXPECT_TRUE(seen.insert(param->getOid()).second) << "shared parameter " << param->getOid();
      EXPECT_FALSE(param->getType().hasDeclaration());
    }
  }
  EXPECT_TRUE(events[2]->getParameters().empty());
  for (const EventDeclaration* event : events) EXPECT_FALSE(event->hasReturnType());
}

TEST_F(AsyncInterfaceTest, PortWithoutParametersGivesEventsWithout) {
  const ConstEventDeclarationVec events = generate(makePort(false)).getEvents();
  ASSERT_EQ(events.size(), 3u);
  for (const EventDeclaration* event : events) EXPECT_TRUE(event->getParameters().empty());
  EXPECT_EQ(events[0]->getDirection(), edirIn);
  EXPECT_EQ(events[1]->getDirection(), edirOut);
  EXPECT_EQ(events[2]->getDirection(), edirIn);
}

TEST_F(AsyncInterfaceTest, EveryGeneratedNodeCarriesThePortsLocation) {
  const InterfaceDeclaration& intf = generate(makePort(true));
  const OID built = intf.getOid();
  // Parameter copies keep the parameters' own place; the instance inside an "illegal"
  // action keeps what its builder gave it (nothing).
  const OidSet ownPlace{built + 1, built + 3,  built + 4,  built + 6,
                        built + 8, built + 10, built + 11, built + 13};
  const OidSet unplaced{built + 39, built + 41, built + 60, built + 62};
  for (OID oid : OM.getTreeOids(built)) {
    SCOPED_TRACE("object +" + std::to_string(oid - built));
    const Location& node = get<Location>(oid);
    if (ownPlace.count(oid)) {
      ExpectPlace(node, OtherPlace, "m.ozm");
    } else if (unplaced.count(oid)) {
      EXPECT_FALSE(node.hasFile());
      EXPECT_EQ(node.getLine(), 0);
    } else {
      ExpectPlace(node, SomePlace, "m.ozm");
    }
  }
}

TEST_F(AsyncInterfaceTest, BehaviourHoldsTheIdleVariable) {
  const Behaviour& behaviour = generate(makePort(false)).getBehaviour();
  const ConstVariableDeclarationVec variables = behaviour.getVariables();
  ASSERT_EQ(variables.size(), 1u);
  EXPECT_EQ(variables[0]->getName(), "idle");
  EXPECT_EQ(variables[0]->getType().getName(), "bool");
  const BooleanConstantExpression* initial =
      variables[0]->getInitialValue().asBooleanConstantExpression();
  ASSERT_NE(initial, nullptr);
  EXPECT_EQ(initial->getValue(), boolTrue);
  EXPECT_EQ(behaviour.getStatement().getStatements().size(), 2u);
}

}  // namespace
}  // namespace ozm_test
