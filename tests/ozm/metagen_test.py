#!/usr/bin/env python3
# The generator refuses broken descriptions with a clear message and writes nothing then;
# each case is one edit of the real description.

import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
GENERATOR = os.path.join(ROOT, "tools", "metagen", "metagen.py")
DESCRIPTION = os.path.join(ROOT, "ozm", "metamodel.def")

with open(DESCRIPTION, encoding="utf-8") as stream:
    ORIGINAL = stream.read()

# (case, text replaced, replacement, expected part of the message)
BROKEN = [
    ("unknown base", "class Named : Location", "class Named : Locaton",
     "unknown base class 'Locaton' of Named"),
    ("unknown target", "composition Files              File ",
     "composition Files              Fiel ", "unknown target class 'Fiel' of composition Files"),
    ("member twice along a chain", "class Namespace : Named\n",
     "class Namespace : Named\n  property Name string \"\"\n",
     "member Name of Namespace is already declared by Named"),
    ("same name across kinds", "class Named : Location\n",
     "class Named : Location\n  composition File Root 0..*\n",
     "member File of Named is already declared by Location"),
    ("association that is a list", "association File               File                         0..1",
     "association File File 0..*", "multiplicity 0..* is not allowed for association File"),
    ("composition 1..*", "composition Namespaces         Namespace                    0..*\n"
     "  composition Files", "composition Namespaces Namespace 1..*\n  composition Files",
     "multiplicity 1..* is not allowed for composition Namespaces"),
    ("base declared later", "class Location : om::Object", "class Location : Named",
     "base class Named of Location must be declared before it"),
    ("mandatory children without end", "composition Port               PortReference                0..1\n"
     "  composition Event ", "composition Port ActionStatement 1..1\n  composition Event ",
     "mandatory children never end"),
    ("default of another type", "property    Imported           bool               false",
     "property Imported bool 0", "default '0' is no bool value"),
    ("default of another enumeration", "property    Silent             BooleanValue       boolUnknown",
     "property Silent BooleanValue edirIn", "default 'edirIn' is no BooleanValue value"),
    ("unknown property type", "property    Silent             BooleanValue       boolUnknown",
     "property Silent Boolean boolUnknown", "unknown property type 'Boolean' of Silent"),
    ("enumerator twice", "enum BooleanValue        boolUnknown boolFalse boolTrue",
     "enum BooleanValue boolUnknown edirIn boolTrue",
     "enumerator edirIn is already declared by EventDirection"),
    ("type without a default syntax", "type bool    bool\n", "type bool    bool\ntype real double\n",
     "no default syntax is known for type 'real'"),
    ("dropped enumerator", "pdirUnknown pdirIn pdirOut pdirInOut", "pdirUnknown pdirIn pdirOut",
     "enumerators: 12 instead of 13"),
    ("dropped member", "  property    Column             int                0\n", "",
     "properties: 26 instead of 27"),
    ("0..1 instead of 1..1", "composition Interface          InterfaceReference           1..1",
     "composition Interface InterfaceReference 0..1",
     "compositions 1..1: 46 instead of 47; compositions 0..1: 16 instead of 15"),
    ("unknown tag", "class GuardedStatement : BehaviourStatement  declarative",
     "class GuardedStatement : BehaviourStatement  declarativ",
     "unknown tag 'declarativ' of GuardedStatement"),
    ("tag outside its branch", "class OtherwiseGuard : Guard\n",
     "class OtherwiseGuard : Guard  simple\n",
     "tag 'simple' of OtherwiseGuard is for the classes below BehaviourStatement"),
    ("dropped tag", "class ReturnStatement : BehaviourStatement  simple",
     "class ReturnStatement : BehaviourStatement", "simple statement classes: 5 instead of 6"),
]


def run_generator(description_text, output):
    path = os.path.join(output, "metamodel.def")
    with open(path, "w", encoding="utf-8") as stream:
        stream.write(description_text)
    return subprocess.run([sys.executable, GENERATOR, path, os.path.join(output, "out")],
                          capture_output=True, text=True)


