// The state texts a diagram keeps: a state that shows what an earlier one showed gets that one's
// text and number, whatever instance came between, and past the bound of kept texts every new
// text still gets a number of its own.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>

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
  /// The text as the diagram forms it, where it is not kept yet, and the state's number.
  std::size_t numberOf(const StateVector& state) {
    Shown& shown = shownStates.shownOf(state);
    if (!shown.piece) {
      std::string text;
      state.forEachShown([&text](const std::string& name, std::string_view value) {
        text.append(name).append("=").append(value).append(";");
      });
      shown.piece = text;
      shownStates.number(shown, text);
    }
    const auto [known, isNew] = numbers.try_emplace(*shown.piece, shown.number);
    if (!isNew) {
      EXPECT_EQ(shown.number, known->second) << *shown.piece;
    }
    return shown.number;
  }

  std::deque<StateVector> states;
  ShownStates<std::string> shownStates;
  /// The number each text got first.
  std::map<std::string, std::size_t> numbers;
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
