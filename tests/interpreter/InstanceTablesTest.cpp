// The per-object tables an instance fills as its states ask: facts handed out stay where they
// are, in whatever order of identity the objects are asked about, and a choice's handlers are
// found from its alternatives.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "interpreter/ModelInstance.h"
#include "ozm/EventSets.h"
#include "tests/interpreter/InterpreterFixture.h"

namespace interptest {
namespace {

const char* const TablesModel = R"(
interface ITab {
  in void a();
  in void b();
  out void o();
  behaviour {
    bool x = false;
    [!x] on a: { x = true; o; }
    [x] on b: x = false;
    on a: illegal;
    { [x] x = false; }
  }
}
)";

class InstanceTablesTest : public InterpreterFixture {
 protected:
  void SetUp() override { load(TablesModel); }
};

// Asked from the highest identity down, every question meets an identity below all the ones
// asked before, which moves the table; the facts handed out first must not move with it.
TEST_F(InstanceTablesTest, FactsStayPutWhateverOrderTheirObjectsAreAskedIn) {
  const auto instance = instanceOf("ITab");
  std::vector<const ozm::BehaviourStatement*> statements = all<ozm::BehaviourStatement>();
  ASSERT_GT(statements.size(), 8u);
  std::sort(statements.begin(), statements.end(),
            [](const auto* a, const auto* b) { return a->getOid() > b->getOid(); });
  std::vector<const StatementFacts*> facts;
  std::vector<const ActionFacts*> actions;
  for (const ozm::BehaviourStatement* st : statements) {
    facts.push_back(&instance->factsOf(*st));
    actions.push_back(&instance->actionOf(*st));
  }
  for (std::size_t i = statements.size(); i-- > 0;) {
    EXPECT_EQ(&instance->factsOf(*statements[i]), facts[i]);
    EXPECT_EQ(&instance->actionOf(*statements[i]), actions[i]);
    const ozm::BehaviourStatement* body = nullptr;
    if (const auto* guarded = statements[i]->asGuardedStatement()) body = &guarded->getStatement();
    if (const auto* handler = statements[i]->asOnEventStatement()) body = &handler->getStatement();
    EXPECT_EQ(facts[i]->body, body);
  }
}

// Guarded handlers and a bare handler have the on-event statement they step to first; the
// compound alternative has none.
TEST_F(InstanceTablesTest, AChoiceFindsTheHandlerOfEachAlternative) {
  const auto instance = instanceOf("ITab");
  const ozm::CompoundStatement& top = nth<ozm::CompoundStatement>(0);
  ASSERT_TRUE(instance->isDeclarative(top));
  const DeclarativeChoice& choice = instance->choiceOf(top);
  EXPECT_EQ(&instance->choiceOf(top), &choice);
  std::size_t withHandler = 0;
  for (const ozm::BehaviourStatement* alternative : top.getStatements()) {
    const ozm::BehaviourStatement* first = alternative;
    if (const auto* guarded = alternative->asGuardedStatement()) first = &guarded->getStatement();
    const DeclarativeChoice::Handler* handler = instance->handlerOf(*alternative);
    if (first->asOnEventStatement() == nullptr) {
      EXPECT_EQ(handler, nullptr);
      continue;
    }
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->statement, first->asOnEventStatement());
    EXPECT_EQ(handler->triggers, &instance->triggersOf(*handler->statement));
    ++withHandler;
  }
  EXPECT_EQ(withHandler, 3u);
}

TEST_F(InstanceTablesTest, PortEventNamesAreThoseOfTheirText) {
  const auto instance = instanceOf("ITab");
  std::vector<ozm::PortEvent> events = ozm::ObservableEvents(instance->getModel());
  events.emplace_back();
  ASSERT_EQ(events.size(), 4u);
  for (const ozm::PortEvent& pe : events) {
    EXPECT_EQ(instance->nameOf(pe), internText(pe.str()));
    EXPECT_EQ(instance->getPortEvent(instance->nameOf(pe)), instance->getPortEvent(pe.str()));
  }
}

// Values of two kinds can share a word (the integer 1 and true); a reply is told by both, and
// every value past those remembered is still found, made each time.
TEST_F(InstanceTablesTest, ReplyTextsAreFoundByKindAndValue) {
  const auto instance = instanceOf("ITab");
  const ozm::PortEvent a = ozm::ObservableEvents(instance->getModel()).front();
  int made = 0;
  const auto textOfValue = [&](const StateVariableValue& value) {
    return instance->replyTextOf(a, value, [&] {
      ++made;
      return std::string(typeid(value) == typeid(IntStateVariableValue) ? "int " : "bool ") +
             value.netName();
    });
  };
  EXPECT_EQ(textOf(textOfValue(IntStateVariableValue(1))), "int 1");
  EXPECT_EQ(textOf(textOfValue(BoolStateVariableValue(true))), "bool true");
  for (int value = 0; value < 200; ++value)
    ASSERT_EQ(textOf(textOfValue(IntStateVariableValue(value))), "int " + std::to_string(value));
  const int madeBefore = made;
  EXPECT_EQ(textOf(textOfValue(IntStateVariableValue(1))), "int 1");
  EXPECT_EQ(textOf(textOfValue(BoolStateVariableValue(true))), "bool true");
  EXPECT_EQ(made, madeBefore) << "remembered";
  EXPECT_EQ(textOf(textOfValue(IntStateVariableValue(199))), "int 199");
}

// Each call hands out a value of its own, also where the text was asked about before; a text
// that names no reply gives none.
TEST_F(InstanceTablesTest, ReplyValuesAreFreshCopies) {
  const auto instance = instanceOf("ITab");
  const ozm::PortEvent a = ozm::ObservableEvents(instance->getModel()).front();
  const auto valueOf = [&](const std::string& text) {
    return instance->replyValueOf(
        a, internText(text), [&]() -> std::unique_ptr<StateVariableValue> {
          if (text == "none") return nullptr;
          return std::make_unique<IntStateVariableValue>(static_cast<int>(text.size()));
        });
  };
  for (int round = 0; round < 2; ++round) {
    const std::unique_ptr<StateVariableValue> first = valueOf("abc");
    const std::unique_ptr<StateVariableValue> second = valueOf("abc");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->netName(), "3");
    EXPECT_EQ(*first, *second);
    EXPECT_EQ(valueOf("none"), nullptr);
    EXPECT_EQ(valueOf("ab")->netName(), "2");
  }
}

}  // namespace
}  // namespace interptest
