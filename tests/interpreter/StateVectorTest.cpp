// Frames, declarations with range checks, expression evaluation, guards, the livelock order
// and the rendering of a state vector.
#include <gtest/gtest.h>

#include <stdexcept>
#include <typeinfo>

#include "interpreter/ExpressionEvaluator.h"
#include "interpreter/StateKey.h"
#include "interpreter/StateVector.h"
#include "tests/interpreter/InterpreterFixture.h"

namespace interptest {
namespace {

// The interface declares the state variables the vectors hold: x is 2, flag is true, c is
// Color.Red, and later has no initial value. The locals of f are never run. Their initial values
// serve as a stock of expressions that the tests look up by name, some of them ill-typed on
// purpose, such as flag || x with x a number.
const char* const VectorModel = R"(
namespace lib {
  enum Color { Red, Green };
  subint Small { 0 .. 5 };
  extern Data $int$;
  interface I {
    in void a();
    out void b();
    behaviour {
      Small x = 2;
      bool flag = true;
      Color c = Color.Red;
      Data d = $7$;
      Small later;
      [x < 3] { [flag] on a: {} [!flag] on a: {} }
      [x > 3] on a: {}
      [otherwise] on a: {}
      void f() {
        bool lt = x < 3; bool le = x <= 2; bool gt = x > 2; bool ge = x >= 3;
        Small sum = x + 4; Small diff = x - 5; bool eq = x == 2; bool ne = x != 2;
        bool ceq = c == Color.Red; bool cne = c != Color.Green; bool cis = c.Green;
        bool not = !flag; bool and = flag && x < 3; bool or = !flag || x > 1;
        bool shortOr = flag || x; bool shortAnd = !flag && x; bool longOr = !flag || x;
        bool unset = later; bool unsetCompare = later < 3; bool unsetTest = later.Red;
        bool unsetSum = later + 1 == 2; bool unsetNot = !(later == 1);
        bool unsetLeft = later == 1 && x; bool unsetRight = flag && later == 1;
        bool call = f(); bool act = b; bool data = $x$;
        bool same = flag; bool twice = !!flag;
      }
    }
  }
}
component Comp {
  provides lib.I p;
  requires external lib.I ext;
  behaviour { on p.a: {} }
}
)";

// Declarations are looked up by name in the loaded model, which gives a test both the OID and the
// initial value expression of a variable. A test can therefore open a scope and declare a local in
// it without stepping through the function.
class StateVectorTest : public InterpreterFixture {
 protected:
  void SetUp() override { load(VectorModel); }
  const ozm::VariableDeclaration& var(const std::string& name) {
    return named<ozm::VariableDeclaration>(name);
  }
  // This evaluates the expression in the declaration against v, not the value v holds for the
  // variable, so a local need not be declared in any frame first. A result without value comes
  // back as a null pointer and is shown as "null", whereas the rendering of a vector shows
  // "undefined".
  std::string eval(const StateVector& v, const std::string& name) {
    UniqueValue value = v.EvaluateExpression(var(name).getInitialValue());
    return value != nullptr ? value->str() : "null";
  }
  /// The compound body of the function, a scope that tests open and close.
  const ozm::CompoundStatement& body() {
    return named<ozm::FunctionDeclaration>("f").getStatement();
  }
  StateVector vector() { return StateVector(instanceOf("I")); }
};

TEST_F(StateVectorTest, ConstructionHoldsTheStateVariablesWithTheirInitialValues) {
  StateVector v = vector();
  ASSERT_EQ(v.frameCount(), 1u);
  // The variable later is listed although it has no value, while d is left out because its type is
  // a data type.
  EXPECT_EQ(
      v.ToVarValPairVec(),
      (VarValPairVec{{"x", "2"}, {"flag", "true"}, {"c", "Color.Red"}, {"later", "undefined"}}));
  // Data variables carry no value yet count as valid, so validity must not be read as having a
  // value.
  EXPECT_FALSE(v.hasValue(var("d").getOid()));
  EXPECT_TRUE(v.IsValid(var("d")));
}

TEST_F(StateVectorTest, ComponentAndExternalPortsRenderTheirQueueFirst) {
  StateVector c(instanceOf("Comp"));
  // Comp's behaviour declares no variables, so the queue is the only pair, and it is listed even
  // while it is empty.
  EXPECT_EQ(c.ToVarValPairVec(), (VarValPairVec{{"receive.queue", ""}}));
  c.enqueue("a.e1");
  c.enqueue("b.e2");
  EXPECT_EQ(c.ToVarValPairVec(), (VarValPairVec{{"receive.queue", "a.e1, b.e2"}}));
  EXPECT_EQ(c.getQueueFront(), "a.e1");
  c.dequeue();
  EXPECT_EQ(c.getQueueFront(), "b.e2");
  StateVector ext(portInstance("ext"));
  EXPECT_TRUE(ext.hasQueue());
  EXPECT_EQ(ext.getQueueName(), "external.delay");
  StateVector provided(portInstance("p"));
  EXPECT_FALSE(provided.hasQueue());
  EXPECT_EQ(provided.getQueueName(), "no.queue");
  // Enqueuing on a vector without a queue is accepted but has no effect: the front stays empty and
  // the rendering starts with x instead of a queue entry.
  provided.enqueue("a");
  EXPECT_EQ(provided.getQueueFront(), "");
  EXPECT_EQ(provided.ToVarValPairVec().front().first, "x");
}

TEST_F(StateVectorTest, InnerScopesHideAndDisappear) {
  StateVector v = vector();
  v.OpenContext(body());
  // The same declaration is entered again in the inner frame, so one OID now has two entries, and
  // lookup takes the innermost.
  v.DeclareStateVariable(var("x"), IntStateVariableValue(4));
  v.DeclareStateVariable(var("sum"));
  EXPECT_EQ(v.getValue(var("x").getOid())->str(), "4");
  VarValPairVec pairs = v.ToVarValPairVec();
  // Two inner entries come before the behaviour's four. The hidden outer x is still rendered, as
  // pairs[2].
  ASSERT_EQ(pairs.size(), 6u);
  EXPECT_EQ(pairs[0], (VarValPair{"x", "4"}));
  EXPECT_EQ(pairs[1], (VarValPair{"sum", "undefined"}));
  EXPECT_EQ(pairs[2], (VarValPair{"x", "2"}));
  // The assignment reaches the innermost frame that holds x. That is why x reads 2 again after the
  // scope closes, and the 5 is gone with the inner frame.
  v.AssignStateVariable(var("x"), IntStateVariableValue(5));
  v.DeclareStateVariable(var("flag"));
  EXPECT_EQ(v.getValue(var("flag").getOid()), nullptr) << "a valueless inner entry hides the outer";
  v.CloseContext();
  EXPECT_EQ(v.getValue(var("x").getOid())->str(), "2");
  EXPECT_EQ(v.getValue(var("flag").getOid())->str(), "true");
  EXPECT_EQ(v.ToVarValPairVec().size(), 4u);
}

TEST_F(StateVectorTest, RangeErrorsKeepTheNewValue) {
  StateVector v = vector();
  try {
    // Small ends at 5, so 6 is out of range. The value is stored before the check throws, which
    // the read after the catch confirms.
    v.AssignStateVariable(var("x"), IntStateVariableValue(6));
    ADD_FAILURE() << "no range error";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Range error for variable x");
  }
  EXPECT_EQ(v.getValue(var("x").getOid())->str(), "6");
  // The expression is x + 4 and is evaluated over the 6 left by the failed assignment, so 10 is
  // stored and again fails the check.
  EXPECT_THROW(v.AssignStateVariable(var("x"), var("sum").getInitialValue()), std::out_of_range);
  EXPECT_EQ(v.getValue(var("x").getOid())->str(), "10");
  // No frame holds a local of the function: nothing is stored, and the check fails.
  EXPECT_THROW(v.AssignStateVariable(var("sum"), IntStateVariableValue(1)), std::out_of_range);
  EXPECT_FALSE(v.hasValue(var("sum").getOid()));
  // An integer is no value of the enum Color, so the check that guards subint ranges also rejects
  // it here.
  EXPECT_THROW(v.DeclareStateVariable(var("c"), IntStateVariableValue(0)), std::out_of_range);
  // For a data variable the given value is dropped without an error, in contrast to the enum
  // above.
  v.DeclareStateVariable(var("d"), IntStateVariableValue(0));
  EXPECT_FALSE(v.hasValue(var("d").getOid()));
}

TEST_F(StateVectorTest, Expressions) {
  StateVector v = vector();
  // The values follow from x = 2, flag = true and c = Red. For instance diff is 2 - 5 = -3 and sum
  // is 6, both outside Small, because evaluation alone checks no range. In shortOr and shortAnd
  // the left side decides, so the number x on the right is never read as a boolean. Testing
  // later.Red on a variable without value gives false, while reading later itself gives no value.
  struct Case {
    const char* variable;
    const char* value;
  } cases[] = {{"lt", "true"},    {"le", "true"},        {"gt", "false"},     {"ge", "false"},
               {"sum", "6"},      {"diff", "-3"},        {"eq", "true"},      {"ne", "false"},
               {"ceq", "true"},   {"cne", "true"},       {"cis", "false"},    {"not", "false"},
               {"and", "true"},   {"or", "true"},        {"shortOr", "true"}, {"shortAnd", "false"},
               {"unset", "null"}, {"unsetTest", "false"}};
  for (const Case& c : cases) EXPECT_EQ(eval(v, c.variable), c.value) << c.variable;
}

// An operand without value leaves the operator without value, and a right operand still
// waiting is not evaluated (x is no boolean): the stepping code reports the read.
TEST_F(StateVectorTest, OperatorsOverAVariableWithoutValueHaveNoValue) {
  StateVector v = vector();
  // In unsetLeft the left side has no value, and reading x as a boolean would throw, so a null
  // result shows that x was skipped. In unsetRight flag is true, so the right side is evaluated
  // and its missing value becomes the result.
  for (const char* variable : {"unsetCompare", "unsetSum", "unsetNot", "unsetLeft", "unsetRight"})
    EXPECT_EQ(eval(v, variable), "null") << variable;
}

TEST_F(StateVectorTest, ExpressionsThatCannotBeEvaluatedInPlace) {
  StateVector v = vector();
  struct Case {
    const char* variable;
    const char* message;
  } cases[] = {
      {"call", "FunctionCallExpression must be executed. No in-place evaluation."},
      {"act", "ActionExpression must be executed. No in-place evaluation."},
      {"data", "DataExpression can not be evaluated."},
  };
  for (const Case& c : cases) {
    try {
      v.EvaluateExpression(var(c.variable).getInitialValue());
      ADD_FAILURE() << "no exception for " << c.variable;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // Here !flag is false, so the right operand has to be read, and the number x is no boolean. This
  // is the counterpart of shortOr, where the same operand is skipped.
  EXPECT_THROW(v.EvaluateExpression(var("longOr").getInitialValue()), std::bad_cast);
  // A guard of the wrong type and a guard without value fail with different exceptions: sum yields
  // the integer 6 and gives bad_cast, unsetNot yields nothing and gives runtime_error.
  EXPECT_THROW(v.BoolExpressionValue(var("sum").getInitialValue()), std::bad_cast);
  EXPECT_THROW(v.BoolExpressionValue(var("unsetNot").getInitialValue()), std::runtime_error)
      << "a guard without value is no boolean";
}

// A guard read in place answers, and fails, as the evaluation of its value does.
TEST_F(StateVectorTest, GuardsAnswerAsTheirValues) {
  StateVector known = vector();
  StateVector unknown = vector();
  // This flag is present but undetermined, a third state beside true and false, and reading it as
  // a guard throws.
  unknown.setValue(var("flag").getOid(),
                   std::make_unique<BoolStateVariableValue>(ozm::boolUnknown));
  // Both ways of reading a guard are reduced to one text so that results and failures can be
  // compared alike. The bad_cast handler must come first, since bad_cast derives from
  // std::exception and its message depends on the standard library. Other failures are compared by
  // their message.
  auto outcome = [](auto&& read) -> std::string {
    try {
      return read() ? "true" : "false";
    } catch (const std::bad_cast&) {
      return "bad_cast";
    } catch (const std::exception& e) {
      return e.what();
    }
  };
  const char* const guards[] = {"same", "not", "twice", "unset", "unsetNot", "and", "sum", "lt"};
  for (const StateVector* v : {&known, &unknown}) {
    for (const char* guard : guards) {
      const ozm::Expression& e = var(guard).getInitialValue();
      // The first reading asks the vector directly, the second builds the value and then tests it.
      // The two must agree for either state of flag.
      EXPECT_EQ(outcome([&] { return v->BoolExpressionValue(e); }), outcome([&] {
                  return ExpressionEvaluator::isTrue(v->EvaluateExpression(e).get());
                }))
          << guard;
    }
  }
  // Agreement alone would also hold if both readings were wrong in the same way, so a few outcomes
  // are pinned here.
  EXPECT_TRUE(known.BoolExpressionValue(var("twice").getInitialValue()));
  EXPECT_FALSE(known.BoolExpressionValue(var("not").getInitialValue()));
  EXPECT_THROW(known.BoolExpressionValue(var("sum").getInitialValue()), std::bad_cast);
  EXPECT_THROW(unknown.BoolExpressionValue(var("same").getInitialValue()), std::runtime_error);
}

TEST_F(StateVectorTest, PassableGuardsFallBackToOtherwise) {
  const ozm::ConstBehaviourStatementVec top =
      named<ozm::ModelDeclaration>("I").getBehaviour().getStatement().getStatements();
  const std::vector<const ozm::GuardedStatement*> guarded = top.asGuardedStatement();
  // With x = 2 only x < 3 holds and with x = 4 only x > 3. With x = 3 neither holds, so the
  // otherwise statement is the one that passes.
  struct Case {
    int x;
    const ozm::GuardedStatement* passable;
  } cases[] = {{2, guarded[0]}, {4, guarded[1]}, {3, guarded[2]}};
  for (const Case& c : cases) {
    StateVector v = vector();
    v.AssignStateVariable(var("x"), IntStateVariableValue(c.x));
    ozm::ConstGuardedStatementVec result = v.passableGuardedStatements(top);
    ASSERT_EQ(result.size(), 1u) << c.x;
    EXPECT_EQ(result[0], c.passable) << c.x;
  }
  // The function body has only variable declarations, so there is no guard to pass and no
  // otherwise to fall back to.
  EXPECT_TRUE(vector().passableGuardedStatements(body().getStatements()).empty());
}

TEST_F(StateVectorTest, ArmedGuardsFollowTheNestedChoice) {
  const auto& top = named<ozm::ModelDeclaration>("I").getBehaviour().getStatement();
  const std::vector<const ozm::GuardedStatement*> guarded =
      top.getStatements().asGuardedStatement();
  const auto& inner = om::AsType<ozm::CompoundStatement>(guarded[0]->getStatement());
  const auto& flagGuard = *inner.getStatements().asGuardedStatement()[0]->tryGetGuard();
  StateVector v = vector();
  // With x = 2 and flag true, the choice goes through [x < 3] into [flag]. This form lists the
  // outer guard first, while the form that takes a statement lists the inner one first.
  EXPECT_EQ(v.ArmedGuards(),
            (std::vector<const ozm::Location*>{guarded[0]->tryGetGuard(), &flagGuard}));
  EXPECT_EQ(v.ArmedGuards(*guarded[0]),
            (std::vector<const ozm::Guard*>{&flagGuard, guarded[0]->tryGetGuard()}));
  v.AssignStateVariable(var("x"), IntStateVariableValue(3));
  // With x = 3 the otherwise guard is listed for the whole behaviour, but asking for its own
  // statement gives an empty list. The [x > 3] statement is also empty, because its guard does not
  // hold.
  EXPECT_EQ(v.ArmedGuards(), (std::vector<const ozm::Location*>{guarded[2]->tryGetGuard()}));
  EXPECT_TRUE(v.ArmedGuards(*guarded[2]).empty()) << "a lone otherwise guard is not listed";
  EXPECT_TRUE(v.ArmedGuards(*guarded[1]).empty());
  EXPECT_TRUE(StateVector(instanceOf("Comp")).ArmedGuards().empty());
}

TEST_F(StateVectorTest, LivelockOrderAllowsRepeatedInnerScopes) {
  StateVector a = vector();
  EXPECT_TRUE(a <= a);
  EXPECT_TRUE(a <= StateVector(a));
  a.OpenContext(body());
  // a has two frames, the behaviour and one body, and again repeats the body once more. The order
  // accepts the repeat in the deeper vector but not the other way round.
  StateVector again(a);
  again.OpenContext(body());
  EXPECT_TRUE(a <= again);
  EXPECT_FALSE(again <= a);
  // This vector ends with five frames against the two of a. Repeats of the innermost scope are
  // tolerated only up to a limit, and this is beyond it.
  StateVector tooDeep(again);
  tooDeep.OpenContext(body());
  tooDeep.OpenContext(body());
  EXPECT_FALSE(a <= tooDeep);
  StateVector changed(a);
  // x lives in the behaviour's frame, below the repeated scope, and a differing value there breaks
  // the order.
  changed.AssignStateVariable(var("x"), IntStateVariableValue(1));
  EXPECT_FALSE(a <= changed);
  StateVector extra(a);
  extra.DeclareStateVariable(var("sum"), IntStateVariableValue(1));
  EXPECT_TRUE(a <= extra) << "entries only the other vector has are not looked at";
  // Seen from this side, sum is an entry that a lacks, so the order fails. The relation is not
  // symmetric.
  EXPECT_FALSE(extra <= a);
  StateVector queued(a);
  queued.enqueue("a");
  EXPECT_TRUE(a <= queued);
}

// Copies share their frames until one side changes: a change, a new frame or a closed one on
// either side must never show on the other.
TEST_F(StateVectorTest, CopiesChangeIndependently) {
  const OID x = var("x").getOid();
  StateVector a = vector();
  StateVector b(a);
  b.AssignStateVariable(var("x"), IntStateVariableValue(0));
  EXPECT_EQ(a.getValue(x)->str(), "2");
  // Assignment shares frames just as copying does, so the next change to a must leave b at 0.
  a = b;
  EXPECT_EQ(a.getValue(x)->str(), "0");
  a.AssignStateVariable(var("x"), IntStateVariableValue(5));
  EXPECT_EQ(b.getValue(x)->str(), "0");
  EXPECT_EQ(a.getModelInstance(), b.getModelInstance());

  StateVector deeper(a);
  deeper.OpenContext(body());
  // The inner frame does not hold x, so the write lands in the behaviour's frame, which a still
  // shares. That frame has to be separated as well, not only the innermost one.
  deeper.AssignStateVariable(var("x"), IntStateVariableValue(3));
  StateVector sibling(deeper);
  // Closing the copy's inner frame must leave deeper with two frames, and the following write goes
  // to an outer frame that deeper also refers to.
  sibling.CloseContext();
  sibling.AssignStateVariable(var("x"), IntStateVariableValue(4));
  EXPECT_EQ(a.frameCount(), 1u);
  EXPECT_EQ(deeper.frameCount(), 2u);
  EXPECT_EQ(a.getValue(x)->str(), "5");
  EXPECT_EQ(deeper.getValue(x)->str(), "3");
  EXPECT_EQ(sibling.getValue(x)->str(), "4");
}

TEST_F(StateVectorTest, HoldingAlikeFollowsTheValuesNotTheirHistory) {
  const StateVector a = vector();
  StateVector back(a);
  // x goes from 2 to 0 and back to 2. After the second step the vectors must compare alike
  // although their frames were changed separately.
  back.AssignStateVariable(var("x"), IntStateVariableValue(0));
  EXPECT_FALSE(back.holdsAlike(a));
  back.AssignStateVariable(var("x"), IntStateVariableValue(2));
  EXPECT_TRUE(back.holdsAlike(a));
  EXPECT_TRUE(a.holdsAlike(back));
  StateVector deeper(a);
  // An open frame counts even when it declares nothing, so the depth alone makes the vectors
  // differ.
  deeper.OpenContext(body());
  EXPECT_FALSE(deeper.holdsAlike(a));
  EXPECT_FALSE(a.holdsAlike(deeper));
  deeper.CloseContext();
  EXPECT_TRUE(deeper.holdsAlike(a));
  StateVector queued(instanceOf("Comp"));
  const StateVector empty(queued);
  queued.enqueue("p.a");
  EXPECT_FALSE(queued.holdsAlike(empty));
  EXPECT_FALSE(queued.holdsAlike(a));
}

// An outer variable assigned from deep inside changes neither a snapshot nor any frame in
// between, and the rendering passes the frames that declare nothing.
TEST_F(StateVectorTest, DeepAssignmentsLeaveSnapshotsAlone) {
  const OID x = var("x").getOid();
  StateVector v = vector();
  v.OpenContext(body());
  v.DeclareStateVariable(var("sum"), IntStateVariableValue(1));
  // Three empty frames now lie above the one that holds sum, and the behaviour's frame lies below
  // that, so the assignments to x and sum have to pass through them.
  for (int i = 0; i < 3; ++i) v.OpenContext(body());
  const StateVector snapshot(v);
  v.AssignStateVariable(var("x"), IntStateVariableValue(4));
  v.AssignStateVariable(var("sum"), IntStateVariableValue(3));
  EXPECT_EQ(snapshot.getValue(x)->str(), "2");
  EXPECT_EQ(snapshot.getValue(var("sum").getOid())->str(), "1");
  const VarValPairVec pairs = v.ToVarValPairVec();
  // One pair for sum and four for the behaviour's variables: the empty frames add nothing.
  ASSERT_EQ(pairs.size(), 5u);
  EXPECT_EQ(pairs[0], (VarValPair{"sum", "3"}));
  EXPECT_EQ(pairs[1], (VarValPair{"x", "4"}));
  EXPECT_FALSE(snapshot <= v);
  EXPECT_TRUE(snapshot <= StateVector(snapshot));
  // Four closes remove the three empty frames and the one with sum. The new x survives because it
  // was written to the behaviour's frame, while sum no longer has an entry.
  for (int i = 0; i < 4; ++i) v.CloseContext();
  EXPECT_EQ(v.getValue(x)->str(), "4");
  EXPECT_EQ(v.getValue(var("sum").getOid()), nullptr);
}

// Snapshots in one key write a frame once and then its number; the bytes must still differ
// exactly where writing every vector whole makes them differ, whichever nodes hold the frames.
TEST_F(StateVectorTest, SnapshotKeysDifferExactlyWhereWholeKeysDo) {
  // Each call builds three frames: the behaviour with x, a body with sum, and an empty body. Two
  // calls with equal arguments give equal values that were built separately.
  auto deep = [&](int x, int sum) {
    StateVector v = vector();
    v.AssignStateVariable(var("x"), IntStateVariableValue(x));
    v.OpenContext(body());
    v.DeclareStateVariable(var("sum"), IntStateVariableValue(sum));
    v.OpenContext(body());
    return v;
  };
  const StateVector a = deep(2, 1);
  const StateVector again = deep(2, 1);
  // The innermost frame is replaced by a new empty one while the frames below stay those of a. Its
  // key must still equal the key of a.
  StateVector reopened(a);
  reopened.CloseContext();
  reopened.OpenContext(body());
  StateVector shallow(a);
  shallow.CloseContext();
  const StateVector otherOuter = deep(3, 1);
  const StateVector otherInner = deep(2, 2);
  using Snapshots = std::vector<const StateVector*>;
  // A list of vectors goes into one key, because a frame can only be replaced by its number once
  // it has been written earlier in the same key.
  auto keyOf = [](const Snapshots& snapshots, bool whole) {
    StateKey key;
    for (const StateVector* v : snapshots) whole ? v->appendKey(key) : v->appendSnapshotKey(key);
    return key.bytes;
  };
  // The expected result applies to both ways of writing. Checking whole keys as well confirms the
  // table itself, so a mismatch in the second check points at the short form. Pairs such as {a, a}
  // against {a, otherInner} differ only in the second vector, where frame numbers come into play.
  const struct {
    Snapshots one, other;
    bool equal;
  } cases[] = {
      {{&a, &shallow}, {&again, &shallow}, true},
      {{&a, &a}, {&a, &reopened}, true},
      {{&shallow, &a}, {&shallow, &again}, true},
      {{&a}, {&otherOuter}, false},
      {{&a}, {&shallow}, false},
      {{&a, &a}, {&a, &shallow}, false},
      {{&a, &a}, {&a, &otherInner}, false},
      {{&shallow, &a}, {&shallow, &otherOuter}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(keyOf(c.one, true) == keyOf(c.other, true), c.equal);
    EXPECT_EQ(keyOf(c.one, false) == keyOf(c.other, false), c.equal);
  }
}

// A frame keeps its variables in OID order, whichever order they are declared in, and apart
// from its copies: neither an earlier snapshot nor a sibling that declares another variable sees
// them. Closing the frame loses them all.
TEST_F(StateVectorTest, ManyDeclarationsInOneFrame) {
  const std::vector<std::string> names{
      "twice",    "lt",       "le",        "gt",         "ge",    "sum",          "diff",
      "eq",       "ne",       "ceq",       "cne",        "cis",   "not",          "and",
      "or",       "shortOr",  "shortAnd",  "longOr",     "unset", "unsetCompare", "unsetTest",
      "unsetSum", "unsetNot", "unsetLeft", "unsetRight", "call",  "act",          "same",
      "x",        "flag",     "c",         "later",      "data"};
  StateVector v = vector();
  v.OpenContext(body());
  std::vector<StateVector> snapshots;
  std::vector<std::vector<std::string>> expected;
  std::vector<std::pair<OID, std::string>> declared;
  for (const std::string& name : names) {
    v.DeclareStateVariable(var(name));
    if (var(name).getType().getDeclaration().asDataTypeDeclaration() == nullptr)
      declared.emplace_back(var(name).getOid(), name);
    // The pairs sort by OID first, which yields the order the frame must show after each
    // declaration.
    std::sort(declared.begin(), declared.end());
    std::vector<std::string> shown;
    for (const auto& entry : declared) shown.push_back(entry.second);
    snapshots.push_back(v);
    expected.push_back(shown);
  }
  const std::size_t half = names.size() / 2;
  // The sibling starts from the snapshot after 17 of the 33 names. Neither later nor data has been
  // declared by then, so both are new entries: 17 + 2 + 4 = 23 pairs, the last four being the
  // behaviour's.
  StateVector sibling(snapshots[half]);
  sibling.DeclareStateVariable(var("later"));
  sibling.DeclareStateVariable(var("data"));
  EXPECT_EQ(sibling.ToVarValPairVec().size(), expected[half].size() + 2 + 4);
  // The snapshots are checked only now, after the remaining declarations and those of the sibling,
  // so that any variable leaking into an earlier copy would show.
  for (std::size_t i = 0; i < snapshots.size(); ++i) {
    std::vector<std::string> shown;
    const VarValPairVec pairs = snapshots[i].ToVarValPairVec();
    for (std::size_t j = 0; j < expected[i].size(); ++j) shown.push_back(pairs[j].first);
    EXPECT_EQ(shown, expected[i]) << i;
    EXPECT_EQ(pairs.size(), expected[i].size() + 4) << i;
  }
  v.CloseContext();
  EXPECT_EQ(v.ToVarValPairVec().size(), 4u);
  EXPECT_EQ(v.getValue(var("x").getOid())->str(), "2");
  // The last snapshot still has x declared without value in its inner frame, which hides the outer
  // 2 that v reads again after closing that frame.
  EXPECT_FALSE(snapshots.back().hasValue(var("x").getOid()));
}

// Copies of a frame share its list of variables; a copy that declares after another copy went
// on from the same point must keep its own variables, and leave the other's alone.
TEST_F(StateVectorTest, CopiesThatGoOnFromOneFrameDeclareTheirOwnVariables) {
  std::vector<std::string> names{"lt", "le", "gt"};
  // Sorting by OID makes both later names belong behind the first one. The two copies then add
  // their variable at the same place in the list they share, which is where one could overwrite
  // the other.
  std::sort(names.begin(), names.end(), [this](const std::string& a, const std::string& b) {
    return var(a).getOid() < var(b).getOid();
  });
  StateVector original = vector();
  original.OpenContext(body());
  original.DeclareStateVariable(var(names[0]), BoolStateVariableValue(true));
  StateVector copy(original);
  original.DeclareStateVariable(var(names[1]), BoolStateVariableValue(true));
  copy.DeclareStateVariable(var(names[2]), BoolStateVariableValue(false));
  const auto frameNames = [](const StateVector& v) {
    std::vector<std::string> shown;
    for (const VarValPair& pair : v.ToVarValPairVec()) shown.push_back(pair.first);
    shown.resize(2);  // the frame's own variables come before the behaviour's
    return shown;
  };
  EXPECT_EQ(frameNames(original), (std::vector<std::string>{names[0], names[1]}));
  EXPECT_EQ(frameNames(copy), (std::vector<std::string>{names[0], names[2]}));
  EXPECT_FALSE(copy.hasValue(var(names[1]).getOid()));
  EXPECT_FALSE(original.hasValue(var(names[2]).getOid()));
}

// A queue in a key follows its entries alone: one of the same instance that was reached by
// other steps or is held by other nodes keys alike; another entry or length does not.
TEST_F(StateVectorTest, QueueKeysFollowTheEntriesNotTheirHistory) {
  const auto comp = instanceOf("Comp");
  // The taken entries go in first and are dequeued last, so they change the history but not the
  // content. For example, queued("r.a", 3, 2) enqueues r.old twice, then r.a, r.e1 and r.e2, and
  // two dequeues leave the last three.
  auto queued = [&](const std::string& first, int count, int taken = 0) {
    StateVector v(comp);
    for (int i = 0; i < taken; ++i) v.enqueue("r.old");
    v.enqueue(first);
    for (int i = 1; i < count; ++i) v.enqueue("r.e" + std::to_string(i));
    for (int i = 0; i < taken; ++i) v.dequeue();
    return v;
  };
  // Queues of twelve and of three entries are both covered, each with a twin reached by other
  // steps and one whose first entry differs.
  const StateVector longer = queued("r.a", 12);
  const StateVector longerAgain = queued("r.a", 12, 3);
  const StateVector longerOther = queued("r.b", 12);
  const StateVector longerByOne = queued("r.a", 13);
  const StateVector shorter = queued("r.a", 3);
  const StateVector shorterAgain = queued("r.a", 3, 2);
  const StateVector shorterOther = queued("r.b", 3);
  // The same entries as `longer`, its first two swapped.
  StateVector reordered(comp);
  reordered.enqueue("r.e1");
  reordered.enqueue("r.a");
  // The count starts at 2 because r.e1 is already in, which leaves the same twelve entries as in
  // longer.
  for (int i = 2; i < 12; ++i) reordered.enqueue("r.e" + std::to_string(i));
  using Snapshots = std::vector<const StateVector*>;
  auto keyOf = [](const Snapshots& snapshots, bool whole) {
    StateKey key;
    for (const StateVector* v : snapshots) whole ? v->appendKey(key) : v->appendSnapshotKey(key);
    return key.bytes;
  };
  // Lists with two queues check that the second is told apart by its own entries even after
  // another queue has been written to the same key, in either order of length.
  const struct {
    Snapshots one, other;
    bool equal;
  } cases[] = {
      {{&longer}, {&longerAgain}, true},
      {{&longer, &longer}, {&longer, &longerAgain}, true},
      {{&shorter, &longer}, {&shorterAgain, &longerAgain}, true},
      {{&longer, &shorter}, {&longerAgain, &shorterAgain}, true},
      {{&longer}, {&longerOther}, false},
      {{&longer}, {&longerByOne}, false},
      {{&longer}, {&reordered}, false},
      {{&longer, &longer}, {&longer, &longerOther}, false},
      {{&shorter}, {&shorterOther}, false},
      {{&longer, &shorter}, {&longer, &shorterOther}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(keyOf(c.one, true) == keyOf(c.other, true), c.equal);
    EXPECT_EQ(keyOf(c.one, false) == keyOf(c.other, false), c.equal);
  }
}

}  // namespace
}  // namespace interptest

namespace interptest {
namespace {

// A long left-nested sum must not exhaust the native stack when it is evaluated.
using DeepExpression = InterpreterFixture;

TEST_F(DeepExpression, EvaluatesWithoutRecursion) {
  constexpr int terms = 50000;
  std::string sum = "1";
  // The 50000 terms alternate between + 2 and - 2, so 25000 pairs cancel and the sum ends at the
  // initial 1, inside the range 0 to 3. Each term nests the expression one level deeper to the
  // left.
  for (int i = 0; i < terms; ++i) sum += i % 2 == 0 ? " + 2" : " - 2";
  load("interface I { in void a(); behaviour { subint R { 0 .. 3 }; R s = " + sum +
       "; on a: {} } }");
  // Constructing the vector evaluates the initial value of s, so the deep expression is worked
  // through here.
  StateVector v(instanceOf("I"));
  EXPECT_EQ(v.getValue(named<ozm::VariableDeclaration>("s").getOid())->str(), "1");
}

}  // namespace
}  // namespace interptest
