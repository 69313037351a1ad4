// Silentness analysis: the two combination tables, the verdicts of statements and expressions,
// and the fixed point over recursive functions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AnalysisKit.h"
#include "parser/SilentChecker.h"

namespace {

using analysistest::AnalysisKit;
using language::SilentChecker;
using language::Silentness;
using namespace language;  // the enumerators

// Both table tests run over every pair of these six values, 36 in all, so a value missing here
// would escape both of them.
const Silentness kAll[] = {sSilent,           sDynamic, sNoisy, sRecursive, sRecursiveNotSilent,
                           sRecursiveNotNoisy};

// The sequence rules in words, the first that applies deciding.
Silentness sequenceInWords(Silentness a, Silentness b) {
  // Asking about either side makes the expected result independent of the order of a and b. The
  // order of the tests below matters instead: noise anywhere makes the whole sequence noisy, so it
  // must be asked before sDynamic, which would otherwise win for a dynamic part followed by an
  // action.
  auto either = [&](Silentness s) { return a == s || b == s; };
  if (either(sNoisy)) return sNoisy;
  if (either(sDynamic)) return sDynamic;
  // The two half-known values contradict each other: sRecursiveNotSilent with sRecursiveNotNoisy
  // gives sDynamic, while either one beside sSilent or sRecursive is kept.
  if (either(sRecursiveNotSilent))
    return either(sRecursiveNotNoisy) ? sDynamic : sRecursiveNotSilent;
  if (either(sRecursiveNotNoisy)) return sRecursiveNotNoisy;
  if (either(sRecursive)) return sRecursive;
  return sSilent;
}

TEST(SilentnessTables, SequenceFollowsItsRules) {
  for (Silentness a : kAll)
    for (Silentness b : kAll) {
      EXPECT_EQ(SilentChecker::isSilentSemicolon(a, b), sequenceInWords(a, b)) << a << "," << b;
    }
}

TEST(SilentnessTables, ChoiceIsSymmetricAndKeepsEqualValues) {
  for (Silentness a : kAll) {
    EXPECT_EQ(SilentChecker::isSilentIf(a, a), a);
    for (Silentness b : kAll) {
      EXPECT_EQ(SilentChecker::isSilentIf(a, b), SilentChecker::isSilentIf(b, a));
      // Equal values are left to the check above. For unequal ones sDynamic absorbs the other
      // side, even sNoisy, which is where a choice differs from a sequence.
      if (a != b && (a == sDynamic || b == sDynamic)) {
        EXPECT_EQ(SilentChecker::isSilentIf(a, b), sDynamic);
      }
    }
  }
  struct Case {
    Silentness a, b, result;
  };
  // One order of each pair is enough, as symmetry is checked above. A half-known value survives a
  // branch that agrees with it, as sRecursiveNotSilent with sNoisy, and becomes sDynamic beside
  // one that contradicts it, as with sSilent.
  const Case cases[] = {
      {sSilent, sNoisy, sDynamic},
      {sSilent, sRecursive, sRecursiveNotNoisy},
      {sNoisy, sRecursive, sRecursiveNotSilent},
      {sRecursiveNotSilent, sSilent, sDynamic},
      {sRecursiveNotSilent, sRecursiveNotNoisy, sDynamic},
      {sRecursiveNotNoisy, sNoisy, sDynamic},
      {sRecursiveNotSilent, sNoisy, sRecursiveNotSilent},
      {sRecursiveNotNoisy, sSilent, sRecursiveNotNoisy},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SilentChecker::isSilentIf(c.a, c.b), c.result) << c.a << "," << c.b;
}

// Gives each test its own behaviour with one function, noisy, whose body is a single action, so
// that calls have a callee of known verdict.
class Silent : public AnalysisKit {
 protected:
  Silent() {
    noisyFn = function("noisy");
    body(noisyFn, {action()});
  }
  // The fixed point must come first: the statement's calls are then judged by the settled verdicts
  // of their callees. The checker is new for each call, so no verdict carries over from an earlier
  // one.
  Silentness verdict(OID statement) {
    SilentChecker checker(behaviour());
    checker.getFixedPoint(behaviour());
    return checker.isSilent(st(statement));
  }
  // Runs the whole fixed point again on a new checker, so the order in which a test asks about its
  // functions cannot influence the answers.
  Silentness settled(OID f) {
    SilentChecker checker(behaviour());
    checker.getFixedPoint(behaviour());
    return checker.isSilentFunction(fn(f));
  }
  OID noisyFn = 0;
};

TEST_F(Silent, StatementsHaveTheirVerdicts) {
  // Each row builds its statement when the loop below calls it. A call or action counts when it is
  // the whole right side of an assignment: assigning noisy() is noisy, but 1 + noisy() is silent,
  // as are a local, reply or return holding one. Id 0 stands for an unresolved callee and gives
  // sDynamic. Guarded, blocking and on-event statements are noisy even around an empty body.
  const std::vector<std::tuple<const char*, std::function<OID()>, Silentness>> cases = {
      {"action", [&] { return action(); }, sNoisy},
      {"empty compound", [&] { return compound({}); }, sSilent},
      {"action or nothing", [&] { return ifSt(boolean(), action(), compound({})); }, sDynamic},
      {"action or no else", [&] { return ifSt(boolean(), action()); }, sDynamic},
      {"action either way", [&] { return ifSt(boolean(), action(), action()); }, sNoisy},
      {"assign unresolved call", [&] { return assign(call(0)); }, sDynamic},
      {"assign action", [&] { return assign(actionExpr()); }, sNoisy},
      {"assign nested noisy call",
       [&] { return assign(ozm::constructPlusExpression(model, integer(1), call(noisyFn))); },
       sSilent},
      {"assign noisy call", [&] { return assign(call(noisyFn)); }, sNoisy},
      // What error recovery leaves of "b = ;".
      {"assign nothing",
       [&] { return model.createRecursiveAndCast<ozm::AssignmentStatement>().getOid(); }, sSilent},
      {"call noisy", [&] { return callSt(noisyFn); }, sNoisy},
      {"call unresolved", [&] { return callSt(0); }, sDynamic},
      {"local with action", [&] { return local(actionExpr()); }, sSilent},
      {"reply of a call", [&] { return reply(call(noisyFn)); }, sSilent},
      {"return of a call", [&] { return ret(call(noisyFn)); }, sSilent},
      {"guarded nothing", [&] { return guarded(boolean(), compound({})); }, sNoisy},
      {"blocking nothing", [&] { return blocking(compound({})); }, sNoisy},
      {"on-event nothing", [&] { return onEvent(compound({})); }, sNoisy},
      {"unrewritten name", [&] { return ozm::constructNameStatement(model, "x", false, {}); },
       sDynamic},
      {"silent then dynamic then noisy",
       [&] {
         // Folds to sDynamic after the second statement and to sNoisy after the third, so judging
         // must not end at the first dynamic part.
         return compound({assign(integer(1)), callSt(0), action()});
       },
       sNoisy},
  };
  for (const auto& [what, make, expected] : cases) EXPECT_EQ(verdict(make()), expected) << what;
}

// In f the branch is noisy and the absent else silent, hence dynamic. Nothing in g but its own
// call ever gives a value, and such a function ends silent. In h a choice of sNoisy and sRecursive
// gives sRecursiveNotSilent, which another round keeps and which ends noisy.
TEST_F(Silent, RecursiveFunctionsSettle) {
  OID f = function("f"), g = function("g"), h = function("h");
  body(f, {ifSt(boolean(), compound({action(), callSt(f)}))});
  body(g, {callSt(g)});
  body(h, {ifSt(boolean(), action(), callSt(h))});
  EXPECT_EQ(settled(f), sDynamic);
  EXPECT_EQ(settled(g), sSilent);
  EXPECT_EQ(settled(h), sNoisy);
}

TEST_F(Silent, MutuallyRecursiveFunctionsSeeEachOthersProgress) {
  OID f = function("f"), g = function("g");
  // The action makes f noisy whatever g is. Once g sees that, both its branches are noisy; judged
  // against a placeholder for f it would reach no more than sRecursiveNotSilent.
  body(f, {action(), callSt(g)});
  body(g, {ifSt(boolean(), callSt(f), action())});
  EXPECT_EQ(settled(f), sNoisy);
  EXPECT_EQ(settled(g), sNoisy);
}

TEST_F(Silent, CallOfAFunctionDeclaredLaterSeesItsVerdict) {
  OID caller = function("caller"), callee = function("callee");
  // With the callee noisy and no else, the choice is sDynamic, though the callee comes after its
  // caller.
  body(caller, {ifSt(boolean(), callSt(callee))});
  body(callee, {action()});
  EXPECT_EQ(settled(caller), sDynamic);
  EXPECT_EQ(settled(callee), sNoisy);
}

TEST_F(Silent, CallerOfARecursiveFunctionEndsSettled) {
  OID caller = function("caller"), f = function("f");
  // While f is still sRecursive, this choice is sRecursiveNotSilent, which would end noisy. It
  // must be judged again with f settled as silent, giving sDynamic.
  body(caller, {ifSt(boolean(), callSt(f), action())});
  body(f, {callSt(f)});
  EXPECT_EQ(settled(f), sSilent);
  EXPECT_EQ(settled(caller), sDynamic);
  // A handler calling it is judged from the settled value.
  EXPECT_EQ(verdict(callSt(caller)), sDynamic);
}

// loop calls helper, helper calls the recursive maybe: loop sees what helper learns of maybe
// while the iteration runs, not only the placeholder helper had before it.
TEST_F(Silent, RecursiveFunctionSeesProgressThroughAPlainHelper) {
  OID loop = function("loop"), helper = function("helper"), maybe = function("maybe");
  // With maybe dynamic, helper is dynamic and so is loop. Had helper kept its placeholder, loop
  // would combine sRecursive with sRecursive and end silent.
  body(loop, {callSt(helper), callSt(loop)});
  body(helper, {callSt(maybe)});
  body(maybe, {ifSt(boolean(), compound({action(), callSt(maybe)}))});
  EXPECT_EQ(settled(maybe), sDynamic);
  EXPECT_EQ(settled(helper), sDynamic);
  EXPECT_EQ(settled(loop), sDynamic);

  // The opposite case: no action is reachable from these three, so passing progress through calm
  // must not invent noise.
  OID quiet = function("quiet"), calm = function("calm"), settle = function("settle");
  body(quiet, {callSt(quiet)});
  body(calm, {callSt(quiet)});
  body(settle, {callSt(calm), callSt(settle)});
  EXPECT_EQ(settled(settle), sSilent);
  EXPECT_EQ(settled(calm), sSilent);
}

// Each function calls itself or the next; the noise at the end reaches f0 one round at a time,
// against the order of judging, so every caller must be judged again when its callee changes.
TEST_F(Silent, ProgressTravelsBackAlongAChainOfRecursiveFunctions) {
  std::vector<OID> chain;
  for (int i = 0; i < 20; ++i) chain.push_back(function("f" + std::to_string(i)));
  OID last = function("last");
  body(last, {action()});
  for (std::size_t i = 0; i < chain.size(); ++i) {
    // The final link calls last, whose action is the one source of noise. There the choice of
    // sRecursive and sNoisy gives sRecursiveNotSilent, and the link before it can learn from that
    // in turn.
    const OID next = i + 1 < chain.size() ? chain[i + 1] : last;
    body(chain[i], {ifSt(boolean(), callSt(chain[i]), callSt(next))});
  }
  for (OID f : chain) EXPECT_EQ(settled(f), sNoisy);
}

// In the ring f0 -> f1 -> f2 -> f0 the verdicts "dynamic" and "recursive, not silent" chase each
// other round the ring and never settle; the iteration ends, and what keeps changing is dynamic.
TEST_F(Silent, VerdictsThatNeverSettleEndDynamic) {
  OID f0 = function("f0"), f1 = function("f1"), f2 = function("f2"), f3 = function("f3");
  OID rest = compound({callSt(f2), callSt(f0), ifSt(boolean(), compound({}), callSt(f0)),
                       callSt(f2), compound({}), compound({}), callSt(f3)});
  // The action in f3 makes rest noisy, so f0 is a choice between f1 and sNoisy: sDynamic if f1 is
  // dynamic, sRecursiveNotSilent if f1 is that. As f1 repeats f2 and f2 repeats f0, a mixture of
  // the two values merely moves round the ring.
  body(f0, {ifSt(boolean(), callSt(f1), rest)});
  body(f1, {callSt(f2)});
  body(f2, {callSt(f0)});
  body(f3, {action(), ifSt(boolean(), action(), callSt(f1)), callSt(f2), compound({})});
  EXPECT_EQ(settled(f0), sDynamic);
  EXPECT_EQ(settled(f1), sDynamic);
  EXPECT_EQ(settled(f2), sDynamic);
  EXPECT_EQ(settled(f3), sNoisy);
}

TEST_F(Silent, FunctionWithoutVerdictIsEnteredSilent) {
  OID loose = ozm::constructFunctionDeclaration(model, "void", "loose", {});
  // No fixed point is run on this checker, so the question itself has to cope with a function it
  // has not judged.
  SilentChecker checker(behaviour());
  EXPECT_EQ(checker.isSilentFunction(fn(loose)), sSilent);
}

TEST_F(Silent, DeepNestingIsJudgedWithoutExhaustingTheStack) {
  OID statement = action();
  // Every level is noisy: the compound through its inner statement, the if through both branches.
  // One level wrongly judged silent would turn the next choice dynamic and stay so up to the top.
  for (int i = 0; i < 50000; ++i)
    statement = i % 2 == 0 ? compound({assign(integer(i)), statement})
                           : ifSt(boolean(), statement, action());
  EXPECT_EQ(verdict(statement), sNoisy);
}

}  // namespace
