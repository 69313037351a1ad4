// The well-formedness rules on small models: each case is a model text and the error list that
// the pass prints for it, in order.
#include <gtest/gtest.h>

#include <string>

#include "tests/parser/WellformednessFixture.h"

namespace parsertest {
namespace {

// One row of a rule table: name becomes the suffix of the test name, text goes through load() and
// the pass, and errors is the whole print expected from it. The members are bare pointers, so a
// row must be filled from string literals or other storage that outlives the tests. A name may
// hold only letters, digits and underscores, since gtest rejects others.
struct RuleCase {
  const char* name;
  const char* text;
  const char* errors;
};

// gtest prints the parameter through this operator; without it a failing row would be dumped as
// raw bytes. It has to stay in the namespace of RuleCase to be found there.
std::ostream& operator<<(std::ostream& out, const RuleCase& c) {
  return out << c.name;
}

// gtest builds a new fixture for each row, so no model, parser or error is carried over from one
// row to the next.
class WellformednessRule : public WellformednessFixture,
                           public ::testing::WithParamInterface<RuleCase> {};

// The whole print is compared, so a changed order or column fails as much as a missing error. A
// text that does not parse fails inside load(), but check() still goes on to run the pass; the
// first failure is then the one to read.
TEST_P(WellformednessRule, PrintsExactlyTheExpectedErrors) {
  EXPECT_EQ(check(GetParam().text), GetParam().errors) << GetParam().text;
}

const RuleCase DeclarationCases[] = {
    {"well_formed_interface_passes", "interface I { in void e(); behaviour { on e: { } } }\n", ""},
    {"interface_without_events_and_behaviour", "interface I { }\n",
     "a.ozm:1:11: Well-formedness error: Interface must define at least one event: 'I'\n"
     "a.ozm:1:11: Well-formedness error: Interface must define behaviour: 'I'\n"},
    {"event_parameters_and_out_events",
     "extern D $int$;\n"
     "interface I {\n"
     "  in void e(D a, out D b, inout D c, bool d);\n"
     "  out void o(D a);\n"
     "  out bool p(out D x, inout D y, bool z);\n"
     "  behaviour { }\n"
     "}\n",
     "a.ozm:3:38: Well-formedness error: Parameter type must be a data type.: 'bool'\n"
     "a.ozm:5:34: Well-formedness error: Parameter type must be a data type.: 'bool'\n"
     "a.ozm:5:7: Well-formedness error: Out Event with non void return type is not allowed: 'p'\n"
     "a.ozm:5:18: Well-formedness error: Out Parameter is not allowed for out Event: 'x'\n"
     "a.ozm:5:29: Well-formedness error: Inout Parameter is not allowed for out Event: 'y'\n"},
    {"interface_types_clash_and_subranges",
     "interface I {\n"
     "  in void e();\n"
     "  enum I { A };\n"
     "  subint S { 3 .. 2 };\n"
     "  subint T { 3 .. 3 };\n"
     "  behaviour { }\n"
     "}\n",
     "a.ozm:3:8: Well-formedness error: Enum type name must not be equal to model name: 'I'\n"
     "a.ozm:4:10: Well-formedness error: Minimum version must not be smaller than maximum value\n"},
    {"nested_namespaces_come_first_and_namespace_types_never_clash",
     "subint S { 3 .. 2 };\n"
     "enum I { A };\n"
     "namespace n { subint T { 1 .. 0 }; }\n"
     "interface I { in void e(); behaviour { } }\n",
     "a.ozm:3:22: Well-formedness error: Minimum version must not be smaller than maximum value\n"
     "a.ozm:1:8: Well-formedness error: Minimum version must not be smaller than maximum value\n"},
    {"components_ports_and_triggers",
     "interface I { in void e(); out void o(); behaviour { } }\n"
     "interface R { in void f(); behaviour { } }\n"
     "component C { provides I C; requires injected I q; requires injected R s; }\n"
     "component D { provides I C; }\n"
     "component E { requires R r; behaviour { } }\n"
     "component F { requires I r; behaviour { } }\n",
     "a.ozm:3:26: Well-formedness error: Port name must not be equal to model name: 'C'\n"
     "a.ozm:3:49: Well-formedness error: Injected Port has out event: 'q'\n"
     "a.ozm:5:11: Well-formedness error: Component with behaviour needs at least one trigger "
     "event: 'E'\n"
     "a.ozm:5:11: Well-formedness error: Component with behaviour must have at least one "
     "provides port: 'E'\n"
     "a.ozm:6:11: Well-formedness error: Component with behaviour must have at least one "
     "provides port: 'F'\n"},
    {"injected_port_with_two_out_events_draws_one_error",
     "interface I { in void e(); out void o(); out void p(); behaviour { } }\n"
     "component C { requires injected I q; }\n",
     "a.ozm:2:35: Well-formedness error: Injected Port has out event: 'q'\n"},
};
// The lambda replaces gtest's running number with the row's name, which must be unique within this
// instantiation.
INSTANTIATE_TEST_SUITE_P(Declarations, WellformednessRule, ::testing::ValuesIn(DeclarationCases),
                         [](const auto& info) { return std::string(info.param.name); });

const RuleCase SystemCases[] = {
    {"unbound_ports_of_the_component_but_instances_share_declarations",
     "interface I { in void e(); out void o(); behaviour { } }\n"
     "component A { provides I p; requires I r; requires injected I j; }\n"
     "component S { provides I p; requires I r; system { A a; A b; a.p <=> b.r; } }\n",
     "a.ozm:2:63: Well-formedness error: Injected Port has out event: 'j'\n"
     "a.ozm:3:26: Well-formedness error: Port is not bound: 'p'\n"
     "a.ozm:3:40: Well-formedness error: Port is not bound: 'r'\n"},
    {"double_bindings_directions_wildcards_and_externals",
     "interface I { in void e(); out void o(); behaviour { } }\n"
     "component A { provides I p; requires I r; }\n"
     "component S {\n"
     "  provides I p;\n"
     "  provides I q;\n"
     "  requires external I x;\n"
     "  system {\n"
     "    A a;\n"
     "    A b;\n"
     "    A c;\n"
     "    p <=> a.p;\n"
     "    p <=> a.p;\n"
     "    a.r <=> a.r;\n"
     "    q <=> b.p;\n"
     "    * <=> *;\n"
     "    b.r <=> *;\n"
     "    * <=> c.p;\n"
     "    c.p <=> b.p;\n"
     "    x <=> c.r;\n"
     "  }\n"
     "}\n",
     "a.ozm:12:5: Well-formedness error: Port is bound twice: 'p'\n"
     "a.ozm:12:11: Well-formedness error: Port is bound twice: 'a.p'\n"
     "a.ozm:13:5: Well-formedness error: Port is bound twice: 'a.r'\n"
     "a.ozm:18:13: Well-formedness error: Port is bound twice: 'b.p'\n"
     "a.ozm:13:13: Well-formedness error: Binding directions do not match\n"
     "a.ozm:15:11: Well-formedness error: Binding two wildcards is not allowed\n"
     "a.ozm:16:13: Well-formedness error: Wildcard can be bound to a provided port only\n"
     "a.ozm:18:13: Well-formedness error: Binding directions do not match\n"
     "a.ozm:19:5: Well-formedness error: External port must be bound to external port: 'x'\n"},
    {"port_bound_three_times",
     "interface I { in void e(); behaviour { } }\n"
     "component A { provides I p; }\n"
     "component S { provides I p; system { A a; p <=> a.p; p <=> a.p; p <=> a.p; } }\n",
     "a.ozm:3:54: Well-formedness error: Port is bound twice: 'p'\n"
     "a.ozm:3:60: Well-formedness error: Port is bound twice: 'a.p'\n"
     "a.ozm:3:65: Well-formedness error: Port is bound twice: 'p'\n"
     "a.ozm:3:71: Well-formedness error: Port is bound twice: 'a.p'\n"
     "a.ozm:3:65: Well-formedness error: Port is bound twice: 'p'\n"
     "a.ozm:3:71: Well-formedness error: Port is bound twice: 'a.p'\n"},
    {"sound_system_with_two_instances_of_one_component",
     "interface I { in void e(); behaviour { } }\n"
     "component A { provides I p; requires I r; }\n"
     "component B { provides I p; }\n"
     "component S { provides I p; system {\n"
     "  A a; A b; B c; p <=> a.p; a.r <=> b.p; b.r <=> c.p; } }\n",
     ""},
};
INSTANTIATE_TEST_SUITE_P(Systems, WellformednessRule, ::testing::ValuesIn(SystemCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Interface behaviours: "I" declares in-events e and f and the out-event o.
// clang-format off
#define OZM_WF_INTERFACE(body) \
  "interface I {\n  in void e();\n  in void f();\n  out void o();\n  behaviour {\n" body "  }\n}\n"
// clang-format on

const RuleCase StatementCases[] = {
    {"imperative_statements_outside_handlers",
     OZM_WF_INTERFACE("    illegal;\n    if (true) illegal;\n    [true] { }\n"),
     "a.ozm:6:5: Well-formedness error: Action statement only allowed within OnEventStatement\n"
     "a.ozm:7:5: Well-formedness error: If statement only allowed within OnEventStatement\n"
     "a.ozm:8:12: Well-formedness error: Compound statement only allowed within OnEventStatement\n"
     "a.ozm:7:15: Well-formedness error: Illegal is not allowed in if-then-else statements\n"
     "a.ozm:8:5: Well-formedness error: Only imperative Statement allowed here\n"
     "a.ozm:6:5: Well-formedness error: Illegal must be the only Statement in a compound\n"},
    {"empty_behaviour_and_empty_handler_pass", OZM_WF_INTERFACE("    on e: { }\n"), ""},
    {"nested_handlers_and_blocking",
     OZM_WF_INTERFACE("    on e: on f: { }\n    on f: { blocking { } }\n"),
     "a.ozm:6:11: Well-formedness error: OnEventStatement not allowed within other "
     "OnEventStatement\n"
     "a.ozm:7:13: Well-formedness error: BlockingStatement not allowed in interface behaviour\n"},
    {"return_in_behaviour_once_also_as_else_branch",
     OZM_WF_INTERFACE("    on e: return;\n    on f: if (true) { } else return;\n"),
     "a.ozm:6:11: Well-formedness error: Return Statement not allowed here\n"
     "a.ozm:7:30: Well-formedness error: Return Statement not allowed here\n"},
    {"out_event_is_no_trigger", OZM_WF_INTERFACE("    on o, e: { }\n"),
     "a.ozm:6:8: Well-formedness error: Event is not a valid trigger: 'o'\n"},
    {"function_rules",
     OZM_WF_INTERFACE("    void g() { on e: { } }\n"
                      "    bool k() { if (true) return true; }\n"
                      "    bool m() { if (true) return true; else return false; }\n"
                      "    void n() { if (true) { } }\n"),
     "a.ozm:6:16: Well-formedness error: Only imperative Statement allowed here\n"
     "a.ozm:7:10: Well-formedness error: Function does not return a value in all cases: 'k'\n"},
};
INSTANTIATE_TEST_SUITE_P(Statements, WellformednessRule, ::testing::ValuesIn(StatementCases),
                         [](const auto& info) { return std::string(info.param.name); });

const RuleCase MixingCases[] = {
    {"declarative_list_then_imperative",
     OZM_WF_INTERFACE("    [true] on e: { }\n    on f: { }\n    illegal;\n"),
     "a.ozm:8:5: Well-formedness error: Action statement only allowed within OnEventStatement\n"
     "a.ozm:8:5: Well-formedness error: Only declarative Statement allowed here\n"},
    {"imperative_list_then_declarative",
     OZM_WF_INTERFACE("    on e: { illegal; [true] on f: { } }\n"),
     "a.ozm:6:29: Well-formedness error: OnEventStatement not allowed within other "
     "OnEventStatement\n"
     "a.ozm:6:22: Well-formedness error: Only imperative Statement allowed here\n"
     "a.ozm:6:13: Well-formedness error: Illegal must be the only Statement in a compound\n"},
    {"kind_decided_through_leading_compounds",
     OZM_WF_INTERFACE("    { }\n    { [true] on e: { } }\n    on f: { }\n"),
     "a.ozm:6:5: Well-formedness error: Compound statement only allowed within OnEventStatement\n"},
    {"two_otherwise_guards",
     OZM_WF_INTERFACE("    [otherwise] on e: { }\n    [otherwise] on f: { }\n"),
     "a.ozm:6:5: Well-formedness error: Otherwise guard combined with second otherwise is not "
     "allowed\n"
     "a.ozm:7:5: Well-formedness error: Second otherwise defined here\n"},
    {"otherwise_with_handler", OZM_WF_INTERFACE("    [otherwise] on e: { }\n    on f: { }\n"),
     "a.ozm:6:5: Well-formedness error: Otherwise guard combined with non GuardedStatement is not "
     "allowed\n"
     "a.ozm:7:5: Well-formedness error: non GuardedStatement defined here\n"},
    {"illegal_alone_in_its_compound",
     OZM_WF_INTERFACE("    on e: { illegal; }\n    on f: { illegal; { } }\n"), ""},
    {"illegal_with_another_statement", OZM_WF_INTERFACE("    on e: { illegal; reply(); }\n"),
     "a.ozm:6:13: Well-formedness error: Illegal must be the only Statement in a compound\n"},
    {"illegal_in_if_branches_of_an_imperative_list",
     OZM_WF_INTERFACE("    on e: { if (true) illegal; }\n    on f: { if (true) { illegal; } }\n"),
     "a.ozm:6:23: Well-formedness error: Illegal is not allowed in if-then-else statements\n"
     "a.ozm:7:25: Well-formedness error: Illegal is not allowed in if-then-else statements\n"},
    {"if_as_whole_handler_body_is_no_imperative_list",
     OZM_WF_INTERFACE("    on e: if (true) illegal;\n"), ""},
    {"illegal_in_functions", OZM_WF_INTERFACE("    void g() { illegal; }\n"),
     "a.ozm:6:16: Well-formedness error: Illegal is not allowed in functions\n"},
};
// An empty compound beside illegal does not count as a second statement, while reply() does. An if
// branch may not hold illegal when the if stands in a list, even inside a further compound (7:25),
// yet an if that is the whole handler body is accepted.
INSTANTIATE_TEST_SUITE_P(Mixing, WellformednessRule, ::testing::ValuesIn(MixingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both uses of illegal here, in a function and in an if branch of a list, would be errors in an
// interface.
const char* const ComponentIllegal =
    "interface I { in void e(); behaviour { } }\n"
    "component C { provides I p; behaviour {\n"
    "  void g() { illegal; }\n"
    "  on p.e: { if (true) illegal; }\n"
    "} }\n";

const RuleCase ValueCases[] = {
    {"illegal_rules_of_interfaces_do_not_hold_in_components", ComponentIllegal, ""},
    {"constant_and_plain_initial_values",
     "extern D $int$;\n"
     "interface I { in void e(); behaviour {\n"
     "  bool b = !(true && 1 < 2);\n"
     "  D d = $x$;\n"
     "  on e: { }\n"
     "} }\n",
     ""},
    {"replies_of_an_interface",
     "interface I { in bool e(); in void v(); behaviour {\n"
     "  on e: reply(1);\n"
     "  on e: reply(true);\n"
     "  on v: reply();\n"
     "} }\n",
     "a.ozm:2:9: Well-formedness error: Reply type does not match any event type: 'int'\n"},
    {"void_reply_without_void_in_event",
     "interface I { in bool e(); behaviour { on e: reply(); } }\n",
     "a.ozm:1:46: Well-formedness error: Void Reply type does not match any event type\n"},
    {"replies_of_a_component_with_two_provided_ports",
     "interface I { in bool e(); out void o(); behaviour { } }\n"
     "interface J { in void f(); behaviour { } }\n"
     "component C { provides I p; provides J q; requires I r; behaviour {\n"
     "  on p.e: reply(true);\n"
     "  on q.f: reply(true);\n"
     "  on q.f: reply();\n"
     "  on r.o: reply();\n"
     "  on p.e: r.reply(true);\n"
     "  [true] reply();\n"
     "} }\n",
     "a.ozm:9:10: Well-formedness error: Reply statement only allowed within OnEventStatement\n"
     "a.ozm:5:11: Well-formedness error: Reply type does not match any event type: 'bool'\n"
     "a.ozm:7:11: Well-formedness error: Reply without port is not allowed for an 'out' event when "
     "multiple 'provides' ports are present\n"
     "a.ozm:8:11: Well-formedness error: Reply not allowed on 'requires' Port: 'r'\n"
     "a.ozm:9:10: Well-formedness error: Reply without port is not allowed outside the scope of an "
     "'on' clause when multiple 'provides' ports are present\n"},
    {"blocking_in_components",
     "interface I { in void e(); behaviour { } }\n"
     "component C { provides I p; behaviour { on p.e: blocking { } } }\n"
     "component D { provides I p; provides I q; behaviour { on p.e: blocking { } } }\n",
     "a.ozm:3:63: Well-formedness error: BlockingStatement not allowed with multiple provides "
     "ports\n"},
};
// In the last row, blocking depends on the number of provided ports: C has one and passes, D has
// two and fails.
INSTANTIATE_TEST_SUITE_P(Values, WellformednessRule, ::testing::ValuesIn(ValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace parsertest

namespace parsertest {
namespace {

using Wellformedness = WellformednessFixture;

// Nothing is loaded, so the pass sees the root as the fixture's constructor made it and cannot
// count on a parsed file.
TEST_F(Wellformedness, RootWithoutNamespacesPasses) {
  language::WellformednessChecker checker(model, parser.getFiles());
  EXPECT_TRUE(checker.checkWellformednessOfRoot());
  EXPECT_TRUE(checker.getErrors().empty());
}

// The pass changes the model as well as judging it: the body of g starts with one statement, the
// if, and holds two afterwards.
TEST_F(Wellformedness, VoidFunctionGetsOneReturnAtTheEndOfItsBody) {
  EXPECT_EQ(check("interface I { in void e(); behaviour {\n"
                  "  void g() { if (true) { } }\n"
                  "  on e: { }\n"
                  "} }\n"),
            "");
  const ozm::CompoundStatement& body = first<ozm::FunctionDeclaration>().getStatement();
  ASSERT_EQ(body.getStatementsSize(), 2u);
  const ozm::BehaviourStatement& last = *body.getStatements().back();
  ASSERT_NE(last.asReturnStatement(), nullptr);
  EXPECT_FALSE(last.asReturnStatement()->hasExpression());
  // The added return has no text of its own, so its begin, own and end positions collapse onto the
  // end of the body.
  for (int line : {last.getBeginLine(), last.getLine(), last.getEndLine()}) {
    EXPECT_EQ(line, body.getEndLine());
  }
  for (int column : {last.getBeginColumn(), last.getColumn(), last.getEndColumn()}) {
    EXPECT_EQ(column, body.getEndColumn());
  }
  EXPECT_EQ(last.getFile().getName(), "a.ozm");
  // The body now returns on every path, so a second run adds nothing.
  EXPECT_EQ(run(), "");
  // The function is looked up anew, so the count comes from the model as the second run left it.
  EXPECT_EQ(first<ozm::FunctionDeclaration>().getStatement().getStatementsSize(), 2u);
}

// The text must stay free of void functions that lack a return: the pass would append one to the
// body and the counts would differ.
TEST_F(Wellformedness, TriggerInstancesLeaveTheModelAfterTheCheck) {
  load(
      "interface I { in void e(); in void f(); behaviour { on e: { } } }\n"
      "component C { provides I p; behaviour { on p.e: { } } }\n");
  // Counted after load(), which creates objects itself. The tree count shows what is left below
  // the root, and the count of root oids what is left beside it.
  const std::size_t before = model.getTreeVec(ozm::GetRoot(model)).size();
  const std::size_t objects = model.getRootOids().size();
  EXPECT_EQ(run(), "");
  EXPECT_EQ(model.getTreeVec(ozm::GetRoot(model)).size(), before);
  EXPECT_EQ(model.getRootOids().size(), objects);
}

// The check is called on one declaration, without the run over the root. It goes on after the
// first error, so b and c are both reported, each at its type name: column 72 is the D of "out D
// b".
TEST_F(Wellformedness, InternalDeclarationsTakeInParametersOnly) {
  load(
      "extern D $int$;\n"
      "interface I { in void e(); behaviour { } }\n"
      "component C { provides I p; behaviour { requires ozm.async(in D a, out D b, inout D c) x; } "
      "}\n");
  language::WellformednessChecker checker(model, parser.getFiles());
  EXPECT_FALSE(checker.checkWellformednessInternal(first<ozm::InternalDeclaration>()));
  std::ostringstream out;
  checker.printErrors(out);
  EXPECT_EQ(out.str(),
            "a.ozm:3:72: Well-formedness error: Only 'in' parameters are allowed here: 'b'\n"
            "a.ozm:3:83: Well-formedness error: Only 'in' parameters are allowed here: 'c'\n");
}

// load() skips resolution, so the handler body o stays a NameStatement holding a NameExpression.
// Meeting such a node is no mistake in the model text, so it is thrown as an OMException instead
// of being reported with a position.
TEST_F(Wellformedness, NodesThatResolutionReplacesAreInternalInconsistencies) {
  load("interface I { in void e(); behaviour { on e: o; } }\n");
  language::WellformednessChecker checker(model, parser.getFiles());
  const auto& name = first<ozm::NameStatement>();
  // The inner catch compares the message and must throw again; otherwise EXPECT_THROW would see no
  // exception and fail.
  EXPECT_THROW(
      {
        try {
          language::showClassName(name);
        } catch (const om::OMException& e) {
          EXPECT_STREQ(e.what(), "unexpected statement type in showClassName: ozm::NameStatement");
          throw;
        }
      },
      om::OMException);
  EXPECT_THROW(
      {
        try {
          checker.checkValuedExpr(name.getExpression());
        } catch (const om::OMException& e) {
          EXPECT_STREQ(e.what(), "unexpected expression type: ozm::NameExpression");
          throw;
        }
      },
      om::OMException);
  // The declaration of bool is a plain TypeDeclaration, as the message shows, and showClassName
  // has no name to give for that class.
  EXPECT_THROW(
      {
        try {
          language::showClassName(ozm::GetBoolTypeDeclaration(model));
        } catch (const om::OMException& e) {
          EXPECT_STREQ(e.what(), "unexpected named type in showClassName: ozm::TypeDeclaration");
          throw;
        }
      },
      om::OMException);
}

std::string repeated(const std::string& part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

// A recursive walk would take at least one native frame per level and could overflow the stack at
// this depth. Parsing is under test too, as check() does both. The four texts nest nots,
// compounds, ifs, and ifs with small conditions; the last makes 30000 nots in 10000 separate
// expressions. Openers and closers of the compounds need the same count to stay balanced.
TEST_F(Wellformedness, DeepStatementsAndExpressionsAreWalkedWithoutTheNativeStack) {
  const int depth = 10000;
  EXPECT_EQ(check("interface I { in void e(); in void f(); behaviour {\n"
                  "  bool b = " +
                  repeated("!", depth) +
                  "true;\n"
                  "  on e: { " +
                  repeated("{ ", depth) + "reply(); " + repeated("} ", depth) +
                  "}\n"
                  "  on f: { " +
                  repeated("if (true) ", depth) +
                  "reply(); }\n"
                  "  void g() { " +
                  repeated("if (" + repeated("!", 3) + "true) ", depth) +
                  "{ } }\n"
                  "} }\n"),
            "");
}

}  // namespace
}  // namespace parsertest

namespace parsertest {
namespace {

/// The whole front end, resolution and all passes included.
class WellformednessThroughDriver : public WellformednessFixture {
 protected:
  // The last two flags, false in load(), are on here, so parseStream resolves the references and
  // runs the passes itself; bindReferences() and run() are not needed. Errors are returned, not
  // asserted, since the tests expect some.
  std::string parseAll(const std::string& text) {
    std::istringstream in(text);
    parser.parseStream(in, "a.ozm", {}, true, true, true);
    std::ostringstream out;
    parser.printErrors(out);
    return out.str();
  }
  /// The Silent flags of the handlers, in tree order, as "trigger=flag".
  std::string silentFlags() const {
    // Each entry ends in a blank, the last one too, and the expected strings carry it. A handler
    // is named by its first trigger alone, so front() relies on a handler having at least one.
    std::string flags;
    for (const om::Object* object : model.getTreeVec(ozm::GetRoot(model))) {
      const auto* handler = dynamic_cast<const ozm::OnEventStatement*>(object);
      if (handler == nullptr) continue;
      const char* value = handler->getSilent() == ozm::boolTrue    ? "true"
                          : handler->getSilent() == ozm::boolFalse ? "false"
                                                                   : "unknown";
      flags += handler->getEvents().front()->getName() + "=" + value + " ";
    }
    return flags;
  }
};

TEST_F(WellformednessThroughDriver, ModellingEventHandlersGetTheirSilentFlag) {
  EXPECT_EQ(
      parseAll("interface I { in void e(); out void o(); behaviour {\n"
               "  bool b = false;\n"
               "  void quiet() { b = true; }\n"
               "  on e: { }\n"
               "  on optional: quiet();\n"
               "  [b] { on inevitable: o; }\n"
               "  [!b] blocking on optional: { }\n"
               "} }\n"),
      "a.ozm:7:8: Well-formedness error: BlockingStatement not allowed in interface behaviour\n");
  EXPECT_EQ(silentFlags(), "e=unknown optional=true inevitable=false optional=true ");
}

// The handler sends o or nothing, depending on b at run time, so neither flag would hold. The
// error stands at the statement after the trigger, column 16, and the flag stays unknown.
TEST_F(WellformednessThroughDriver, UndecidableHandlerKeepsItsFlag) {
  EXPECT_EQ(parseAll("interface I { in void e(); out void o(); behaviour {\n"
                     "  bool b = false;\n"
                     "  on e: { }\n"
                     "  on optional: if (b) o;\n"
                     "} }\n"),
            "a.ozm:4:16: Well-formedness error: Cannot determine silentness of modeling event\n");
  EXPECT_EQ(silentFlags(), "e=unknown optional=unknown ");
}

}  // namespace
}  // namespace parsertest
