// The state texts a diagram keeps: a state that shows what an earlier one showed gets that one's
// text and number, whatever instance came between, and past the bound of kept texts every new
// text still gets a number of its own.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "interpreter/DiagramShownStates.h"
#include "interpreter/StateVector.h"
#include "tests/interpreter/InterpreterFixture.h"

namespace interptest {
namespace {

const char* const CounterModel = R"(
subint Wide { 0 .. 100000 };
interface Count {
  in void tick();
  behaviour {
    Wide n = 0;
    bool odd = false;
    on tick: {}
  }
}
interface Flag {
  in void flip();
  behaviour {
    bool up = false;
    on flip: {}
  }
}
enum Mode { Off, On };
component Box {
  provides Flag f;
  behaviour {
    Mode mode = Mode.Off;
    Wide count = 0;
    on f.flip(): {}
  }
}
)";

using Shown = ShownStates<std::string>::Shown;

class DiagramShownStatesTest : public InterpreterFixture {
 protected:
  void SetUp() override { load(CounterModel); }

  const ozm::VariableDeclaration& var(const std::string& name) {
    return named<ozm::VariableDeclaration>(name);
  }
  /// A counter state; the states must outlive the shown texts, as a diagram's steps do.
  const StateVector& counter(int n) {
    StateVector& state = states.emplace_back(instanceOf("Count"));
    state.AssignStateVariable(var("n"), IntStateVariableValue(n));
    state.AssignStateVariable(var("odd"), BoolStateVariableValue(n % 2 == 1));
    return state;
  }
  const StateVector& flag(bool up) {
    StateVector& state = states.emplace_back(instanceOf("Flag"));
    state.AssignStateVariable(var("up"), BoolStateVariableValue(up));
    return state;
  }
  /// A component's state, with its queue's entries: each call gives a queue of its own.
  const StateVector& box(const std::string& mode, int count,
                         const std::vector<std::string>& queue) {
    StateVector& state = states.emplace_back(instanceOf("Box"));
    state.AssignStateVariable(var("mode"),
                              EnumStateVariableValue(named<ozm::EnumValueDeclaration>(mode)));
    state.AssignStateVariable(var("count"), IntStateVariableValue(count));
    for (const std::string& entry : queue) state.enqueue(entry);
    return state;
  }
  /// The text as the diagram forms it, where it is not kept yet, and the state's number.
  std::size_t numberOf(const StateVector& state) {
    Shown& shown = shownStates.shownOf(state);
    if (!shown.piece) {
      shown.piece = textOf(state);
      shownStates.number(shown, *shown.piece);
    }
    const auto [known, isNew] = numbers.try_emplace(*shown.piece, shown.number);
    if (!isNew) {
      EXPECT_EQ(shown.number, known->second) << *shown.piece;
    }
    // The kept text is the one the state shows, and a number stands for one text.
    EXPECT_EQ(*shown.piece, textOf(state));
    const auto [text, isNewNumber] = texts.try_emplace(shown.number, *shown.piece);
    EXPECT_EQ(text->second, *shown.piece) << shown.number;
    return shown.number;
  }
  static std::string textOf(const StateVector& state) {
    std::string text;
    state.forEachShown([&text](const std::string& name, std::string_view value) {
      text.append(name).append("=").append(value).append(";");
    });
    return text;
  }

  std::deque<StateVector> states;
  ShownStates<std::string> shownStates;
  /// The number each text got first, and the text of each number.
  std::map<std::string, std::size_t> numbers;
  std::map<std::size_t, std::string> texts;
};

TEST_F(DiagramShownStatesTest, AStateShowingAnEarlierOnesEntriesGetsItsNumber) {
  const std::size_t zero = numberOf(counter(0));
  const std::size_t down = numberOf(flag(false));
  const std::size_t one = numberOf(counter(1));
  EXPECT_NE(zero, one);
  EXPECT_EQ(numberOf(flag(false)), down);
  EXPECT_EQ(numberOf(counter(0)), zero);
  EXPECT_NE(numberOf(flag(true)), down);
  EXPECT_EQ(numberOf(counter(1)), one);
  // A copy that changed nothing shows the same, by what it shares.
  const StateVector& again = states.emplace_back(states.front());
  EXPECT_EQ(numberOf(again), zero);
}

// Values of every kind and queues with their entries: states that differ in any entry show
// other texts, and equal entries reached apart show the same one.
TEST_F(DiagramShownStatesTest, StatesAreToldApartByEveryEntryTheyShow) {
  const std::size_t first = numberOf(box("Off", 0, {}));
  EXPECT_NE(numberOf(box("On", 0, {})), first);
  EXPECT_NE(numberOf(box("Off", 1, {})), first);
  const std::size_t queued = numberOf(box("Off", 0, {"f.flip"}));
  EXPECT_NE(queued, first);
  EXPECT_NE(numberOf(box("Off", 0, {"f.flip", "f.flip"})), queued);
  EXPECT_EQ(numberOf(box("Off", 0, {"f.flip"})), queued);
  EXPECT_EQ(numberOf(box("Off", 0, {})), first);
}

TEST_F(DiagramShownStatesTest, PastTheBoundEveryNewTextGetsANumberOfItsOwn) {
  std::map<std::size_t, int> owner;
  for (int n = 0; n < 5000; ++n) {
    const std::size_t number = numberOf(counter(n));
    const auto [known, isNew] = owner.try_emplace(number, n);
    EXPECT_TRUE(isNew) << n << " has the number of " << known->second;
    // The texts kept before the bound are found again after it: the first ones were numbered
    // in turn.
    if (n % 1000 == 999) {
      EXPECT_EQ(numberOf(counter(n % 7)), static_cast<std::size_t>(n % 7));
    }
  }
}

}  // namespace
}  // namespace interptest
