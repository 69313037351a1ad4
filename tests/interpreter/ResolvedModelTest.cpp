// The interpreter's foundation on models resolved by the front end itself.
#include <gtest/gtest.h>

#include "interpreter/OzmSemantics.h"
#include "interpreter/Program.h"
#include "interpreter/StateVector.h"
#include "objectmodel/AsIs.h"
#include "tests/interpreter/InterpreterFixture.h"

namespace {

// Checks initial values, guard evaluation and the classification of actions on one small interface
// inside a namespace. SetUp resolves the text and keeps the ILamp instance, from which each test
// takes the behaviour's statement to reach the guards and handlers below it. The tests address
// guarded statements and handler statements by position, so their order in the text matters.
const char* const Lamp = R"(
namespace lib {
  enum Colour { Red, Green };
  subint Small { 0 .. 3 };
  interface ILamp {
    in void start();
    out void done();
    behaviour {
      bool lit = false;
      Small level = 1 + 1;
      Colour colour = Colour.Green;
      [!lit && level < 3 && colour == Colour.Green] on start: { lit = true; done; }
      [lit || level > 2] on start: illegal;
    }
  }
}
)";

class ResolvedModelTest : public interptest::InterpreterFixture {
 protected:
  void SetUp() override {
    loadResolved(Lamp);
    lamp = instanceOf("ILamp");
    // A fatal failure in SetUp makes GoogleTest skip the test body, so top() is not reached with a
    // null lamp.
    ASSERT_NE(lamp, nullptr);
  }
  const ozm::CompoundStatement& top() const {
    return lamp->getModel().getBehaviour().getStatement();
  }

  std::shared_ptr<const ModelInstance> lamp;
};

TEST_F(ResolvedModelTest, InitialValuesAndGuards) {
  StateVector v(lamp);
  EXPECT_EQ(v.ToVarValPairVec(),
            (VarValPairVec{{"lit", "false"}, {"level", "2"}, {"colour", "Colour.Green"}}));
  // With level 2, the first guard holds: lit is false, 2 < 3 and the colour is Green. The second
  // fails, since lit is false and 2 > 2 does not hold.
  const ozm::ConstGuardedStatementVec passable = v.passableGuardedStatements(top().getStatements());
  ASSERT_EQ(passable.size(), 1u);
  EXPECT_EQ(passable[0], top().getStatements().asGuardedStatement()[0]);
  EXPECT_EQ(v.ArmedGuards().size(), 1u);
}

TEST_F(ResolvedModelTest, ResolvedActionsAreClassified) {
  const auto& first = *top().getStatements().asGuardedStatement()[0];
  const auto& handler = om::AsType<ozm::OnEventStatement>(first.getStatement());
  const auto body = om::AsType<ozm::CompoundStatement>(handler.getStatement()).getStatements();
  ASSERT_EQ(body.size(), 2u);
  // The body is the assignment lit = true, which is no action, followed by done, which sends the
  // out-event.
  EXPECT_FALSE(OzmSemantics::IsAction(*body[0]));
  EXPECT_TRUE(OzmSemantics::IsEventSendAction(*body[1]));
  const auto& second = *top().getStatements().asGuardedStatement()[1];
  const auto& illegal = om::AsType<ozm::OnEventStatement>(second.getStatement()).getStatement();
  EXPECT_TRUE(OzmSemantics::IsEventCallAction(illegal));
  Program program(lamp->getModel());
  EXPECT_EQ(program.TopStatement(), &top());
}

}  // namespace
