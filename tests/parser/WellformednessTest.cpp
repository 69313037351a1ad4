// The well-formedness rules on small models: each case is a model text and the error list that
// the pass prints for it, in order.
#include <gtest/gtest.h>

#include <string>

#include "tests/parser/WellformednessFixture.h"

namespace parsertest {
namespace {

struct RuleCase {
  const char* name;
  const char* text;
  const char* errors;
};

std::ostream& operator<<(std::ostream& out, const RuleCase& c) { return out << c.name; }

class WellformednessRule : public WellformednessFixture,
                           public ::testing::WithParamInterface<RuleCase> {};

TEST_P(WellformednessRule, PrintsExactlyTheExpectedErrors) {
  EXPECT_EQ(check(GetParam().text), GetParam().errors) << GetParam().text;
}

const RuleCase DeclarationCases[] = {
    {"well_formed_interface_passes",
     "interface I { in void e(); behaviour { on e: { } } }\n", ""},
    {"interface_without_events_and_behaviour",
     "interface I { }\n",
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

}  // namespace
}  // namespace parsertest
