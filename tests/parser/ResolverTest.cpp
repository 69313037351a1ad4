// Name resolution over parsed model texts: duplicate names, lookups, references, rewriting of
// name expressions and statements, trigger parameters, the namespace merge and deep input.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/BuiltinContent.h"
#include "ozm/Factory.g.h"
#include "parser/Parser.h"
#include "parser/Resolver.h"
#include "parser/StatementOrders.h"

namespace {

using language::Resolver;

// Runs a model text through the parser and the Resolver, then lets a test look at the printed
// problems, the scopes and the rewritten model. resolveText fills the model and leaves its
// Resolver in the fixture; all and named then find objects in the tree below the root. Some tests
// parse by themselves and make their own Resolver, to run a single step of the resolution or to
// resolve a second time.
class Resolve : public ::testing::Test {
 protected:
  // The body runs after the members are constructed, so the model exists here, and the root is in
  // place before the first text is parsed.
  Resolve() { model.createRecursive(ozm::Root::ClassName); }

  /// Parses without the passes, then resolves; the printed problems of the resolver.
  std::string resolveText(const std::string& text) {
    std::istringstream in(text);
    parser.parseStream(in, "m.ozm", {}, true, false, false);
    std::ostringstream parseErrors;
    parser.printErrors(parseErrors);
    // A text with a syntax error fails here, so that the returned string can be read as the
    // problems of the resolver alone.
    EXPECT_EQ(parseErrors.str(), "") << text;
    // Each call makes a new Resolver over the same model. It is kept in the fixture because tests
    // ask it for scopes and lookups after the resolution.
    resolver = std::make_unique<Resolver>(model, parser.getFiles());
    const bool ok = resolver->resolveAllReferences();
    std::ostringstream out;
    resolver->printErrors(out);
    // The result and the printed problems have to agree on each text: true goes with no output,
    // false with some.
    EXPECT_EQ(ok, out.str().empty());
    return out.str();
  }

  template <class T>
  std::vector<const T*> all() {
    // Collects in the order of the tree walk and accepts classes derived from T as well. An object
    // that does not hang below the root, such as the free declaration of a trigger argument, is
    // not found this way.
    std::vector<const T*> found;
    for (const om::Object* object : model.getTreeVec(ozm::GetRoot(model))) {
      if (const auto* t = dynamic_cast<const T*>(object)) found.push_back(t);
    }
    return found;
  }
  /// The first object of class T that carries the name.
  template <class T>
  const T& named(const std::string& name) {
    // If several objects share the name, the first one in tree order wins, so texts that look up a
    // name this way have to keep it unique or mean the first. A name that is not there throws and
    // fails the test, instead of giving a null to follow.
    for (const T* t : all<T>()) {
      if (t->getName() == name) return *t;
    }
    throw std::runtime_error("no object named " + name);
  }

