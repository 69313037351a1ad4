#!/usr/bin/env python3
# A class added to the description without its cases in the passes fails to compile: the
# classes are generated from a description with one more expression, statement or type class,
# and pass files that visit or switch over that branch's kinds are compiled against them.
# Usage: kinds_exhaustive_test.py <C++ compiler>

import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "metagen"))

import families  # noqa: E402
import metamodel  # noqa: E402
from emit import Output  # noqa: E402

COMPILER = sys.argv[1] if len(sys.argv) > 1 else "c++"
# (class added to the description, pass files that switch over its branch)
PROBES = [
    ("ProbeExpression : Expression", ["parser/Recurser.cpp", "parser/TypeCheckerExpressions.cpp",
                                      "parser/ResolverExpressions.cpp",
                                      "interpreter/ExpressionEvaluator.cpp",
                                      "ozm/StatementChildren.cpp"]),
    ("ProbeStatement : BehaviourStatement", ["ozm/Classification.cpp",
                                             "parser/ResolverStatements.cpp",
                                             "parser/WellformednessMixing.cpp",
                                             "parser/WellformednessStatements.cpp",
                                             "interpreter/ModelStateStepping.cpp"]),
    ("ProbeType : TypeDeclaration", ["parser/ResolverSymbols.cpp", "ozm/Utilities.cpp",
                                     "interpreter/StateVariableValue.cpp"]),
]
# What the compiler says of a class without its case: a visitor without its overload, or a
# switch without its label.
UNHANDLED = ("the visitor has no overload for this class", "not handled in switch")


def generate(directory, extra):
    with open(os.path.join(ROOT, "ozm", "metamodel.def"), encoding="utf-8") as stream:
        text = stream.read() + extra
    path = os.path.join(directory, "metamodel.def")
    with open(path, "w", encoding="utf-8") as stream:
        stream.write(text)
    # The totals are not checked: the probe class is meant to change them.
    Output(metamodel.load(path), families.ALL, 8).write(directory, path)


def compile_only(directory, source):
    command = [COMPILER, "-std=c++20", "-fsyntax-only", "-Wall", "-Werror=switch",
               "-I", directory, "-I", ROOT, os.path.join(ROOT, source)]
    return subprocess.run(command, capture_output=True, text=True)


class ExhaustiveSwitches(unittest.TestCase):
    def test_the_passes_compile_against_the_description(self):
        with tempfile.TemporaryDirectory() as directory:
            generate(directory, "")
            for _, sources in PROBES:
                result = compile_only(directory, sources[0])
                self.assertEqual(result.returncode, 0, result.stderr)

    def test_a_class_without_its_cases_is_a_compile_error(self):
        for probe, sources in PROBES:
            with tempfile.TemporaryDirectory() as directory:
                generate(directory, f"\nclass {probe}\n")
                for source in sources:
                    with self.subTest(source=source):
                        result = compile_only(directory, source)
                        self.assertNotEqual(result.returncode, 0, source)
                        self.assertIn(probe.split()[0], result.stderr)
                        self.assertTrue(any(text in result.stderr for text in UNHANDLED),
                                        result.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