class BrokenDescriptions(unittest.TestCase):
    def test_each_broken_description_is_refused(self):
        for case, old, new, message in BROKEN:
            with self.subTest(case), tempfile.TemporaryDirectory() as output:
                self.assertIn(old, ORIGINAL, "the case no longer matches the description")
                result = run_generator(ORIGINAL.replace(old, new, 1), output)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn("metagen: error: ", result.stderr)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(os.path.join(output, "out")))

    def test_messages_name_the_line(self):
        with tempfile.TemporaryDirectory() as output:
            result = run_generator(ORIGINAL.replace("class Named : Location",
                                                    "class Named : Locaton", 1), output)
            line = ORIGINAL.splitlines().index("class Named : Location") + 1
            self.assertIn(f"metamodel.def:{line}: ", result.stderr)


# Navigation functions per owner class, as the metamodel's navigation table gives them.
NAVIGATION_PER_CLASS = {
    "ActionExpression": 1, "ActionStatement": 1, "AssignmentExpression": 23,
    "AssignmentStatement": 23, "Behaviour": 9, "BindingStatement": 1, "BlockingStatement": 13,
    "BooleanAndExpression": 22, "BooleanNotExpression": 22, "BooleanOrExpression": 22,
    "ComponentDeclaration": 3, "ComponentInstanceDeclaration": 1, "CompoundStatement": 13,
    "EnumConstantExpression": 1, "EnumTypeDeclaration": 1, "EnumVariableValueExpression": 2,
    "EventDeclaration": 2, "EventInstance": 24, "ExpressionGuard": 22,
    "FunctionCallExpression": 23, "FunctionCallStatement": 1, "FunctionDeclaration": 3,
    "GuardedStatement": 16, "IfStatement": 35, "InterfaceDeclaration": 5, "InterfaceInstance": 2,
    "InternalDeclaration": 1, "IsEqualExpression": 22, "IsGreaterEqualExpression": 22,
    "IsGreaterExpression": 22, "IsLessEqualExpression": 22, "IsLessExpression": 22,
    "IsNotEqualExpression": 22, "MinusExpression": 22, "ModelDeclaration": 1,
    "NameExpression": 22, "NameStatement": 1, "Namespace": 9, "OnEventStatement": 14,
    "PlusExpression": 22, "PortDeclaration": 1, "ReplyStatement": 23, "ReturnStatement": 22,
    "Root": 2, "System": 3, "VariableDeclaration": 23, "VariableDeclarationStatement": 2,
    "VariableExpression": 1,
}


class Families(unittest.TestCase):
    def setUp(self):
        sys.path.insert(0, os.path.dirname(GENERATOR))
        import metamodel
        self.model = metamodel.load(DESCRIPTION)

    def test_navigation_per_owner_class(self):
        from families.navigation import navigation_targets
        found = {c.name: len(navigation_targets(c)) for c in self.model.classes
                 if navigation_targets(c)}
        self.assertEqual(found, NAVIGATION_PER_CLASS)

    def test_behaviour_navigates_to_parameters_but_not_ports(self):
        from families.navigation import navigation_targets
        names = [c.name for c in navigation_targets(self.model.by_name["Behaviour"])]
        self.assertIn("ParameterDeclaration", names)
        self.assertNotIn("PortDeclaration", names)


class Description(unittest.TestCase):
    def test_the_real_description_generates_marked_files(self):
        with tempfile.TemporaryDirectory() as output:
            result = run_generator(ORIGINAL, output)
            self.assertEqual(result.returncode, 0, result.stderr)
            listed = subprocess.run([sys.executable, GENERATOR, DESCRIPTION, "--list-outputs"],
                                    capture_output=True, text=True, check=True)
            for name in listed.stdout.strip().split(";"):
                with open(os.path.join(output, "out", name), encoding="utf-8") as stream:
                    first = stream.readline()
                self.assertIn("Generated from", first, name)
                self.assertIn("do not edit by hand", first, name)


if __name__ == "__main__":
    unittest.main()