  // The order of these members matters: the model refers to the factory, and the parser and
  // resolver refer to the model. Destruction runs in reverse, so the users go before what they
  // use.
  ozm::Factory factory;
  om::ObjectModel model{factory};
  language::Parser parser{model};
  std::unique_ptr<Resolver> resolver;
};

// One text with the whole output expected for it. The name becomes part of the test's name, so it
// must be unique within its list and an identifier. The pointers own nothing; whatever they point
// to has to live until the tests have run.
struct ErrorCase {
  const char* name;
  const char* text;
  const char* errors;
};

// Resolve already derives from the test class of the framework, so just the parameter access is
// added here.
class ResolveErrors : public Resolve, public ::testing::WithParamInterface<ErrorCase> {};

// Compares the complete output, so the order of the problems counts and an extra problem fails the
// case just as a lost one does.
TEST_P(ResolveErrors, ReportsEveryProblemAtItsLocation) {
  EXPECT_EQ(resolveText(GetParam().text), GetParam().errors);
}

const char* const Iface = "interface I { in void a(); in void b(S s); out void o(); }\n";

// Problems here come in pairs, the later declaration first and then the earlier one. Columns start
// at 1: in TwoStateVariables 44 characters precede the first x, which gives 45, and the second x
// stands 15 further on, at 60. Two enumerations with values conflict in addition to repeating a
// name, while data types conflict when their texts differ. The namespace in
// TypesNamedLikeASubNamespace has no location in its conflict line, so that line starts with a
// bare colon.
INSTANTIATE_TEST_SUITE_P(
    Declarations, ResolveErrors,
    ::testing::Values(
        ErrorCase{"TwoStateVariables",
                  "interface I { in void e(); behaviour { bool x = true; bool x = false; } }",
                  "m.ozm:1:60: identifier declared before: 'x'\n"
                  "m.ozm:1:45: previous 'x' defined here\n"},
        ErrorCase{"FunctionNamedLikeVariable",
                  "interface I { in void e(); behaviour { bool f = true; void f(bool v) {} } }",
                  "m.ozm:1:60: identifier declared before: 'f'\n"
                  "m.ozm:1:45: previous 'f' defined here\n"},
        ErrorCase{"VariableNamedLikePortIsAccepted",
                  "interface I { in void e(); }\n"
                  "component C { provides I p; behaviour { bool p = true; [p] illegal; } }",
                  ""},
        ErrorCase{"EventNamedLikeType", "interface I { enum E { A }; in void E(); }",
                  "m.ozm:1:32: identifier declared before: 'E'\n"
                  "m.ozm:1:20: previous 'E' defined here\n"},
        ErrorCase{"InstanceNamedLikePort",
                  "interface I { in void e(); }\n"
                  "component C { provides I p; }\n"
                  "component S { provides I p; system { C p; } }",
                  "m.ozm:3:38: identifier declared before: 'p'\n"
                  "m.ozm:3:26: previous 'p' defined here\n"},
        ErrorCase{"EnumerationsWithValuesConflict", "enum E { A };\nenum E { B };",
                  "m.ozm:2:6: identifier declared before: 'E'\n"
                  "m.ozm:1:6: previous 'E' defined here\n"
                  "m.ozm:2:6: conflicting EnumType declaration: 'E'\n"
                  "m.ozm:1:6: previous 'E' declared here\n"},
        ErrorCase{"DataTypesWithOneTextOnlyRepeat", "extern D $t$;\nextern D $t$;",
                  "m.ozm:2:8: identifier declared before: 'D'\n"
                  "m.ozm:1:8: previous 'D' defined here\n"},
        ErrorCase{"DataTypesWithTwoTextsConflict", "extern D $t$;\nextern D $u$;",
                  "m.ozm:2:8: identifier declared before: 'D'\n"
                  "m.ozm:1:8: previous 'D' defined here\n"
                  "m.ozm:2:8: conflicting DataType declaration: 'D'\n"
                  "m.ozm:1:8: previous 'D' declared here\n"},
        ErrorCase{"ParameterTwiceInOneEvent",
                  "subint S { 0 .. 1 };\ninterface I { in void e(S a, S a); }",
                  "m.ozm:2:30: duplicate identifiers in Parameter declaration: 'a'\n"
                  "m.ozm:2:25: previous 'a' defined here\n"},
        // A repeated subrange is no conflict of kinds, but still a failure of the pass.
        ErrorCase{"SubrangesRepeatTheirName", "subint S { 0 .. 1 };\nsubint S { 0 .. 2 };",
                  "m.ozm:2:8: identifier declared before: 'S'\n"
                  "m.ozm:1:8: previous 'S' defined here\n"},
        ErrorCase{"TypesNamedLikeASubNamespace",
                  "namespace E { }\nenum E { A };\nsubint E { 0 .. 1 };",
                  "m.ozm:2:6: identifier declared before: 'E'\n"
                  "m.ozm:1:11: previous 'E' defined here\n"
                  "m.ozm:2:6: conflicting EnumType declaration: 'E'\n"
                  ": previous 'E' declared here\n"
                  "m.ozm:3:8: identifier declared before: 'E'\n"
                  "m.ozm:1:11: previous 'E' defined here\n"},
        ErrorCase{"ModelNamedLikeType", "enum E { A };\ninterface E { in void e(); }",
                  "m.ozm:2:11: identifier declared before: 'E'\n"
                  "m.ozm:1:6: previous 'E' defined here\n"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

#define BASE               \
  "enum E { V, W };\n"     \
  "subint S { 0 .. 3 };\n" \
  "extern D $data$;\n"     \
  "interface I { in void a(); in void b(S x); out void o(); }\n"

// Resolution goes on after a problem, so one text can show many. In p.a(z) both the wrong number
// of arguments and the undefined z are reported. An unknown model is reported once, at the
// instance: Z gets its line, and the later binding to z.p adds nothing. Most columns can be
// counted as before: in NameFormsInAnInterface 63 characters precede the x of x(), hence 5:64.
INSTANTIATE_TEST_SUITE_P(
    References, ResolveErrors,
    ::testing::Values(
        ErrorCase{"NameFormsInAnInterface",
                  BASE "interface J { in void a(); behaviour { bool x = true; bool y = x(); "
                       "E e1 = E.X; E e2 = E.V(); S n = 0; bool z = n.V; bool q = u; "
                       "bool r = u.k; E s; on a: { D d = $x$; } } }",
                  "m.ozm:5:64: Parentheses not allowed for variable: 'x'\n"
                  "m.ozm:5:76: undefined Enum value reference: 'X' in 'E.X'\n"
                  "m.ozm:5:88: Parentheses not allowed in Enum constant: 'E.V'\n"
                  "m.ozm:5:113: Variable is not an Enum variable: 'n'\n"
                  "m.ozm:5:127: Undefined identifier: 'u'\n"
                  "m.ozm:5:139: Undefined identifier: 'u'\n"
                  "m.ozm:5:146: Variable must have initial value: 's'\n"
                  "m.ozm:5:159: Datavariable not allowed in Interface: 'd'\n"},
        // e is used before its own type is resolved; a data variable needs no value.
        ErrorCase{
            "NameAndEventFormsInAComponent",
            BASE "component C { provides I p; behaviour { bool f() { return true; } "
                 "bool g = f; bool h = p; E l = e.V; E e = E.W;\n"
                 " on p.b(): {} on p.a: {} on p.b: illegal; on p.a(): p.a(z); on p.a(): x; "
                 "on p.a(): z.e; on p.a(): q.reply(); on p.a(): { bool v = v; } D dd; } }",
            "m.ozm:5:76: Function call without parameters is not allowed: 'f'\n"
            "m.ozm:5:88: Expression with type 'Port' not allowed here: 'p'\n"
            "m.ozm:5:97: Variable is not an Enum variable: 'e'\n"
            "m.ozm:6:5: Event must have the same number of arguments as its definition: 'p.b'\n"
            "m.ozm:6:18: Event must be used with parentheses: 'a'\n"
            "m.ozm:6:53: Event must have the same number of arguments as its definition: 'p.a'\n"
            "m.ozm:6:57: Undefined identifier: 'z'\n"
            "m.ozm:6:71: Undefined identifier: 'x'\n"
            "m.ozm:6:84: Undefined identifier: 'z'\n"
            "m.ozm:6:99: undefined Port reference: 'q'\n"},
        // Every operand of every operator is resolved, the first before the second.
        ErrorCase{"OperandsOfEveryOperator",
                  "interface J { in void a(); behaviour { bool b = !n0 && (n1 || n2);\n"
                  " bool c = n3 == n4; bool d = n5 != n6; bool e = n7 < n8; bool f = n9 <= m0;\n"
                  " bool g = m1 > m2; bool h = m3 >= m4 + m5 - m6; } }",
                  "m.ozm:1:50: Undefined identifier: 'n0'\n"
                  "m.ozm:1:57: Undefined identifier: 'n1'\n"
                  "m.ozm:1:63: Undefined identifier: 'n2'\n"
                  "m.ozm:2:11: Undefined identifier: 'n3'\n"
                  "m.ozm:2:17: Undefined identifier: 'n4'\n"
                  "m.ozm:2:30: Undefined identifier: 'n5'\n"
                  "m.ozm:2:36: Undefined identifier: 'n6'\n"
                  "m.ozm:2:49: Undefined identifier: 'n7'\n"
                  "m.ozm:2:54: Undefined identifier: 'n8'\n"
                  "m.ozm:2:67: Undefined identifier: 'n9'\n"
                  "m.ozm:2:73: Undefined identifier: 'm0'\n"
                  "m.ozm:3:11: Undefined identifier: 'm1'\n"
                  "m.ozm:3:16: Undefined identifier: 'm2'\n"
                  "m.ozm:3:29: Undefined identifier: 'm3'\n"
                  "m.ozm:3:35: Undefined identifier: 'm4'\n"
                  "m.ozm:3:40: Undefined identifier: 'm5'\n"
                  "m.ozm:3:45: Undefined identifier: 'm6'\n"},
        ErrorCase{"EventFormsInAnInterface",
                  BASE "interface J { in void a(bool b); in bool c(); "
                       "behaviour { on x.a: {} on a(): {} on c: reply(true); } }",
                  "m.ozm:5:25: bool is not allowed as type here\n"
                  "m.ozm:5:62: this is not a valid InterfaceInstance: 'x.a'\n"
                  "m.ozm:5:73: Event must be used without parentheses: 'a'\n"},
        ErrorCase{"ModelsInstancesAndBindings",
                  BASE "component C { provides J q; behaviour { bool y = zz; } }\n"
                       "component K { provides I p; }\n"
                       "component Sy { provides I p; system { K k; K m; Z z; "
                       "p <=> k.zz; k.* <=> d.p; z.p <=> m.p; } }",
                  "m.ozm:5:24: undefined Model reference: 'J'\n"
                  "m.ozm:5:50: Undefined identifier: 'zz'\n"
                  "m.ozm:7:49: undefined Model reference: 'Z'\n"
                  "m.ozm:7:62: undefined Port reference: 'zz'\n"
                  "m.ozm:7:74: undefined Component variable reference: 'd'\n"},
        // The generated interface of the port holds two copies of the parameter, resolved
        // with every other interface, before the port's own parameter.
        ErrorCase{"InternalEventParametersDoNotSeeTheBehavioursTypes",
                  BASE "component C { provides I p; behaviour { subint U { 0 .. 1 };\n"
                       " requires ozm.async(U u) q; requires ozm.async(D d) r; } }",
                  "m.ozm:6:21: undefined Type reference: 'U'\n"
                  "m.ozm:6:21: undefined Type reference: 'U'\n"
                  "m.ozm:6:21: undefined Type reference: 'U'\n"},
        // Each walk's statement scopes go when it ends: the names of a finished nested
        // statement are gone for its later siblings, those around it stay, and a second
        // model's behaviour and function see their own names only.
        ErrorCase{"LocalsAcrossSiblingStatements",
                  BASE "component C { provides I p; behaviour {\n"
                       " S f(S a) { S t = a; { S u = t; } return u; }\n"
                       " on p.b(x): { S k = x; { S m = k; } { S w = k; } S q = m; }\n"
                       " on p.a(): { S k2 = f(1); S k3 = k; } } }\n"
                       "component K { provides I p; behaviour { S f(S a) { S t = a; return t; }\n"
                       " on p.b(x): { S k = f(x); S n = t; } } }",
                  "m.ozm:6:42: Undefined identifier: 'u'\n"
                  "m.ozm:7:56: Undefined identifier: 'm'\n"
                  "m.ozm:8:34: Undefined identifier: 'k'\n"
                  "m.ozm:10:33: Undefined identifier: 't'\n"},
        ErrorCase{"TriggerArguments",
                  BASE "interface T { in void c(S x, E y); in void d(E x); in void f(S x); }\n"
                       "component C { provides T t; behaviour { E v = E.V;\n"
                       " on t.c(x, x): {}\n"
                       " on t.c(a.b, g(1)): {}\n"
                       " on t.d(x), t.f(x): {}\n"
                       " on t.f(x), t.c(x, y <- v): { S u = x; E w = y; }\n"
                       "} }",
                  "m.ozm:7:12: identifier declared before: 'x'\n"
                  "m.ozm:7:9: previous 'x' defined here\n"
                  "m.ozm:8:9: Variable expected\n"
                  "m.ozm:8:14: Variable expected\n"
                  "m.ozm:9:17: Trigger parameters with same name but different type: 'x'\n"
                  "m.ozm:9:9: previous 'x' defined here\n"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST_F(Resolve, EnumerationsWithoutValuesOnlyRepeatTheirName) {
  // Without values an enumeration cannot be written, so two are built by hand.
  resolveText("");
  const ozm::Namespace& global = *ozm::GetDefaultNamespace(std::as_const(model));
  // Objects are changed on a copy that keeps the OID; nothing changes in the model until the copy
  // goes back through update.
  ozm::Namespace copy(global);
  for (int line : {1, 2}) {
    ozm::EnumTypeDeclaration enumeration(model.createRecursiveAndCast<ozm::EnumTypeDeclaration>());
    enumeration.setName("E");
    // The line and file make the two enumerations tell apart in the output. No column is set,
    // which is why the expected text has 2:0 and 1:0.
    enumeration.setLine(line);
    enumeration.setFile(parser.GetFile("m.ozm"));
    model.update(enumeration);
    copy.addToTypes(enumeration.getOid());
  }
  model.update(copy);
  // The fixture's own resolver ran before the enumerations were added, so a new one has to build
  // its tables from the changed model.
  Resolver again(model, parser.getFiles());
  // The pass fails on the repeated name alone; the expected text has no line about conflicting
  // declarations, unlike the case with values.
  EXPECT_FALSE(again.resolveAllReferences());
  std::ostringstream out;
  again.printErrors(out);
  EXPECT_EQ(out.str(),
            "m.ozm:2:0: identifier declared before: 'E'\nm.ozm:1:0: previous 'E' defined here\n");
}

TEST_F(Resolve, DottedLookupSearchesOnlyTheHeadOutwards) {
  resolveText(
      "namespace N { interface I { enum E { A }; in void e(); } }\n"
      "namespace M { enum F { B }; namespace K { enum G { C }; } }\n");
  const language::RootScope& root = *resolver->getRootScope(ozm::GetRoot(model).getOid());
  const language::NamespaceScope& global =
      *resolver->getNamespaceScope(ozm::GetDefaultNamespace(std::as_const(model))->getOid());
  const auto& n = named<ozm::Namespace>("N");
  const auto& m = named<ozm::Namespace>("M");
  const auto& k = named<ozm::Namespace>("K");
  const language::NamespaceScope& kScope = *resolver->getNamespaceScope(k.getOid());
  using enum Resolver::Search;
  EXPECT_EQ(resolver->lookupCompoundName("N.I.E", global, Outwards),
            named<ozm::EnumTypeDeclaration>("E").getOid());
  // The root knows only the global namespace, whose name is empty.
  EXPECT_EQ(resolver->lookupCompoundName("N.I.E", root, Outwards), NULL_OID);
  // The leading dot makes the head of the name empty, which is the name of the global namespace,
  // so the same lookup now succeeds from the root.
  EXPECT_EQ(resolver->lookupCompoundName(".N.I.E", root, Outwards),
            named<ozm::EnumTypeDeclaration>("E").getOid());
  // N is found two scopes out, past K and M. With Here the search ends at K and finds nothing.
  EXPECT_EQ(resolver->lookupCompoundName("N", kScope, Outwards), n.getOid());
  EXPECT_EQ(resolver->lookupCompoundName("N", kScope, Here), NULL_OID);
  // F is declared around K, not inside it.
  EXPECT_EQ(resolver->lookupCompoundName("K.F", *resolver->getNamespaceScope(m.getOid()), Outwards),
            NULL_OID);
  // The head may be a namespace that encloses the starting scope: from K the search goes out to
  // the global namespace, finds M there and comes back down through K to G.
  EXPECT_EQ(resolver->lookupCompoundName("M.K.G", kScope, Outwards),
            named<ozm::EnumTypeDeclaration>("G").getOid());
  // An event has no scope of its own to look further into.
  EXPECT_EQ(resolver->lookupCompoundName("N.I.e.x", global, Outwards), NULL_OID);
  // A reference lookup also checks the class of what it finds. The same name gives the event when
  // an event is wanted and NULL_OID when a port is.
  EXPECT_EQ(resolver->lookupReference<ozm::EventDeclaration>("N.I.e", global),
            named<ozm::EventDeclaration>("e").getOid());
  EXPECT_EQ(resolver->lookupReference<ozm::PortDeclaration>("N.I.e", global), NULL_OID);
  EXPECT_EQ(Resolver::lookupTypeName("K", kScope), "Namespace");
}

TEST_F(Resolve, CategoryOfANameIsThatOfItsInnermostDeclaration) {
  resolveText(
      "interface I { in void e(); behaviour { bool f = true;\n"
      "  bool g(bool f) { return f; } bool h() { return true; } } }");
  // The scope of g was built by resolveText and is just fetched here. The root passed as parent
  // cannot be what it is linked to, since h and e, found below, are not known there.
  const language::FunctionScope& g =
      *resolver->getFunctionScope(named<ozm::FunctionDeclaration>("g").getOid(),
                                  *resolver->getRootScope(ozm::GetRoot(model).getOid()));
  // The parameter f hides the state variable f, because g's own names are seen before those of the
  // behaviour. The function h comes from the behaviour around g and the event e from the
  // interface, one scope further out.
  EXPECT_EQ(Resolver::lookupTypeName("f", g), "Parameter");
  EXPECT_EQ(Resolver::lookupTypeName("h", g), "Function");
  EXPECT_EQ(Resolver::lookupTypeName("e", g), "Event");
  EXPECT_EQ(Resolver::lookupTypeName("nowhere", g), "");
}

// A compound with one statement and a guard are looked through, so the first two handlers count as
// illegal. The third holds two statements and does not, although each of them is illegal by
// itself.
TEST_F(Resolve, IllegalActionIsFoundBehindGuardsAndSingleCompounds) {
  resolveText(
      "interface I { in void a(); in void b(); in void c(); behaviour {\n"
      "  on a: { illegal; }\n"
      "  on b: [true] illegal;\n"
      "  on c: { illegal; illegal; }\n"
      "} }");
  // The handlers come in text order, so the indices below stand for on a, on b and on c.
  const auto handlers = all<ozm::OnEventStatement>();
  ASSERT_EQ(handlers.size(), 3u);
  EXPECT_TRUE(language::isIllegalAction(handlers[0]->getStatement()));
  EXPECT_TRUE(language::isIllegalAction(handlers[1]->getStatement()));
  EXPECT_FALSE(language::isIllegalAction(handlers[2]->getStatement()));
}

}  // namespace

namespace {

// A name such as r.b(v) is parsed as a plain name and becomes an action once the resolver knows
// that r is a port. The event is then bound to its declaration in I, the interface of that port,
// and the name nodes leave the tree.
TEST_F(Resolve, PortQualifiedNamesBecomeActionsOnTheEventsOfThePortInterface) {
  ASSERT_EQ(resolveText(BASE "component C { provides I p; requires I r; behaviour {\n"
                             "  void f(S v) { r.b(v); }\n"
                             "  on p.a(): { r.a(); f(1); bool k = r.a(); } } }"),
            "");
  EXPECT_TRUE(all<ozm::NameStatement>().empty());
  EXPECT_TRUE(all<ozm::NameExpression>().empty());
  const auto actions = all<ozm::ActionExpression>();
  ASSERT_EQ(actions.size(), 3u);
  for (const ozm::ActionExpression* action : actions) {
    const ozm::EventInstance& instance = action->getEvent();
    EXPECT_EQ(instance.getPort().getDeclarationOid(), named<ozm::PortDeclaration>("r").getOid());
    // The event belongs to the interface and not to the component: it is reached through the
    // declaration of port r, while the instance keeps r itself as its port.
    EXPECT_EQ(instance.getEvent().getDeclaration().getParent().getOid(),
              named<ozm::InterfaceDeclaration>("I").getOid());
    EXPECT_TRUE(instance.getParentheses());
  }
  // The argument moved with the rewrite and names the function's parameter.
  const ozm::EventInstance& withArgument = actions[0]->getEvent();
  ASSERT_EQ(withArgument.getArgumentsSize(), 1u);
  const auto& argument =
      dynamic_cast<const ozm::VariableExpression&>(*withArgument.getArguments()[0]);
  EXPECT_EQ(argument.getVariable().getDeclarationOid(),
            named<ozm::ParameterDeclaration>("v").getOid());
  const auto calls = all<ozm::FunctionCallStatement>();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]->getExpression().getFunction().getDeclarationOid(),
            named<ozm::FunctionDeclaration>("f").getOid());
  EXPECT_EQ(calls[0]->getExpression().getArgumentsSize(), 1u);
  // There are three action expressions but two action statements: the r.a() that gives k its value
  // stays an expression inside the local variable.
  EXPECT_EQ(all<ozm::ActionStatement>().size(), 2u);
}

// D lies in N and E in N.M, and both are written at the port as seen from N. The copies in the
// generated interface must get these same declarations, whatever scope they stand in themselves.
TEST_F(Resolve, AsyncPortParametersAreTypedAsWrittenAtThePort) {
  ASSERT_EQ(resolveText("namespace N { namespace M { extern E $e$; } extern D $d$;\n"
                        "  interface I { in void a(); behaviour { on a: {} } }\n"
                        "  component C { provides I p;\n"
                        "    behaviour { requires ozm.async(D d, M.E e) q; } } }"),
            "");
  // The port's own parameters and their copies in "req" and "ack".
  const auto parameters = all<ozm::ParameterDeclaration>();
  // Two parameters in three places: at the port, in req and in ack.
  ASSERT_EQ(parameters.size(), 6u);
  for (const ozm::ParameterDeclaration* parameter : parameters) {
    const std::string type = parameter->getName() == "d" ? "D" : "E";
    EXPECT_EQ(parameter->getType().getDeclarationOid(),
              named<ozm::DataTypeDeclaration>(type).getOid());
  }
}

// What stands before the last dot decides the result. E.W, N.F.Y and N.F.X name a value through
// its type and become constants; e.V starts from a variable and becomes one node with the variable
// and the value.
TEST_F(Resolve, QualifiedEnumerationNamesBecomeConstantsAndVariableValues) {
  ASSERT_EQ(
      resolveText(BASE "namespace N { enum F { X, Y }; }\n"
                       "interface J { in void a(); behaviour {\n"
                       "  E e = E.W; N.F f = N.F.Y; bool t = e.V; on a: [f == N.F.X] illegal; } }"),
      "");
  const auto constants = all<ozm::EnumConstantExpression>();
  ASSERT_EQ(constants.size(), 3u);
  // Compared as a set, so the test does not depend on the order in which the tree walk meets the
  // three constants.
  OidSet declarations;
  for (const ozm::EnumConstantExpression* constant : constants) {
    declarations.insert(constant->getValue().getDeclarationOid());
  }
  EXPECT_EQ(declarations, (OidSet{named<ozm::EnumValueDeclaration>("W").getOid(),
                                  named<ozm::EnumValueDeclaration>("X").getOid(),
                                  named<ozm::EnumValueDeclaration>("Y").getOid()}));
  const auto values = all<ozm::EnumVariableValueExpression>();
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0]->getVariable().getName(), "e");
  EXPECT_EQ(values[0]->getVariable().getDeclarationOid(),
            named<ozm::VariableDeclaration>("e").getOid());
  EXPECT_EQ(values[0]->getValue().getDeclarationOid(),
            named<ozm::EnumValueDeclaration>("V").getOid());
  // The built-in type is bound like a written one: the reference bool points to a declaration that
  // the model holds, not to a special mark.
  EXPECT_EQ(named<ozm::TypeReference>("bool").getDeclarationOid(),
            ozm::GetBoolTypeDeclaration(model).getOid());
}

// Both triggers pass x, and the handler has to see one variable whichever of them fires. So x gets
// one declaration, typed by the formal S that both events give it; the case with formals of
// different types is an error among the References.
TEST_F(Resolve, TriggersThatPassOneNameShareOneFreeDeclaration) {
  // The component comes first: interfaces are resolved before it all the same.
  ASSERT_EQ(resolveText(BASE "component C { provides T t; behaviour {\n"
                             "  on t.f(x), t.c(x, y <- n): { S u = x; } S n = 0; } }\n"
                             "interface T { in void c(S x, E y); in void f(S x); }"),
            "");
  std::vector<const ozm::VariableExpression*> expressions;
  for (const ozm::VariableExpression* expression : all<ozm::VariableExpression>()) {
    // The filter leaves out the expression for n, the value on the right of the arrow.
    if (expression->getVariable().getName() == "x") expressions.push_back(expression);
  }
  ASSERT_EQ(expressions.size(), 3u);  // two trigger arguments and the handler's use
  const ozm::VariableDeclaration& x = expressions[0]->getVariable().getDeclaration();
  for (const ozm::VariableExpression* expression : expressions) {
    EXPECT_EQ(expression->getVariable().getDeclarationOid(), x.getOid());
  }
  EXPECT_EQ(x.getName(), "x");
  // No parent means that the declaration is no part of the tree. It has to be reached through an
  // expression that refers to it, as was done above.
  EXPECT_EQ(x.tryGetParent(), nullptr);
  EXPECT_EQ(x.getType().getName(), "S");
  EXPECT_EQ(x.getType().getDeclarationOid(), named<ozm::IntTypeDeclaration>("S").getOid());
  // The form y <- n also declares a free variable, here y, with the type of the second formal of
  // t.c. The value n is looked up apart from it and is found although its declaration follows the
  // handler in the text.
  const auto& assigned = *all<ozm::AssignmentExpression>().at(0);
  const ozm::VariableDeclaration& y = assigned.getVariable().getDeclaration();
  EXPECT_EQ(y.getType().getDeclarationOid(), named<ozm::EnumTypeDeclaration>("E").getOid());
  // The value of the assignment is read in the behaviour, where n is a state variable.
  EXPECT_EQ(dynamic_cast<const ozm::VariableExpression&>(assigned.getValue())
                .getVariable()
                .getDeclarationOid(),
            named<ozm::VariableDeclaration>("n").getOid());
}

// Event a has a parameter, yet its trigger in the interface is written without parentheses and
// brings no complaint. The bare name o becomes an action without a port, because the event belongs
// to the interface itself.
TEST_F(Resolve, InterfaceTriggersKeepTheirArgumentsAndNamesBecomeActions) {
  ASSERT_EQ(resolveText(BASE "interface J { in void a(S v); out void o(); behaviour {\n"
                             "  on a: o; on optional: { o; } } }"),
            "");
  EXPECT_TRUE(all<ozm::NameStatement>().empty());
  EXPECT_EQ(all<ozm::ActionStatement>().size(), 2u);
  // The second event as declared, after a. Both actions have to be bound to this very object.
  const ozm::EventDeclaration& o = *named<ozm::InterfaceDeclaration>("J").getEvents()[1];
  for (const ozm::ActionExpression* action : all<ozm::ActionExpression>()) {
    EXPECT_FALSE(action->getEvent().hasPort());
    EXPECT_EQ(action->getEvent().getEvent().getDeclarationOid(), o.getOid());
  }
  // The built-in trigger is the interface's own event, made on first use.
  const ozm::EventReference& optional = named<ozm::EventReference>("optional");
  EXPECT_EQ(optional.getDeclaration().getParent().getOid(),
            named<ozm::InterfaceDeclaration>("J").getOid());
}

// The rewrites of one compound reach it together when the walk leaves it; each new statement
// must stand where its name statement stood, nested compounds included, and a name that is
// refused must stay in its place among them.
TEST_F(Resolve, RewrittenStatementsStandWhereTheirNamesStood) {
  // The refused name is the b in the handler: 35 characters precede it on the third line. The
  // resolution goes on after it, so the o that follows must still be rewritten and stay behind it.
  EXPECT_EQ(resolveText("interface J { in void a(); out void o(); behaviour { bool b = false;\n"
                        "  void f() { o; { o; } f(); }\n"
                        "  on a: { o; b = true; { f(); o; } b; o; } } }"),
            "m.ozm:3:36: Expression with type 'Variable' not allowed here: 'b'\n");
  using Names = std::vector<std::string>;
  // Reduces a compound to the class names of its statements in order, so a rewrite that landed one
  // place off shows as a difference between two lists.
  const auto kinds = [](const ozm::CompoundStatement& compound) {
    Names names;
    for (const ozm::BehaviourStatement* st : compound.getStatements()) {
      names.push_back(st->getClassName());
    }
    return names;
  };
  const ozm::CompoundStatement& body = named<ozm::FunctionDeclaration>("f").getStatement();
  EXPECT_EQ(kinds(body), Names({"ozm::ActionStatement", "ozm::CompoundStatement",
                                "ozm::FunctionCallStatement"}));
  EXPECT_EQ(kinds(*body.getStatements()[1]->asCompoundStatement()),
            Names({"ozm::ActionStatement"}));
  const auto& handler = *all<ozm::OnEventStatement>().front()->getStatement().asCompoundStatement();
  // The fourth entry is the refused b. It keeps its class and its place, with rewritten statements
  // before and after it.
  EXPECT_EQ(kinds(handler),
            Names({"ozm::ActionStatement", "ozm::AssignmentStatement", "ozm::CompoundStatement",
                   "ozm::NameStatement", "ozm::ActionStatement"}));
  EXPECT_EQ(kinds(*handler.getStatements()[2]->asCompoundStatement()),
            Names({"ozm::FunctionCallStatement", "ozm::ActionStatement"}));
  // Every new statement is in the tree, and every one it replaced has left the model.
  EXPECT_EQ(all<ozm::ActionStatement>().size(), 5u);
  EXPECT_EQ(all<ozm::NameStatement>().size(), 1u);
  // A name statement that had been taken out of its compound but not deleted would be left without
  // a parent and show up as a second root.
  EXPECT_EQ(model.getRootOids().size(), 1u);
}

// The checks after the resolver read these orders instead of the trees: a rewritten name that
// the order still held would be a statement the model no longer has.
TEST_F(Resolve, KeptOrdersAreTheTreesAsTheRewritesLeaveThem) {
  std::istringstream in(
      "interface J { in void a(); out void o(); behaviour { bool b = false;\n"
      "  void f() { o; { o; } f(); }\n"
      "  on a: { o; b = true; { f(); o; } b; [b] { on a: o; } if (b) o; else { o; } } } }");
  parser.parseStream(in, "m.ozm", {}, true, false, false);
  language::StatementOrders orders;
  Resolver fresh(model, parser.getFiles());
  // The resolver has to be told before it runs where to keep the orders, since it records them
  // during the walk.
  fresh.keepOrdersIn(orders);
  // The b statement is refused here as well. The orders have to be kept even though the resolution
  // reports failure.
  EXPECT_FALSE(fresh.resolveAllReferences());
  const ozm::BehaviourStatement& function = named<ozm::FunctionDeclaration>("f").getStatement();
  const ozm::BehaviourStatement& behaviour = all<ozm::Behaviour>().front()->getStatement();
  // The function body and the behaviour's statement are two separate trees. Each has its own
  // order, found by the OID of its top statement.
  for (const ozm::BehaviourStatement* top : {&function, &behaviour}) {
    const std::optional<language::StatementOrder> kept = orders.find(top->getOid());
    ASSERT_TRUE(kept.has_value());
    // Read afresh from the rewritten tree, as the measure for the order that the resolver kept
    // while it was changing that tree.
    const language::StatementOrder read(*top);
    // The sizes must match before the comparison below, because std::equal with three iterators
    // reads as many kept statements as the fresh order has.
    ASSERT_EQ(kept->size(), read.size());
    EXPECT_TRUE(
        std::equal(read.statements().begin(), read.statements().end(), kept->statements().begin()));
    // Kind and subtree end are kept beside the statements. Both could be stale after a rewrite
    // even if the statement pointers were right, so they are compared position by position.
    for (std::size_t position = 0; position < read.size(); ++position) {
      EXPECT_EQ(kept->kind(position), read.kind(position)) << "at " << position;
      EXPECT_EQ(kept->subtreeEnd(position), read.subtreeEnd(position)) << "at " << position;
    }
  }
}

TEST_F(Resolve, SameNamedNamespacesOfTwoTextsMergeAtEveryDepth) {
  std::istringstream first(
      "namespace A { interface I { in void e(); } namespace B { enum F { X }; } }");
  // Just parsed, into the same model that resolveText fills next. The resolver therefore sees two
  // namespaces A, each with a B, coming from two files.
  parser.parseStream(first, "one.ozm", {}, true, false, false);
  ASSERT_EQ(
      resolveText("namespace A { interface J { in void e(); } namespace B { enum G { Y }; } }\n"
                  "component C { provides A.I p; provides A.J q; behaviour {\n"
                  "  A.B.F f = A.B.F.X; A.B.G g = A.B.G.Y; } }"),
      "");
  const auto namespacesA = all<ozm::Namespace>();
  std::vector<const ozm::Namespace*> as, bs;
  for (const ozm::Namespace* ns : namespacesA) {
    if (ns->getName() == "A") as.push_back(ns);
    if (ns->getName() == "B") bs.push_back(ns);
  }
  ASSERT_EQ(as.size(), 2u);
  ASSERT_EQ(bs.size(), 2u);
  // The first A now holds both interfaces. The second one stays in the tree but is emptied of
  // models and namespaces.
  EXPECT_EQ(as[0]->getModels().size(), 2u);
  EXPECT_TRUE(as[1]->getModels().empty());
  EXPECT_TRUE(as[1]->getNamespaces().empty());
  // The second B is still in the tree although the second A has no namespaces left, so it has
  // moved; its enumeration G now belongs to the first B beside F.
  EXPECT_EQ(bs[0]->getTypes().size(), 2u);
  EXPECT_TRUE(bs[1]->getTypes().empty());
  // References written after the merge find J and G through the first A and the first B, where
  // these did not stand when they were parsed.
  EXPECT_EQ(named<ozm::InterfaceReference>("A.J").getDeclarationOid(),
            named<ozm::InterfaceDeclaration>("J").getOid());
  EXPECT_EQ(named<ozm::TypeReference>("A.B.G").getDeclarationOid(),
            named<ozm::EnumTypeDeclaration>("G").getOid());
}

// The target is A's X and the list is A and B. Sub-namespaces in the list that are also called X
// hand their content to the target, so J and F move over. Y has another name and stays in B.
TEST_F(Resolve, OneNamespaceTakesOverTheSameNamedSubNamespacesOfAList) {
  resolveText(
      "namespace A { namespace X { interface I { in void e(); } } }\n"
      "namespace B { namespace X { interface J { in void e(); } enum F { V }; } "
      "namespace Y { } }");
  const auto& a = named<ozm::Namespace>("A");
  const auto& b = named<ozm::Namespace>("B");
  // Both OIDs are taken before the merge, as the second X will be gone from the model afterwards
  // and could not be asked.
  const OID firstX = a.getNamespaces()[0]->getOid();
  const OID secondX = b.getNamespaces()[0]->getOid();
  ozm::Namespace target(*a.getNamespaces()[0]);
  resolver->mergeNamespacesWith(target,
                                ozm::GetDefaultNamespace(std::as_const(model))->getNamespaces());
  EXPECT_EQ(model.tryFind(secondX), nullptr);
  ASSERT_EQ(b.getNamespaces().size(), 1u);
  EXPECT_EQ(b.getNamespaces()[0]->getName(), "Y");
  EXPECT_EQ(named<ozm::InterfaceDeclaration>("J").getParent().getOid(), firstX);
  EXPECT_EQ(named<ozm::EnumTypeDeclaration>("F").getParent().getOid(), firstX);
  EXPECT_EQ(named<ozm::InterfaceDeclaration>("I").getParent().getOid(), firstX);
}

TEST_F(Resolve, ResolvingAgainChangesNothing) {
  const std::string text = BASE
      "component C { provides I p; behaviour { S n = 0;\n"
      "  on p.b(x): { n = x; p.o(); } } }";
  ASSERT_EQ(resolveText(text), "");
  // Counts the tree after the first resolution. A second run that rewrote a statement into a new
  // one and kept the old, or added built-in content again, would change the number.
  const std::size_t objects = model.getTreeVec(ozm::GetRoot(model)).size();
  Resolver again(model, parser.getFiles());
  EXPECT_TRUE(again.resolveAllReferences());
  EXPECT_FALSE(again.hasErrors());
  EXPECT_EQ(model.getTreeVec(ozm::GetRoot(model)).size(), objects);
}

TEST_F(Resolve, AddingTheBuiltinNamespaceChangesNothing) {
  ASSERT_EQ(resolveText(BASE "interface J { in void a(); }"), "");
  const std::size_t objects = model.getTreeVec(ozm::GetRoot(model)).size();
  // Called here once more by hand, on a model that has been resolved already. It must cope with
  // the content it finds, without adding objects and without reporting a repeated name.
  resolver->addBuiltinNamespace(ozm::GetRoot(model));
  EXPECT_FALSE(resolver->hasErrors());
  EXPECT_EQ(model.getTreeVec(ozm::GetRoot(model)).size(), objects);
}

TEST_F(Resolve, SetDeclarationIsNotLookedUpAgain) {
  ASSERT_EQ(resolveText(BASE "interface J { in void a(); behaviour { S n = 0; } }"), "");
  const ozm::TypeReference& type = named<ozm::TypeReference>("S");
  ozm::TypeReference renamed(type);
  // Changes the name and leaves the declaration that was bound earlier, so name and declaration no
  // longer fit together.
  renamed.setName("Nowhere");
  model.update(renamed);
  // No lookup could succeed here, as there is no type called Nowhere. The result is true because
  // the reference already has its declaration.
  EXPECT_TRUE(resolver->resolve(type, *resolver->getRootScope(ozm::GetRoot(model).getOid())));
}

// An object of the plain base class matches none of the statement kinds that the resolver tells
// apart. That is a fault in the calling code and not in the text, so it is thrown and does not go
// into the list of problems.
TEST_F(Resolve, UnknownStatementClassIsAnInternalFault) {
  resolveText("");
  const auto& statement = model.createRecursiveAndCast<ozm::BehaviourStatement>();
  language::LocalVariablesScope scope;
  try {
    resolver->resolveReferencesBehaviourStatement(statement, scope);
    FAIL();
  } catch (const om::OMException& e) {
    EXPECT_STREQ(e.what(),
                 "unexpected statement type in resolveReferencesBehaviourStatement: "
                 "ozm::BehaviourStatement");
  }
}

TEST_F(Resolve, EventInstanceOutsideEveryModelIsAnInternalFault) {
  resolveText("");
  // Created on its own, without a component or interface around it. The resolver looks for the
  // enclosing model among the parents and throws when there is none.
  ozm::EventInstance instance(model.createRecursiveAndCast<ozm::EventInstance>());
  ozm::EventReference event(instance.getEvent());
  event.setName("e");
  model.update(event);
  language::LocalVariablesScope scope;
  try {
    resolver->resolve(instance, scope, true);
    FAIL();
  } catch (const om::OMException& e) {
    EXPECT_STREQ(e.what(), "Object doesn't have parent of type ozm::ModelDeclaration");
  }
}

/// Expression nodes that the parser never makes itself, built by hand.
class ResolveBuilt : public Resolve {
 protected:
  // The empty text gives the tests a resolver and a model that is ready to take nodes. The nodes
  // are not hung below the root and have no file, so their problems are printed with nothing
  // before the colon.
  ResolveBuilt() { resolveText(""); }

  template <class T>
  T make() {
    // Creates the object in the model together with its parts, so that a new call already has a
    // function reference to name. The result is a copy: changes to it need model.update before the
    // resolver can see them.
    return T(model.createRecursiveAndCast<T>());
  }
  template <class Ref>
  OID named(const Ref& ref, const std::string& name) {
    // Commits the renamed reference at once, so the object that owns it needs no update for this.
    // The function hides the named of Resolve, which cannot be called unqualified in the tests of
    // this class.
    Ref copy(ref);
    copy.setName(name);
    model.update(copy);
    return copy.getOid();
  }
  OID nameExpression(const std::string& name) {
    auto expression = make<ozm::NameExpression>();
    expression.setName(name);
    model.update(expression);
    return expression.getOid();
  }
  /// The problems that resolving the committed expression adds.
  std::string resolveExpression(OID expression) {
    language::LocalVariablesScope scope;
    // The resolver keeps its problems from one call to the next. Success is therefore judged by
    // whether their number grew, and the returned text still begins with those of earlier calls in
    // the same test.
    const std::size_t before = resolver->getErrors().size();
    const bool ok = resolver->resolveReferencesExpression(
        om::AsType<ozm::Expression>(model.find(expression)), scope);
    std::ostringstream out;
    resolver->printErrors(out);
    EXPECT_EQ(ok, resolver->getErrors().size() == before);
    return out.str();
  }
};

TEST_F(ResolveBuilt, CallArgumentsAreResolvedAlsoWhenTheFunctionIsNot) {
  auto call = make<ozm::FunctionCallExpression>();
  named(call.getFunction(), "nowhere");
  // The argument is committed by nameExpression first, because the call refers to it by OID.
  call.addToArguments(nameExpression("u"));
  model.update(call);
  EXPECT_EQ(resolveExpression(call.getOid()),
            ": undefined Function reference: 'nowhere'\n: Undefined identifier: 'u'\n");
}

// The resolver itself makes enumeration constants with their declaration set, so one without it is
// reported as unexpected even though the name looks normal. A bare action whose event cannot be
// found is reported as undeclared.
TEST_F(ResolveBuilt, UnboundConstantsAndUnknownBareActionsAreReported) {
  auto constant = make<ozm::EnumConstantExpression>();
  named(constant.getValue(), "E.V");
  model.update(constant);
  EXPECT_EQ(resolveExpression(constant.getOid()),
            ": Unexpected error.... unresolved EnumConstantExpression found: 'E.V'\n");
  auto action = make<ozm::ActionExpression>();
  named(action.getEvent().getEvent(), "q");
  // The first line is left over from the constant above; the problem of the action comes after it.
  EXPECT_EQ(resolveExpression(action.getOid()),
            ": Unexpected error.... unresolved EnumConstantExpression found: 'E.V'\n"
            ": undeclared Event reference: 'q'\n");
}

TEST_F(Resolve, QualifiedRestOfANameIsSearchedFromTheQualifyingScope) {
  std::istringstream in(
      "namespace N { enum E { V }; }\n"
      "interface I { in void a(); behaviour { N.E e = N.E.V; } }");
  parser.parseStream(in, "m.ozm", {}, true, false, false);
  Resolver fresh(model, parser.getFiles());
  // Builds the tables and stops there. A full resolution would already have replaced the name
  // expression that this test hands over itself.
  ASSERT_TRUE(fresh.buildRootSymbolTable(ozm::GetRoot(model)));
  const ozm::NameExpression& expression = named<ozm::NameExpression>("N.E.V");
  const language::NamespaceScope& n = *fresh.getNamespaceScope(named<ozm::Namespace>("N").getOid());
  // The caller has already used up N, so the rest E.V is searched in N's scope. The expression
  // passed along still carries the full name, and the new constant keeps it: N.E.V.
  EXPECT_TRUE(fresh.resolveReferencesNameExpression(expression, "E.V", n));
  const auto constants = all<ozm::EnumConstantExpression>();
  ASSERT_EQ(constants.size(), 1u);
  EXPECT_EQ(constants[0]->getValue().getName(), "N.E.V");
  EXPECT_EQ(constants[0]->getValue().getDeclarationOid(),
            named<ozm::EnumValueDeclaration>("V").getOid());
}

// Runs the steps of a resolution one by one, in the order they depend on each other: tables,
// interfaces, the port, then the handler. Without the port's interface p.a could not be found, and
// without the type of the formal v the argument x would have none to take over.
TEST_F(Resolve, OnEventStatementBindsItsTriggersBeforeItsHandler) {
  std::istringstream in(
      "subint S { 0 .. 3 };\ninterface I { in void a(S v); }\n"
      "component C { provides I p; behaviour { on p.a(x): { S y = x; } } }");
  parser.parseStream(in, "m.ozm", {}, true, false, false);
  Resolver fresh(model, parser.getFiles());
  const ozm::Root& root = ozm::GetRoot(model);
  ASSERT_TRUE(fresh.buildRootSymbolTable(root));
  // The formal's type is bound by the interface walk, which a handler relies on.
  for (const ozm::Namespace* ns : root.getNamespaces()) {
    ASSERT_TRUE(
        fresh.resolveReferencesNamespaceInterfaces(*ns, *fresh.getRootScope(root.getOid())));
  }
  const ozm::ComponentDeclaration& component = named<ozm::ComponentDeclaration>("C");
  const language::NamespaceScope& global =
      *fresh.getNamespaceScope(ozm::GetDefaultNamespace(std::as_const(model))->getOid());
  // Binds p to I, so that the trigger p.a can be followed to the event.
  ASSERT_TRUE(fresh.resolve(component.getPorts()[0]->getInterface(), global));
  // The scope exists since the tables were built; the parent given here is not used.
  language::LocalVariablesScope& scope =
      *fresh.getBehaviourScope(component.tryGetBehaviour()->getOid(), global);
  const ozm::OnEventStatement& onEvent = *all<ozm::OnEventStatement>().at(0);
  // The trigger comes first and declares x. The handler then finds x when it reads the initial
  // value of y; in the other order x would be undefined there.
  EXPECT_TRUE(fresh.resolveReferencesOnEventStatement(onEvent, scope));
  EXPECT_FALSE(fresh.hasErrors());
  const ozm::VariableDeclaration& x =
      all<ozm::VariableExpression>().at(0)->getVariable().getDeclaration();
  EXPECT_EQ(x.getType().getDeclarationOid(), named<ozm::IntTypeDeclaration>("S").getOid());
  // Covers both the argument in the trigger and the use in the handler.
  for (const ozm::VariableExpression* use : all<ozm::VariableExpression>()) {
    EXPECT_EQ(use->getVariable().getDeclarationOid(), x.getOid());
  }
}

// Puts copies of a part one after another; zero times gives an empty text.
std::string repeated(const std::string& part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

// Enough levels that a walk with one or more stack frames per level would risk running out of
// stack.
const int Depth = 10000;

class DeepResolve : public Resolve, public ::testing::WithParamInterface<ErrorCase> {};

// The result is compared as for the small texts, so getting through is not enough: the names on
// the deepest level have to be resolved correctly too.
TEST_P(DeepResolve, TenThousandLevelsResolveWithoutExhaustingTheStack) {
  EXPECT_EQ(resolveText(GetParam().text), GetParam().errors);
}

// Nests the right operand of the conjunction 10000 times, which gives 10001 uses of b to bind.
// These texts are constants of the namespace because an ErrorCase keeps just a pointer to the
// characters.
const std::string DeepNames =
    "interface I { in void e(); behaviour { bool b = true; bool c = " + repeated("b && (", Depth) +
    "b" + repeated(")", Depth) + "; } }";
// Each compound declares its own v inside the one before. Repeating a name of an outer compound is
// accepted, as the expected output is empty, and the guard at the bottom sees 10000 scopes around
// it.
const std::string DeepLocals =
    "interface I { in void e(); behaviour { on e: " + repeated("{ bool v = true; ", Depth) +
    "[v] illegal;" + repeated(" }", Depth) + " } }";
const std::string DeepNamespaces = repeated("namespace N { ", Depth) +
                                   "interface I { in void e(); } component C { provides I p; }" +
                                   repeated(" }", Depth);
// The start of the text takes 48 characters and the negations 20000, so u stands at column 20049,
// the one expected below.
const std::string DeepUndefined =
    "interface I { in void e(); behaviour { bool c = " + repeated("!(", Depth) + "u" +
    repeated(")", Depth) + "; } }";

// The last case makes sure that a problem on the deepest level is still reported, once and at its
// exact place, and is not lost on the way back up.
INSTANTIATE_TEST_SUITE_P(
    Nesting, DeepResolve,
    ::testing::Values(ErrorCase{"NamesInConjunctions", DeepNames.c_str(), ""},
                      ErrorCase{"LocalsInCompounds", DeepLocals.c_str(), ""},
                      ErrorCase{"Namespaces", DeepNamespaces.c_str(), ""},
                      ErrorCase{"UndefinedNameUnderNegations", DeepUndefined.c_str(),
                                "m.ozm:1:20049: Undefined identifier: 'u'\n"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

}  // namespace
