// Refusals of the builders: bad child identities, wrong classes, bad identity lists, and
// what a refused builder leaves in the model.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "ozm/Builders.h"
#include "ozm/EventInstanceBuilders.h"
#include "ozm/ExpressionBuilders.h"
#include "ozm/StatementBuilders.h"
#include "tests/ozm/BuildersTestModel.h"

namespace ozm_test {
namespace {

using namespace ozm;

struct FailureCase {
  const char* label;
  std::function<void(ModelTest&)> build;
  const char* message;
};

class BuilderFailureTest : public ModelTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(BuilderFailureTest, ThrowsTheModelsMessage) {
  EXPECT_EQ(ThrownMessage([this] { GetParam().build(*this); }), GetParam().message);
}

const char* const NotFound0 = "find: Object with id 0 not found";
const char* const WrongClass = "AsType(): Object is not of the requested type.";

OID guardOid(ModelTest& t) {
  return constructOtherwiseGuard(t.OM);
}
OID expressionOid(ModelTest& t) {
  return constructIntConstantExpression(t.OM, 1);
}

const FailureCase FailureCases[] = {
    {"MandatoryStatementZero", [](ModelTest& t) { constructGuardedStatement(t.OM, 0, 0); },
     NotFound0},
    {"MandatoryExpressionZero", [](ModelTest& t) { constructExpressionGuard(t.OM, 0); }, NotFound0},
    {"MandatoryOperandZero",
     [](ModelTest& t) { constructPlusExpression(t.OM, expressionOid(t), 0); }, NotFound0},
    {"MandatoryDeclarationZero",
     [](ModelTest& t) { constructVariableDeclarationStatement(t.OM, 0); }, NotFound0},
    {"UnknownOptionalChild", [](ModelTest& t) { constructReturnStatement(t.OM, 987654321); },
     "find: Object with id 987654321 not found"},
    {"UnknownSystemEntry", [](ModelTest& t) { constructSystem(t.OM, {0}); }, NotFound0},
    {"UnknownCompoundEntry", [](ModelTest& t) { constructCompoundBehaviourStatement(t.OM, {-3}); },
     "find: Object with id -3 not found"},
    {"GuardGivenAsStatement", [](ModelTest& t) { constructBlockingStatement(t.OM, guardOid(t)); },
     WrongClass},
    {"StatementGivenAsGuard",
     [](ModelTest& t) { constructGuardedStatement(t.OM, constructReturnStatement(t.OM, 0), 0); },
     WrongClass},
    {"ExpressionGivenAsBehaviour",
     [](ModelTest& t) { constructInterfaceDeclaration(t.OM, "I", expressionOid(t)); }, WrongClass},
    {"NullInAppendedList", [](ModelTest& t) { constructEnumTypeDeclaration(t.OM, "E", {0}); },
     "id may not be NULL_OID"},
    {"NullInSetList", [](ModelTest& t) { constructNamedExpression(t.OM, "f", true, {0}); },
     "id may not be NULL_OID"},
    {"RepeatInSetList",
     [](ModelTest& t) {
       const OID p = constructFormalParameter(t.OM, pdirIn, "int", "a");
       constructFunctionDeclaration(t.OM, "void", "f", {p, p});
     },
     "id not unique"},
};

INSTANTIATE_TEST_SUITE_P(Builders, BuilderFailureTest, ::testing::ValuesIn(FailureCases),
                         [](const auto& info) { return std::string(info.param.label); });

using BuilderLeftoverTest = ModelTest;

// The builder stores its object only once every member is set: a refused one leaves nothing.
TEST_F(BuilderLeftoverTest, RefusedGuardedStatementLeavesNoObject) {
  const OidSet before = OM.getRootOids();
  EXPECT_EQ(ThrownMessage([this] { constructGuardedStatement(OM, 0, 0); }), NotFound0);
  EXPECT_EQ(OM.getRootOids(), before);
}

TEST_F(BuilderLeftoverTest, InstanceInAMandatorySlotCannotBeDestructed) {
  const ActionStatement& action = get<ActionStatement>(constructIllegalStatement(OM));
  const EventInstance& instance = action.getExpression().getEvent();
  const OID oid = instance.getOid();
  EXPECT_EQ(ThrownMessage([&] { DestructEventInstance(OM, instance); }),
            "Cannot remove object " + std::to_string(oid) +
                " because its parent cannot lose another child without becoming invalid");
  EXPECT_NE(OM.tryFind(oid), nullptr);
}

}  // namespace
}  // namespace ozm_test
