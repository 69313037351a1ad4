// Recursion analysis: which functions reach themselves, where a call counts, and call graphs
// whose shape could make a search loop, blow up or run deep.
#include <gtest/gtest.h>

#include <functional>

#include "AnalysisKit.h"
#include "objectmodel/OMException.h"
#include "parser/Recurser.h"

namespace {

using analysistest::AnalysisKit;
using language::isRecursive;

// Tests create functions first and give them bodies afterwards, so calls may point forward or in a
// circle. The question then goes either to a Recurser made for the behaviour or to the free
// isRecursive, which takes just the function. A function counts as recursive when a chain of calls
// from its body leads back to it; reaching somebody else's cycle is not enough.
class Recursion : public AnalysisKit {
 protected:
  // Makes a new Recurser for each question, so a test can give a function another body between two
  // calls without asking an object that has already seen the old one.
  bool recursive(OID f) { return language::Recurser(behaviour()).isRecursiveFunction(fn(f)); }
};

TEST_F(Recursion, ReturnThatCallsItselfIsRecursive) {
  OID f = function("f");
  body(f, {ret(ozm::constructPlusExpression(model, integer(1), call(f)))});
  EXPECT_TRUE(recursive(f));
  EXPECT_TRUE(isRecursive(fn(f)));
}

// f and g call each other, g under an if, while h calls f and nobody calls h. A cycle is reachable
// from h, but no path returns to it.
TEST_F(Recursion, MutualCallsMakeBothRecursiveButNotTheirCaller) {
  OID f = function("f"), g = function("g"), h = function("h");
  body(f, {callSt(g)});
  body(g, {ifSt(boolean(), callSt(f))});
  body(h, {callSt(f)});
  EXPECT_TRUE(isRecursive(fn(f)));
  EXPECT_TRUE(isRecursive(fn(g)));
  EXPECT_FALSE(isRecursive(fn(h)));
}

TEST_F(Recursion, CallingARecursiveFunctionDoesNotMakeTheCallerRecursive) {
  OID f = function("f"), g = function("g");
  body(g, {callSt(g)});
  body(f, {callSt(g)});
  EXPECT_TRUE(isRecursive(fn(g)));
  EXPECT_FALSE(isRecursive(fn(f)));
}

TEST_F(Recursion, RingOfThreeIsRecursiveEverywhere) {
  OID f = function("f"), g = function("g"), h = function("h");
  body(f, {callSt(g)});
  body(g, {callSt(h)});
  body(h, {callSt(f)});
  for (OID each : {f, g, h}) EXPECT_TRUE(isRecursive(fn(each)));
}

TEST_F(Recursion, CallsInGuardsTriggersAndActionArgumentsDoNotCount) {
  OID f = function("f");
  // The call to f sits in the trigger's argument list. Together with the guard condition and the
  // action argument below, it makes three calls to f that must leave f non-recursive.
  OID trigger = ozm::constructEventInstance(model, "", "e", true, {call(f)});
  body(f,
       {guarded(call(f), compound({})),
        ozm::constructOnEventStatement(model, OidVec{trigger}, compound({})), action({call(f)})});
  EXPECT_FALSE(recursive(f));
  // The statement below a guard is searched.
  body(f, {guarded(boolean(), callSt(f))});
  EXPECT_TRUE(recursive(f));
}

TEST_F(Recursion, EveryPlaceThatHoldsACallIsSearched) {
  OID f = function("f");
  // The table holds functions instead of finished nodes, so each statement is built in its own
  // round, just before it becomes the body of f.
  const std::vector<std::pair<const char*, std::function<OID()>>> places = {
      {"assignment", [&] { return assign(call(f)); }},
      {"local initial value", [&] { return local(call(f)); }},
      {"reply", [&] { return reply(call(f)); }},
      {"if condition", [&] { return ifSt(call(f), compound({})); }},
      {"else branch", [&] { return ifSt(boolean(), compound({}), callSt(f)); }},
      {"blocking", [&] { return blocking(callSt(f)); }},
      {"on-event handler", [&] { return onEvent(callSt(f)); }},
      {"operand", [&] { return assign(ozm::constructNotExpression(model, call(f))); }},
  };
  for (const auto& [where, make] : places) {
    body(f, {make()});
    EXPECT_TRUE(recursive(f)) << where;
  }
}

TEST_F(Recursion, UnresolvedCallAddsNothingButItsArgumentsAreFollowed) {
  OID f = function("f"), g = function("g");
  // Callee 0 stands for a call without a resolved function. The first such call contributes f
  // through its argument, the second has no arguments and contributes nothing, so the list is
  // exactly f.
  body(g, {callSt(0, {call(f)}), callSt(0)});
  language::Recurser recurser(behaviour());
  EXPECT_EQ(recurser.containingCalls(fn(g)), OidVec{f});
  body(f, {callSt(0, {call(f)})});
  EXPECT_TRUE(recursive(f));
}

TEST_F(Recursion, CallListHoldsEachFunctionOnceInOrderOfFirstCall) {
  OID f = function("f"), g = function("g"), h = function("h");
  // h comes from the first statement and g from the left operand of the sum. The second calls to h
  // and g are dropped, which leaves h, g.
  body(f, {callSt(h), assign(ozm::constructPlusExpression(model, call(g), call(h))), callSt(g)});
  EXPECT_EQ(language::Recurser(behaviour()).containingCalls(fn(f)), (OidVec{h, g}));
}

// f calls g, and g and h call each other. A search for f that did not remember where it had been
// would circle between g and h for ever.
TEST_F(Recursion, CycleThatAvoidsTheFunctionEnds) {
  OID f = function("f"), g = function("g"), h = function("h");
  body(f, {callSt(g)});
  body(g, {callSt(h)});
  body(h, {callSt(g)});
  EXPECT_FALSE(recursive(f));
  EXPECT_TRUE(recursive(g));
}

TEST_F(Recursion, PathSearchSkipsFunctionsOnTheGivenPath) {
  OID f = function("f"), g = function("g"), h = function("h");
  body(g, {callSt(h)});
  body(h, {callSt(f)});
  language::Recurser recurser(behaviour());
  // The way is g, h, f. With just g on the path, h may still be entered and its call to f is
  // found; with h on the path too, the one callee of g is skipped and nothing is left to search.
  EXPECT_TRUE(recurser.containsRecursiveCallToFunction(fn(f), fn(g), {g}));
  EXPECT_FALSE(recurser.containsRecursiveCallToFunction(fn(f), fn(g), {g, h}));
}

// A statement outside the function asks about calls that may only reach it through others: the
// callee's component can be settled after the function's, so the answer needs a search.
TEST_F(Recursion, StatementOutsideTheFunctionReachesItThroughCalls) {
  OID f = function("f"), g = function("g"), h = function("h"), k = function("k");
  body(f, {callSt(k)});
  body(g, {callSt(h)});
  body(h, {callSt(k), callSt(f)});
  language::Recurser recurser(behaviour());
  // Asked first, so f and its callee k have been dealt with before g and h come up. The same
  // Recurser must then still find the way from g over h to f.
  EXPECT_FALSE(recurser.isRecursiveFunction(fn(f)));
  EXPECT_TRUE(recurser.containsRecursiveCallTo(fn(f), st(callSt(g))));
  EXPECT_TRUE(recurser.containsRecursiveCallTo(fn(k), st(callSt(g))));
  EXPECT_FALSE(recurser.containsRecursiveCallTo(fn(g), st(callSt(h))));
  EXPECT_FALSE(recurser.containsRecursiveCallTo(fn(h), st(callSt(k))));
}

// Self calls make a chain of recursive functions, each a cycle of its own: calls to the next
// function are not recursive calls of the caller.
TEST_F(Recursion, ChainOfSelfCallsKeepsEachCycleApart) {
  std::vector<OID> fs = functions(4);
  for (std::size_t i = 0; i < fs.size(); ++i) {
    OidVec calls{callSt(fs[i])};
    // The last function gets its self call alone, so statement 1 exists for the first three
    // functions and the checks below index it under the same condition.
    if (i + 1 < fs.size()) calls.push_back(callSt(fs[i + 1]));
    body(fs[i], calls);
  }
  language::Recurser recurser(behaviour());
  for (std::size_t i = 0; i < fs.size(); ++i) {
    EXPECT_TRUE(recurser.isRecursiveFunction(fn(fs[i])));
    const ozm::ConstBehaviourStatementVec statements = fn(fs[i]).getStatement().getStatements();
    EXPECT_TRUE(recurser.containsRecursiveCallTo(fn(fs[i]), *statements[0]));
    if (i + 1 < fs.size()) {
      EXPECT_FALSE(recurser.containsRecursiveCallTo(fn(fs[i]), *statements[1]));
    }
  }
}

// Every function calls both of the next two: the number of call paths doubles per level.
TEST_F(Recursion, LadderOfManyPathsIsSearchedQuickly) {
  // From the first function to the last there are about 1.5 million million paths, as each step
  // advances by one or two over 59 places. A search that retried shared callees along each path
  // would not end in practice.
  const int count = 60;
  std::vector<OID> fs = functions(count);
  for (int i = 0; i + 2 < count; ++i) body(fs[i], {callSt(fs[i + 1]), callSt(fs[i + 2])});
  // The loop stops at count - 3, so this function gets its one remaining callee here and the last
  // has none yet. The graph is still free of cycles, and the first question has to be answered
  // with no.
  body(fs[count - 2], {callSt(fs[count - 1])});
  EXPECT_FALSE(recursive(fs[0]));
  body(fs[count - 1], {callSt(fs[0])});
  EXPECT_TRUE(recursive(fs[0]));
}

TEST_F(Recursion, DeepNestingAndLongCallChainsDoNotExhaustTheStack) {
  const int depth = 50000;
  OID f = function("f");
  // The call ends up below 50000 negations inside 50000 nested compounds. A visit that used one
  // stack frame per level would need 100000 of them.
  OID expr = call(f);
  for (int i = 0; i < depth; ++i) expr = ozm::constructNotExpression(model, expr);
  OID statement = assign(expr);
  for (int i = 0; i < depth; ++i) statement = compound({statement});
  body(f, {statement});
  EXPECT_TRUE(recursive(f));

  std::vector<OID> chain = functions(10000);
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) body(chain[i], {callSt(chain[i + 1])});
  // Closes the chain into a ring of 10000 functions, so the call back to the first one is found in
  // the last body.
  body(chain.back(), {callSt(chain.front())});
  EXPECT_TRUE(recursive(chain.front()));
}

TEST_F(Recursion, UnexpectedExpressionAndFunctionOutsideBehaviourThrow) {
  OID f = function("f");
  body(f, {assign(name("x"))});
  EXPECT_THROW(
      try { recursive(f); } catch (const om::OMException& e) {
        EXPECT_STREQ(e.what(), "unexpected expression type: ozm::NameExpression");
        throw;
      },
      om::OMException);
  // This function is not placed in a behaviour. isRecursive looks for the behaviour among the
  // function's parents, so it throws instead of answering false.
  OID loose = ozm::constructFunctionDeclaration(model, "void", "loose", {});
  EXPECT_THROW(
      try { isRecursive(fn(loose)); } catch (const om::OMException& e) {
        EXPECT_STREQ(e.what(), "Object doesn't have parent of type ozm::Behaviour");
        throw;
      },
      om::OMException);
}

}  // namespace
