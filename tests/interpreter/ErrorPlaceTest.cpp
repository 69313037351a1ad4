// Program errors remember the statement that raised them, for the diagram to point at; errors
// that no statement raises have no place.
#include <gtest/gtest.h>

#include <sstream>

#include "StateFixture.h"
#include "interpreter/Search.h"

namespace statetest {
namespace {

// Runs small faulty models into a program error and checks the message together with the source
// text its place spans. The models below are loaded before each test, a trace is searched in the
// one a case names, and the first state found is examined. Its error step gives the location,
// which is cut out of the same string that was loaded, so a case can name the expected statement
// instead of line and column numbers. One table holds errors raised by a statement, the other
// errors that have none.
const char* const Faults = R"(
interface Counting {
  subint Two { 0 .. 1 };
  in void up();
  in void viaCall();
  in void viaArgument();
  in void quiet();
  in void fresh();
  in void plain();
  in bool ask();
  behaviour {
    Two n = 0;
    Two next(Two k) { return k + 1; }
    on up: n = n + 1;
    on viaCall: n = next(n);
    on viaArgument: n = next(n + 1);
    on quiet: illegal;
    on fresh: { bool t = !t; }
    on plain: reply(true);
    on ask: reply(true);
  }
}
interface Starting {
  subint None { 0 .. 0 };
  in void go();
  behaviour {
    None m = 1;
    on go: {}
  }
}
interface Lit {
  in void a();
  in void b();
  out void lit();
  behaviour { on a: {} on b: {} on optional: lit; }
}
interface Work {
  in void work();
  in void never();
  behaviour { on work: {} }
}
component Claims {
  provides Lit p;
  provides Lit q;
  behaviour {
    on p.a(): { p.lit(); q.lit(); }
    on p.b(): {}
    on q.a(): {}
    on q.b(): {}
  }
}
interface Source {
  subint Wide { 0 .. 3 };
  in Wide get();
  behaviour { on get: reply(3); }
}
component Receives {
  provides Lit c;
  requires Source src;
  behaviour {
    subint One { 0 .. 1 };
    One y = 0;
    on c.a(): y = src.get();
    on c.b(): {}
  }
}
component Deaf {
  provides Work d;
  behaviour { on d.work(): {} }
}
component Bare {
  requires Work b;
}
)";

class ErrorPlaceTest : public StateFixture {
 protected:
  void SetUp() override { loadResolved(Faults); }

  /// The place of the state's error step. A valued return goes on after its error and records
  /// the assignment, but the diagram ends at the error.
  static const ozm::Location* errorPlace(const ModelState& state) {
    // Null can mean that the error step has no location or that there is no error step. Only the
    // second also records a failure, so the table of errors without a place can expect null and
    // still notice a missing step.
    for (const auto& step : state.GetProgramTrace()) {
      if (step->getStepKind() == PSK_Error) return step->getLocation();
    }
    ADD_FAILURE() << "no error step";
    return nullptr;
  }
  /// The model text that a location spans; locations here lie on one line.
  static std::string spanned(const ozm::Location& place) {
    std::istringstream text(Faults);
    std::string line;
    for (long i = 0; i < place.getBeginLine(); ++i) std::getline(text, line);
    const auto begin = static_cast<std::size_t>(place.getBeginColumn() - 1);
    return line.substr(begin, static_cast<std::size_t>(place.getEndColumn() - 1) - begin);
  }
};

// Counting's n may be 0 or 1, and the first up brings it to 1. After that up assigns 2, viaCall
// gets 2 back from next(1), and viaArgument fails earlier, when 2 is passed as k. Receives is sent
// 3, which fits Wide but not One. In Claims the call came in on p, so p.lit passes and q.lit is
// refused.
TEST_F(ErrorPlaceTest, ErrorOfAStatementRecordsItsPlace) {
  struct Case {
    const char* model;
    Trace trace;
    std::string message;
    std::string place;
  } cases[] = {
      {"Counting",
       {"up", "return", "up"},
       "Illegal value in assignment: Range error for variable n",
       "n = n + 1;"},
      // The value is assigned in the caller, after the return left the function.
      {"Counting",
       {"up", "return", "viaCall"},
       "Illegal value in assignment: Range error for variable n",
       "n = next(n);"},
      {"Counting",
       {"up", "return", "viaArgument"},
       "Function actual parameter declaration failed. Range error for variable k",
       "n = next(n + 1);"},
      {"Receives",
       {"c.a", "src.get", "src.3"},
       "Illegal value in assignment: Range error for variable y",
       "y = src.get();"},
      {"Counting", {"quiet"}, "illegal", "illegal;"},
      {"Counting",
       {"fresh"},
       "expression could not be evaluated due to uninitialized variable",
       "bool t = !t;"},
      {"Counting", {"plain"}, "Reply statement does not match event return type.", "reply(true);"},
      {"Starting",
       {"go"},
       "Global variable declaration failed. Range error for variable m",
       "None m = 1;"},
      {"Claims",
       {"p.a", "p.lit", "q.lit"},
       "Out-events on provides port q not allowed. Only out-events on provides port p allowed "
       "in current call context.",
       "q.lit();"},
  };
  for (const Case& c : cases) {
    ModelStates states = MatchingStates(instanceOf(c.model), c.trace);
    const ModelState& state = *states.front();
    ASSERT_TRUE(state.IsProgramError()) << c.place;
    EXPECT_EQ(state.GetMessage(), c.message);
    const ozm::Location* place = errorPlace(state);
    // Must be a fatal check, because place is dereferenced next; a failure ends the whole table,
    // not just this case.
    ASSERT_NE(place, nullptr) << c.place;
    EXPECT_EQ(spanned(*place), c.place);
  }
}

// Bare has no behaviour to run, the second up comes where the first still awaits its return, and
// Deaf has no handler for never, though its provided interface declares that event.
TEST_F(ErrorPlaceTest, ErrorsOfNoStatementHaveNoPlace) {
  struct Case {
    const char* model;
    Trace trace;
    std::string message;
  } cases[] = {
      {"Bare", {}, "model has no behaviour: Bare"},
      {"Counting", {"up", "up"}, "Invalid event trace"},
      {"Deaf", {"d.never"}, "d.never (implicitly) illegal"},
  };
  for (const Case& c : cases) {
    ModelStates states = MatchingStates(instanceOf(c.model), c.trace);
    const ModelState& state = *states.front();
    ASSERT_TRUE(state.IsProgramError()) << c.message;
    EXPECT_EQ(state.GetMessage(), c.message);
    EXPECT_EQ(errorPlace(state), nullptr) << c.message;
  }
}

}  // namespace
}  // namespace statetest
