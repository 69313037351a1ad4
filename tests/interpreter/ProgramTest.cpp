// The program counter: scopes, statement stacks and the kinds of scope.
#include <gtest/gtest.h>

#include <stdexcept>

#include "interpreter/Program.h"
#include "tests/interpreter/InterpreterFixture.h"

namespace interptest {
namespace {

const char* const ProgramModel = R"(
interface Bare { in void z(); }
interface I {
  in void a();
  behaviour {
    subint R { 0 .. 3 };
    R n = 0;
    R g() { return 1; }
    void h() { }
    on a: { n = g(); R m = g(); R k; n = 1; h(); }
  }
}
)";

class ProgramTest : public InterpreterFixture {
 protected:
  void SetUp() override { load(ProgramModel); }
  const ozm::CompoundStatement& top() {
    return named<ozm::ModelDeclaration>("I").getBehaviour().getStatement();
  }
  /// The statements of the handler's body, in written order.
  ozm::ConstBehaviourStatementVec handlerBody() {
    return om::AsType<ozm::CompoundStatement>(nth<ozm::OnEventStatement>().getStatement())
        .getStatements();
  }
};

// Passes only if the call throws a std::runtime_error whose whole text equals the message. An
// exception of another type is not caught here and leaves the helper.
void expectRuntimeError(const std::function<void()>& call, const char* message) {
  try {
    call();
    ADD_FAILURE() << "no exception, expected " << message;
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), message);
  }
}

TEST_F(ProgramTest, MainProgramHoldsTheTopStatement) {
  Program program(named<ozm::ModelDeclaration>("I"));
  ASSERT_EQ(program.scopes.size(), 1u);
  EXPECT_EQ(program.GetScopeOwner(), &top());
  EXPECT_EQ(program.TopStatement(), &top());
  EXPECT_FALSE(program.IsCurrentScopeDepleted());
  EXPECT_TRUE(program.CurrentScope()->IsMainProgram());
  EXPECT_TRUE(program.IsMainProgramScope());
  EXPECT_TRUE(program.IsCompoundScope()) << "the top statement is a compound";
  // The refused close must leave the main scope in place, which the size check after it confirms.
  expectRuntimeError([&] { program.CloseScope(); }, "Main program scope should not be closed.");
  EXPECT_EQ(program.scopes.size(), 1u);
  EXPECT_EQ(program.PopNextStatement(), &top());
  EXPECT_TRUE(program.IsCurrentScopeDepleted());
  // The pop above emptied the main scope; this call puts the top statement back, so the program
  // can start again.
  program.MainProgramReturn();
  EXPECT_EQ(program.TopStatement(), &top());
}

TEST_F(ProgramTest, ModelWithoutBehaviourHasNoScope) {
  Program program(named<ozm::ModelDeclaration>("Bare"));
  EXPECT_TRUE(program.scopes.empty());
  EXPECT_TRUE(program.IsCurrentScopeDepleted());
  EXPECT_EQ(program.TopStatement(), nullptr);
  EXPECT_EQ(program.PopNextStatement(), nullptr);
  EXPECT_EQ(program.GetScopeOwner(), nullptr);
  EXPECT_EQ(program.CurrentScope(), nullptr);
  expectRuntimeError([&] { program.PushStatement(top()); }, "Cannot push statement when no program.");
  expectRuntimeError([&] { program.CloseScope(); }, "Fout!");
}

TEST_F(ProgramTest, ScopesAreStacksOfStatements) {
  Program program(named<ozm::ModelDeclaration>("I"));
  ozm::ConstBehaviourStatementVec body = handlerBody();
  const auto& compound = om::AsType<ozm::CompoundStatement>(nth<ozm::OnEventStatement>().getStatement());
  program.OpenScope(compound);
  EXPECT_TRUE(program.IsCurrentScopeDepleted());
  // Pushing in written order leaves the last statement on top, hence the reverse iteration over
  // the pops below.
  for (const ozm::BehaviourStatement* st : body) program.PushStatement(*st);
  EXPECT_EQ(program.TopStatement(), body.back());
  for (auto it = body.rbegin(); it != body.rend(); ++it) EXPECT_EQ(program.PopNextStatement(), *it);
  EXPECT_EQ(program.PopNextStatement(), nullptr);
  EXPECT_TRUE(program.IsCurrentScopeDepleted());
  EXPECT_TRUE(program.CurrentScope()->IsCompound());
  EXPECT_FALSE(program.CurrentScope()->IsMainProgram());
  program.CloseScope();
  EXPECT_EQ(program.GetScopeOwner(), &top());
  EXPECT_EQ(program.TopStatement(), &top()) << "the main scope kept its statement";
}

TEST_F(ProgramTest, FunctionScopesAreOwnedByCallingStatements) {
  ozm::ConstBehaviourStatementVec body = handlerBody();
  ASSERT_EQ(body.size(), 5u);
  // One entry per statement of the handler, in written order: n = g() and R m = g() call a
  // function, R k and n = 1 do not, h() does. A change to the handler in the model text needs the
  // same change here.
  const bool function[] = {true, true, false, false, true};
  for (std::size_t i = 0; i < body.size(); ++i) {
    ProgramScope scope(*body[i]);
    EXPECT_EQ(scope.IsFunction(), function[i]) << i;
    EXPECT_FALSE(scope.IsCompound()) << i;
    EXPECT_FALSE(scope.IsMainProgram()) << i;
  }
  Program program(named<ozm::ModelDeclaration>("I"));
  // Statement 0 is n = g(), so the scope on top is a function scope although the main scope under
  // it is a compound one.
  program.OpenScope(*body[0]);
  EXPECT_TRUE(program.IsFunctionScope());
  EXPECT_FALSE(program.IsCompoundScope());
}

}  // namespace
}  // namespace interptest
