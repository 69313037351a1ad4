// Classification of statements as sends, calls and internal actions.
#include <gtest/gtest.h>

#include "interpreter/OzmSemantics.h"
#include "tests/interpreter/InterpreterFixture.h"

namespace interptest {
namespace {

// Checks how OzmSemantics sorts statements into four classes: action, send, call and internal
// action. The model text gives an interface handler and a component handler whose bodies line up
// one statement per case; the tests fetch a body through bodyOf and compare each entry with a row
// of expected flags. The order of statements in the text therefore matters, since the tests
// address them by index.
const char* const ActionsModel = R"(
interface IA {
  in void a();
  in bool q();
  out void o();
  behaviour {
    bool s = false;
    [s] on a: { o; a; illegal; }
    [!s] on q: { if (s) reply(true); else reply(false); }
  }
}
component C {
  provides IA p;
  requires IA r;
  behaviour {
    requires ozm.async t;
    void h() { return; }
    on p.a: { r.a; p.o; t.req; bool v = r.q; v = p.o; h(); blocking r.a; }
  }
}
)";

class OzmSemanticsTest : public InterpreterFixture {
 protected:
  void SetUp() override { load(ActionsModel); }
  // Expects the handler's statement to be a compound one, written in braces.
  ozm::ConstBehaviourStatementVec bodyOf(const ozm::OnEventStatement& handler) {
    return om::AsType<ozm::CompoundStatement>(handler.getStatement()).getStatements();
  }
};

// Filled by position, in the order action, send, call, internal. In every expected row an action
// is either a send or a call, never both.
struct Classes {
  bool action, send, call, internal;
};

void expectClasses(const ozm::BehaviourStatement& st, Classes expected, const std::string& what) {
  EXPECT_EQ(OzmSemantics::IsAction(st), expected.action) << what;
  EXPECT_EQ(OzmSemantics::IsEventSendAction(st), expected.send) << what;
  EXPECT_EQ(OzmSemantics::IsEventCallAction(st), expected.call) << what;
  EXPECT_EQ(OzmSemantics::IsInternalAction(st), expected.internal) << what;
}

TEST_F(OzmSemanticsTest, InterfaceActions) {
  const auto& handler = om::AsType<ozm::OnEventStatement>(
      nth<ozm::GuardedStatement>(0).getStatement());
  ozm::ConstBehaviourStatementVec body = bodyOf(handler);
  ASSERT_EQ(body.size(), 3u);
  expectClasses(*body[0], {true, true, false, false}, "out-event");
  expectClasses(*body[1], {true, false, true, false}, "in-event");
  expectClasses(*body[2], {true, false, true, false}, "illegal");
}

TEST_F(OzmSemanticsTest, ComponentActions) {
  const ozm::OnEventStatement* handler = nullptr;
  for (const auto* h : all<ozm::OnEventStatement>()) {
    // The interface's handlers are in the list as well; only the one inside the component passes.
    if (h->tryGetParentOfType(ozm::ComponentDeclaration::ClassName) != nullptr) handler = h;
  }
  ASSERT_NE(handler, nullptr);
  ozm::ConstBehaviourStatementVec body = bodyOf(*handler);
  ASSERT_EQ(body.size(), 7u);
  expectClasses(*body[0], {true, false, true, false}, "call on a required port");
  expectClasses(*body[1], {true, true, false, false}, "send on a provided port");
  expectClasses(*body[2], {true, false, true, true}, "call on an internal port");
  expectClasses(*body[3], {true, false, true, false}, "action as initial value");
  expectClasses(*body[4], {true, false, true, false}, "action as assigned value, even a send");
  expectClasses(*body[5], {false, false, false, false}, "function call");
  expectClasses(*body[6], {false, false, false, false}, "blocking");
}

TEST_F(OzmSemanticsTest, OtherStatementsAreNoActions) {
  std::size_t checked = 0;
  for (const ozm::BehaviourStatement* st : all<ozm::BehaviourStatement>()) {
    // These three kinds can hold an action and are covered by the tests above.
    if (st->asActionStatement() || st->asAssignmentStatement() ||
        st->asVariableDeclarationStatement()) {
      continue;
    }
    expectClasses(*st, {false, false, false, false}, st->getClassName());
    ++checked;
  }
  // Guards against a loop that checked next to nothing and so passed.
  EXPECT_GT(checked, 8u);
}

TEST_F(OzmSemanticsTest, EventOfUnknownDirectionIsCalled) {
  const auto& out = named<ozm::EventDeclaration>("o");
  ozm::EventDeclaration copy(out);
  copy.setDirection(ozm::edirUnknown);
  // The changed copy goes into the model before the handler is looked up. The statement o, a send
  // in the first test, now counts as a call: only its event's direction has changed.
  model.update(copy);
  const auto& handler = om::AsType<ozm::OnEventStatement>(
      nth<ozm::GuardedStatement>(0).getStatement());
  expectClasses(*bodyOf(handler)[0], {true, false, true, false}, "unknown direction");
}

}  // namespace
}  // namespace interptest
