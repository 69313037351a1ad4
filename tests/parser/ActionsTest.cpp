// The model-building actions called directly: names, locations, flags, skip rules and the
// problems they record.
#include <gtest/gtest.h>

#include "ParserFixture.h"
#include "ozm/BuiltinContent.h"
#include "tests/CaseNames.h"

namespace {

using language::location;
using language::Parser;

// Calls the construct methods directly with made-up positions. Parts are built first and handed on
// by identity, as in a bottom-up parse. Where a method takes three positions, the results checked
// below show the element's begin coming from the first and its reported place from the third.
class Actions : public parsertest::ParserFixture {
 protected:
  // Makes an enum with the single value X. If nm has more than one part, the result is the
  // outermost namespace around the enum and not the enum itself, so callers must read it as a
  // namespace. The third position is fixed at 1:6, whatever positions nm carries.
  OID enumeration(language::Parser& p, const language::NameVec& nm) {
    const OidVec values{
        p.constructEnumValueDeclaration(at(1, 1, 2), at(1, 1, 2), at(1, 1, 2), name("X", 1, 1))};
    return p.constructEnumTypeDeclaration(at(1, 1, 30), at(1, 1, 30), at(1, 6, 9), nm, values);
  }
  // Gives NULL_OID when the parser's skip rule for components holds, so callers can pass the
  // result straight on as a missing clause.
  OID behaviour(language::Parser& p) {
    const OID statement = p.constructIllegalStatement(at(3, 5, 12), at(3, 12, 13), at(3, 5, 12));
    return p.constructBehaviour(at(2, 3, 12), at(4, 3, 4), at(2, 3, 12), language::Name(),
                                OidVec{statement});
  }
  // A system without content. It too comes back as NULL_OID, when the parser leaves out imported
  // parts.
  OID system(language::Parser& p) {
    return p.constructSystem(at(5, 3, 9), at(6, 3, 4), at(5, 3, 9), OidVec());
  }
  // Builds component C, named at 1:11. NULL_OID for b or s means that the clause is absent.
  const ozm::ComponentDeclaration& component(language::Parser& p, OID b, OID s) {
    return get<ozm::ComponentDeclaration>(p.constructComponentDeclaration(
        at(1, 1, 10), at(7, 1, 2), at(1, 11, 12), {name("C", 1, 11)}, OidVec(), b, s));
  }
};

TEST_F(Actions, TopLevelEntriesAreFiledByClassIntoTheGlobalNamespace) {
  const OID native = parser.constructNativeStatement(at(1, 1, 5), at(1, 1, 5), at(1, 1, 5), "$n$");
  const OID type = enumeration(parser, {name("E", 1, 6)});
  // No object has this identity. The call must get past it and still file the other two entries.
  const OID bogus = 999999;
  const OID global = parser.constructAllTypesAndModels({native, type, bogus});
  const ozm::Namespace& space = get<ozm::Namespace>(global);
  // No namespace is made for the top level: the entries go into the model's default one, and that
  // is what comes back.
  EXPECT_EQ(&space, ozm::GetDefaultNamespace(std::as_const(model)));
  EXPECT_EQ(space.getNativeStatements().size(), 1u);
  ASSERT_EQ(space.getTypes().size(), 1u);
  EXPECT_EQ(where(*space.getTypes()[0]), "a.ozm:1:6");
}

// The name a.b becomes two nested namespaces. The call returns the outer one, and the entries go
// into the innermost. Column 13 for b can only come from its own name part, as the position passed
// for the whole name starts at 11.
TEST_F(Actions, DottedNamespaceNestsAndEachLevelCarriesItsPart) {
  const OID type = enumeration(parser, {name("E", 2, 8)});
  const OID outer = parser.constructNamespaceDeclaration(
      at(1, 1, 10), at(3, 1, 2), at(1, 11, 14), {name("a", 1, 11), name("b", 1, 13)}, {type});
  const ozm::Namespace& a = get<ozm::Namespace>(outer);
  EXPECT_EQ(a.getName(), "a");
  EXPECT_EQ(where(a), "a.ozm:1:11");
  ASSERT_EQ(a.getNamespaces().size(), 1u);
  const ozm::Namespace& b = *a.getNamespaces()[0];
  EXPECT_EQ(b.getName(), "b");
  EXPECT_EQ(where(b), "a.ozm:1:13");
  ASSERT_EQ(b.getTypes().size(), 1u);
  EXPECT_EQ(b.getTypes()[0]->getName(), "E");
  EXPECT_FALSE(parser.hasErrors());
}

// The leading dot is passed as a first part without text. It is reported, but building goes on,
// and the enum ends up inside a namespace of that name.
TEST_F(Actions, LeadingDotIsReportedOnceAtThePositionAndNamesAnEmptyNamespace) {
  const OID outer = enumeration(parser, {name("", 1, 6), name("E", 1, 7)});
  const ozm::Namespace& wrapper = get<ozm::Namespace>(outer);
  EXPECT_EQ(wrapper.getName(), "");
  ASSERT_EQ(wrapper.getTypes().size(), 1u);
  // The enum is placed at column 6, the third position passed in, although its own name part sits
  // at column 7.
  EXPECT_EQ(where(*wrapper.getTypes()[0]), "a.ozm:1:6");
  EXPECT_EQ(printedErrors(), "a.ozm:1:6: syntax error, name cannot start with '.'\n");
}

// The first two fields choose the clauses that are passed in, and the other two are the expected
// outcome. errors is compared with the complete printed output, so an extra message fails the row
// as well.
struct ForeignCase {
  bool withBehaviour, withSystem, foreign;
  const char* errors;
};

// GoogleTest finds this function by argument-dependent lookup when it prints a parameter. The rows
// come out as foreign, behaviourown, systemown and behavioursystemown, so no two look alike.
void PrintTo(const ForeignCase& c, std::ostream* out) {
  *out << (c.withBehaviour ? "behaviour" : "") << (c.withSystem ? "system" : "")
       << (c.foreign ? "foreign" : "own");
}

// Actions is already a test fixture, so the parameter is added through WithParamInterface;
// TestWithParam would bring in a second Test base.
class ComponentClauses : public Actions, public ::testing::WithParamInterface<ForeignCase> {};

// A component is foreign just when it has neither clause. With both, the problem is reported at
// the component's name, and both clauses stay attached all the same.
TEST_P(ComponentClauses, ForeignOnlyWithoutClausesAndBothClausesAreReported) {
  const ForeignCase& c = GetParam();
  const OID b = c.withBehaviour ? behaviour(parser) : NULL_OID;
  const OID s = c.withSystem ? system(parser) : NULL_OID;
  const ozm::ComponentDeclaration& built = component(parser, b, s);
  EXPECT_EQ(built.getForeign(), c.foreign);
  EXPECT_EQ(built.hasBehaviour(), c.withBehaviour);
  EXPECT_EQ(built.hasSystem(), c.withSystem);
  EXPECT_FALSE(built.getImported());
  EXPECT_EQ(printedErrors(), c.errors);
  // The mark is consumed: the next component without clauses is foreign again.
  EXPECT_TRUE(component(parser, NULL_OID, NULL_OID).getForeign());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ComponentClauses,
    ::testing::Values(
        ForeignCase{false, false, true, ""}, ForeignCase{true, false, false, ""},
        ForeignCase{false, true, false, ""},
        ForeignCase{true, true, false,
                    "a.ozm:1:11: syntax error, component cannot have both behaviour and system "
                    "clause\n"}),
    testnames::PrintedCase());

// The first two fields are the mode a sub-parser is built with, and the skip fields say which of
// its two rules must then hold.
struct ImportCase {
  Parser::Imported imported;
  bool behaviourFlag;
  bool skipComponent, skipImported;
};

// The mode is printed as its number, followed by a word when the flag is set. The table holds each
// combination once, so the printed rows differ.
void PrintTo(const ImportCase& c, std::ostream* out) {
  *out << "imported" << static_cast<int>(c.imported) << (c.behaviourFlag ? "behaviour" : "");
}

class SkipRules : public Actions, public ::testing::WithParamInterface<ImportCase> {};

// The two rules act on different clauses: skipComponent on behaviours and skipImported on systems.
// While a rule holds, the matching construct method gives NULL_OID instead of an object.
TEST_P(SkipRules, SubParserLeavesOutWhatItsModeSays) {
  const ImportCase& c = GetParam();
  // The sub-parser works on the same model as the outer parser and takes its files, so what it
  // builds can be read back through the fixture.
  Parser sub(model, parser.getFiles(), c.imported, c.behaviourFlag);
  sub.m_StreamName = "a.ozm";
  EXPECT_EQ(sub.skipComponent(), c.skipComponent);
  EXPECT_EQ(sub.skipImported(), c.skipImported);
  EXPECT_EQ(behaviour(sub) == NULL_OID, c.skipComponent);
  EXPECT_EQ(system(sub) == NULL_OID, c.skipImported);
  const OID b = behaviour(sub);
  const ozm::ComponentDeclaration& built = component(sub, b, NULL_OID);
  EXPECT_TRUE(built.getImported());
  // When the behaviour was skipped, the component arrives with neither clause, which would make it
  // foreign in the top-level parser. An imported one must not be marked so.
  EXPECT_FALSE(built.getForeign());
  EXPECT_EQ(built.hasBehaviour(), !c.skipComponent);
}

// With the flag set, neither rule holds in either mode. Without it, systems are left out in both
// modes and behaviours only under iComponent.
INSTANTIATE_TEST_SUITE_P(Table, SkipRules,
                         ::testing::Values(ImportCase{Parser::iUsable, false, false, true},
                                           ImportCase{Parser::iComponent, false, true, true},
                                           ImportCase{Parser::iComponent, true, false, false},
                                           ImportCase{Parser::iUsable, true, false, false}),
                         testnames::PrintedCase());

// The flag that changes the rules of a sub-parser has no effect on the top-level one, which skips
// nothing with either value.
TEST_F(Actions, TopLevelParserSkipsNothing) {
  for (bool flag : {false, true}) {
    parser.m_Behaviour = flag;
    EXPECT_FALSE(parser.skipComponent());
    EXPECT_FALSE(parser.skipImported());
  }
}

// In this mode behaviours are still built, so there is one to keep. The interface must be marked
// as imported without losing it.
TEST_F(Actions, ImportedInterfaceKeepsItsBehaviour) {
  Parser sub(model, parser.getFiles(), Parser::iUsable, false);
  sub.m_StreamName = "a.ozm";
  const OID b = behaviour(sub);
  const auto& intf = get<ozm::InterfaceDeclaration>(sub.constructInterfaceDeclaration(
      at(1, 1, 10), at(7, 1, 2), at(1, 11, 12), {name("I", 1, 11)}, OidVec(), b));
  EXPECT_TRUE(intf.getImported());
  EXPECT_TRUE(intf.hasBehaviour());
}

// The top-level parser has no skip rule in force, so both clauses are really built. The behaviour
// is let go only when the component is made: it stays in the model, but without a parent.
TEST_F(Actions, ImportedDirectiveDetachesTheBehaviourButKeepsTheSystem) {
  // This has to come before the component is built, as it affects what follows: the component is
  // then marked as imported and gets lib.ozm as its file.
  parser.handleImportedClause("lib.ozm", at(1, 1, 20));
  const OID b = behaviour(parser);
  const OID s = system(parser);
  const ozm::ComponentDeclaration& built = component(parser, b, s);
  EXPECT_TRUE(built.getImported());
  EXPECT_FALSE(built.hasBehaviour());
  EXPECT_TRUE(built.hasSystem());
  EXPECT_FALSE(get<ozm::Behaviour>(b).hasParent());
  EXPECT_EQ(built.getFile().getName(), "lib.ozm");
}

// The dotted name x.T makes the type arrive wrapped in a namespace, which an interface doesn't
// accept. It is reported at 3:8, the place of x, and left out, while the interface itself is still
// built.
TEST_F(Actions, DottedTypeInsideAnInterfaceIsReportedAndDropped) {
  const OID wrapper = enumeration(parser, {name("x", 3, 8), name("T", 3, 10)});
  const auto& intf = get<ozm::InterfaceDeclaration>(parser.constructInterfaceDeclaration(
      at(1, 1, 10), at(7, 1, 2), at(1, 11, 12), {name("I", 1, 11)}, {wrapper}, NULL_OID));
  EXPECT_TRUE(intf.getTypes().empty());
  EXPECT_EQ(printedErrors(), "a.ozm:3:8: syntax error, compound name not allowed here\n");
}

// The last part of a.b.e names the event, and the parts before it, joined by dots, name the port.
// The port spans columns 4 to 7: it begins where a does and ends just after b at column 6.
TEST_F(Actions, EventInstanceSplitsPortAndEventAndChecksItsArguments) {
  const OID x = parser.constructNamedExpression(at(2, 12, 13), at(2, 12, 13), at(2, 12, 13),
                                                language::Compound({name("x", 2, 12)}));
  const OID three =
      parser.constructIntConstantExpression(at(2, 15, 16), at(2, 15, 16), at(2, 15, 16), 3);
  // A call form only refers to its parts: they outlive it here.
  const language::NameVec parts{name("a", 2, 4), name("b", 2, 6), name("e", 2, 8)};
  // The plain name x is accepted as an argument. The constant is not, and is reported at its own
  // column 15, but the event instance is still built.
  const OidVec args{x, three};
  const language::Compound comp(parts, args);
  const auto& instance = get<ozm::EventInstance>(
      parser.constructEventInstance(at(2, 4, 17), at(2, 4, 17), at(2, 4, 17), comp));
  EXPECT_EQ(instance.getName(), "a.b.e");
  EXPECT_TRUE(instance.getParentheses());
  EXPECT_EQ(instance.getPort().getName(), "a.b");
  EXPECT_EQ(instance.getPort().getBeginColumn(), 4);
  EXPECT_EQ(instance.getPort().getEndColumn(), 7);
  EXPECT_EQ(instance.getEvent().getName(), "e");
  EXPECT_EQ(where(instance.getEvent()), "a.ozm:2:8");
  EXPECT_EQ(printedErrors(), "a.ozm:2:15: syntax error, expression not allowed here\n");
}

// A reply accepts a port name of one part. A longer one is reported at its first part, yet kept
// whole as p.q; with no parts at all the reply has no port.
TEST_F(Actions, ReplyWithDottedPortIsReportedAtItsStart) {
  const auto& reply = get<ozm::ReplyStatement>(parser.constructReplyStatement(
      at(4, 5, 8), at(4, 20, 21), at(4, 5, 8), {name("p", 4, 5), name("q", 4, 7)}, NULL_OID));
  EXPECT_EQ(reply.getPort().getName(), "p.q");
  EXPECT_EQ(printedErrors(), "a.ozm:4:5: syntax error, compound name not allowed here\n");
  const auto& plain = get<ozm::ReplyStatement>(
      parser.constructReplyStatement(at(5, 5, 10), at(5, 12, 13), at(5, 5, 10), {}, NULL_OID));
  EXPECT_FALSE(plain.hasPort());
}

// In c.* the star sets the wildcard and c names the component, while the single part p names a
// port. Each end takes its place from its first part.
TEST_F(Actions, BindingEndsCarryTheirPartsLocations) {
  const auto& binding = get<ozm::BindingStatement>(
      parser.constructBindingStatement(at(3, 5, 15), at(3, 15, 16), at(3, 12, 13),
                                       {name("c", 3, 5), name("*", 3, 7)}, {name("p", 3, 12)}));
  EXPECT_TRUE(binding.getLeft().getWildcard());
  EXPECT_EQ(binding.getLeft().getComponent().getName(), "c");
  EXPECT_EQ(where(binding.getLeft().getComponent()), "a.ozm:3:5");
  EXPECT_EQ(where(binding.getLeft()), "a.ozm:3:5");
  EXPECT_EQ(binding.getRight().getPort().getName(), "p");
  EXPECT_EQ(where(binding.getRight()), "a.ozm:3:12");
  // The binding itself is placed at column 12, from the third position, although it begins at
  // column 5.
  EXPECT_EQ(where(binding), "a.ozm:3:12");
  EXPECT_EQ(binding.getBeginColumn(), 5);
}

// Both ports are built and both end up in the behaviour, in the order given. They differ in the
// interface: the one for ozm.async is bound to a declaration, and the one for x.y stays without
// and is reported.
TEST_F(Actions, InternalPortsOtherThanAsyncAreRefusedButKept) {
  const OID other = parser.constructInternalDeclaration(at(2, 5, 30), at(2, 30, 31), at(2, 14, 17),
                                                        {name("x", 2, 14), name("y", 2, 16)},
                                                        name("q", 2, 18), OidVec());
  const OID async = parser.constructInternalDeclaration(at(3, 5, 30), at(3, 30, 31), at(3, 14, 23),
                                                        {name("ozm", 3, 14), name("async", 3, 18)},
                                                        name("r", 3, 24), OidVec());
  const auto& b = get<ozm::Behaviour>(parser.constructBehaviour(
      at(1, 3, 12), at(4, 3, 4), at(1, 3, 12), language::Name(), {other, async}));
  ASSERT_EQ(b.getInternals().size(), 2u);
  EXPECT_FALSE(b.getInternals()[0]->getInterface().hasDeclaration());
  EXPECT_TRUE(b.getInternals()[1]->getInterface().hasDeclaration());
  EXPECT_EQ(printedErrors(), "a.ozm:2:14: Only 'ozm.async' allowed: 'x.y'\n");
  // No statement was passed in, yet the behaviour has a top statement, placed where the behaviour
  // itself is.
  EXPECT_EQ(where(b.getStatement()), "a.ozm:1:3");
}

// Of the three entries only the variable stays, wrapped in a statement that takes over its place.
// The type and the inner function are each reported and left out, and the outer function is still
// built.
TEST_F(Actions, FunctionBodyWrapsVariablesAndRefusesDeclarations) {
  const OID variable = parser.constructVariableDeclaration(
      at(2, 5, 9), at(2, 12, 13), at(2, 10, 11), {name("bool", 2, 5)}, name("v", 2, 10), NULL_OID);
  const OID type = enumeration(parser, {name("E", 3, 10)});
  const OID inner = parser.constructFunctionDeclaration(
      at(4, 5, 9), at(4, 15, 16), at(4, 10, 11), {name("void", 4, 5)}, name("g", 4, 10), {}, {});
  const auto& f = get<ozm::FunctionDeclaration>(parser.constructFunctionDeclaration(
      at(1, 3, 7), at(5, 3, 4), at(1, 8, 9), {name("bool", 1, 3)}, name("f", 1, 8), {},
      {variable, type, inner}));
  ASSERT_EQ(f.getStatement().getStatements().size(), 1u);
  EXPECT_EQ(where(*f.getStatement().getStatements()[0]), "a.ozm:2:10");
  EXPECT_EQ(where(f.getReturnType()), "a.ozm:1:3");
  // The first message says 1:6 and not 3:10, because enumeration passes a fixed third position,
  // whatever place the name has.
  EXPECT_EQ(printedErrors(),
            "a.ozm:1:6: syntax error, unexpected type declaration\n"
            "a.ozm:4:10: syntax error, unexpected function declaration\n");
}

}  // namespace
