# Kinds: the kind of every class (ozm::Kind, getKind()), the kind of each branch (a class with
# subclasses, itself and every class below it: ozm::<Class>Kind, kindOf()), the class lists
# as X-macro tables, and visit() over each branch, so that hand-written passes handle every
# class of a branch.

import re

from metamodel import TAGS

from .base import Family

HEADER = "ozm/Kinds.g.h"
SOURCE = "ozm/Kinds.g.cpp"
VISIT = "ozm/Visit.g.h"


def macro_name(name):
    """BehaviourStatement -> BEHAVIOUR_STATEMENT."""
    return re.sub(r"(?<!^)(?=[A-Z])", "_", name).upper()


def branches(model):
    return [c for c in model.classes if c.subclasses]


def branch_classes(cls):
    return [cls] + cls.descendants()


def operand_names(cls):
    """The own members of an operator class: only compositions 1..1 of expressions."""
    if any(m.kind != "composition" or not m.is_mandatory or m.target.name != "Expression"
           for m in cls.members):
        return None
    return [m.name for m in cls.members]


def operator_classes(model, operands):
    expression = model.by_name["Expression"]
    return [c for c in expression.descendants() if operand_names(c) == operands]


def categories(model):
    """(concept name, classes) of the tag categories and the operator tables."""
    result = [(name, model.tagged(tag)) for tag, (_, name) in TAGS.items()]
    return result + [("BinaryOperator", operator_classes(model, ["Expr1", "Expr2"])),
                     ("UnaryOperator", operator_classes(model, ["Expr"]))]


def table(name, classes):
    """One entry a line, so that a class added to a list shows as one line of difference."""
    return [f"#define {name}(X) \\"] + [f"  X({c.name}) \\" for c in classes] + [
        f"  /* end of {name} */"]


def enum(name, classes):
    lines = [f"enum class {name} : std::uint8_t {{"]
    lines += [f"  {c.name}," for c in classes]
    return lines + ["};", ""]


def positions_table(model, name, classes):
    inside = {c.name: i for i, c in enumerate(classes)}
    positions = [str(inside.get(c.name, -1)) for c in model.classes]
    lines = [f"// The position in {name}Kind of each class, -1 outside the list.",
             f"constexpr std::int8_t {name}Positions[{len(model.classes)}] = {{"]
    lines += ["    " + ", ".join(positions[i:i + 20]) + "," for i in range(0, len(positions), 20)]
    return lines + ["};", ""]


class KindsFamily(Family):
    name = "kinds"

    def counts(self, model):
        return {"branches": (len(branches(model)), 10),
                "statement classes": (len(branch_classes(model.by_name["BehaviourStatement"])), 13),
                "expression classes": (len(branch_classes(model.by_name["Expression"])), 22),
                "binary operator classes": (len(operator_classes(model, ["Expr1", "Expr2"])), 10),
                "unary operator classes": (len(operator_classes(model, ["Expr"])), 1),
                "simple statement classes": (len(model.tagged("simple")), 6),
                "declarative statement classes": (len(model.tagged("declarative")), 3)}

    def header_includes(self):
        return [HEADER]

    def class_section(self, model, cls, access):
        if access != "public":
            return []
        virtual = "virtual " if cls.base is None else ""
        override = "" if cls.base is None else " override"
        return ["/// The class of the object itself, for switches over its branch (kindOf()).",
                f"{virtual}Kind getKind() const{override};", ""]

    def class_sources(self, model, cls):
        return [f"Kind {cls.name}::getKind() const {{ return Kind::{cls.name}; }}"]

    def file_names(self):
        return [HEADER, SOURCE, VISIT]

    def files(self, model):
        return {HEADER: self.header(model), SOURCE: self.source(model), VISIT: self.visit(model)}

    def header(self, model):
        lines = ["// The kind of every metamodel class and of every branch, and the class lists as",
                 "// X-macro tables: X(<Class>) for each class, in declaration order.",
                 "#pragma once", "", "#include <cstdint>", "#include <cstdlib>", "#include <string_view>", "",
                 '#include "ozm/ClassContainer.g.h"', "",
                 "/// Every class of the metamodel.",
                 *table("OZM_CLASSES", model.classes), ""]
        for cls in branches(model):
            lines += [f"/// {cls.name} and every class below it.",
                      *table(f"OZM_{macro_name(cls.name)}_CLASSES", branch_classes(cls)),
                      "/// The case label of one class of the branch in a switch over kindOf().",
                      f"#define OZM_{macro_name(cls.name)}_CASE(C) case ::ozm::{cls.name}Kind::C:",
                      ""]
        lines += ["/// The expression classes with two operands, Expr1 and Expr2.",
                  *table("OZM_BINARY_OPERATOR_CLASSES",
                         operator_classes(model, ["Expr1", "Expr2"])),
                  "/// The case label of one binary operator in a switch over binaryOperatorKindOf().",
                  "#define OZM_BINARY_OPERATOR_CASE(C) case ::ozm::BinaryOperatorKind::C:",
                  "/// The expression classes with one operand, Expr.",
                  *table("OZM_UNARY_OPERATOR_CLASSES", operator_classes(model, ["Expr"]))]
        for tag, (_, name) in TAGS.items():
            lines += [f"/// The classes tagged {tag} in the description.",
                      *table(f"OZM_{macro_name(name)}_CLASSES", model.tagged(tag))]
        lines += ["", "namespace ozm {", ""]
        lines += enum("Kind", model.classes)
        for cls in branches(model):
            lines += [f"/// {cls.name} itself first, then the classes below it."]
            lines += enum(f"{cls.name}Kind", branch_classes(cls))
        lines += ["/// The classes of OZM_BINARY_OPERATOR_CLASSES."]
        lines += enum("BinaryOperatorKind", operator_classes(model, ["Expr1", "Expr2"]))
        lines += ["/// The class's name as the description writes it, without namespace.",
                  "std::string_view kindName(Kind kind);", ""]
        lines += [f"{c.name}Kind kindOf(const {c.name}& object);" for c in branches(model)]
        lines += ["/// The expression must be of a binary operator class.",
                  "BinaryOperatorKind binaryOperatorKindOf(const Expression& object);", "",
                  "/// Ends a function after a switch whose cases name every kind and return.",
                  "[[noreturn]] inline void unreachableKind() { std::abort(); }"]
        return lines + ["", "}  // namespace ozm"]

    def source(self, model):
        lines = ["// The kind of every branch, looked up from the kind of the object's class.", "",
                 '#include "ozm/Kinds.g.h"', "", '#include "ozm/AllClasses.g.h"',
                 '#include "ozm/KindSupport.h"', "", "namespace ozm {", "", "namespace {", ""]
        lists = [(c.name, branch_classes(c)) for c in branches(model)]
        lists.append(("BinaryOperator", operator_classes(model, ["Expr1", "Expr2"])))
        for name, classes in lists:
            lines += positions_table(model, name, classes)
        lines += [f"constexpr std::string_view KindNames[{len(model.classes)}] = {{"]
        lines += [f'    "{c.name}",' for c in model.classes]
        lines += ["};", "", "}  // namespace", "",
                  "std::string_view kindName(Kind kind) {",
                  "  return KindNames[static_cast<std::size_t>(kind)];", "}"]
        for c in branches(model):
            lines += [f"{c.name}Kind kindOf(const {c.name}& object) {{",
                      f"  return branchKind<{c.name}Kind>(object.getKind(), {c.name}Positions);",
                      "}"]
        lines += ["BinaryOperatorKind binaryOperatorKindOf(const Expression& object) {",
                  "  return branchKind<BinaryOperatorKind>(object.getKind(), "
                  "BinaryOperatorPositions);", "}"]
        return lines + ["", "}  // namespace ozm"]


    def visit(self, model):
        lines = ["// visit() over every branch: calls the visitor with the object as its own class,",
                 "// from one row of the branch's table. The visitor has an overload for each class",
                 "// (visitAs refuses one that is reached only through a base class); an overload",
                 "// for a whole category takes its concept, as in `const SimpleStatement auto&`.",
                 "#pragma once", "", '#include "ozm/AllClasses.g.h"', '#include "ozm/KindSupport.h"',
                 "", "namespace ozm {", ""]
        for name, classes in categories(model):
            listed = ", ".join(c.name for c in classes)
            lines += ["template <class T>", f"concept {name} = AnyOf<T, {listed}>;", ""]
        for cls in branches(model):
            macro = macro_name(cls.name)
            lines += ["template <class Visitor>",
                      f"decltype(auto) visit(const {cls.name}& object, Visitor&& visitor) {{",
                      "  switch (kindOf(object)) {",
                      f"#define OZM_VISIT(C) OZM_{macro}_CASE(C) return visitAs<C>(object, visitor);",
                      f"    OZM_{macro}_CLASSES(OZM_VISIT)",
                      "#undef OZM_VISIT",
                      "  }",
                      "  unreachableKind();",
                      "}", ""]
        return lines + ["}  // namespace ozm"]


FAMILY = KindsFamily()
