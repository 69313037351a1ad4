# Assembles what the families produce into the generated headers and sources.
# Each class's sources go to one of several units so that the build runs in parallel.

import os
import re

ONE_LINE_BODY = re.compile(r"^(\S.*\)(?: const)?) \{ (.*) \}$")

ACCESS = ("public", "protected", "private")


def banner(description):
    return (f"// Generated from {description} by tools/metagen/metagen.py; "
            "do not edit by hand.")


class Output:
    HEADERS = ["ozm/ClassContainer.g.h", "ozm/Classes.g.h", "ozm/Definitions.g.h",
               "ozm/AllClasses.g.h"]

    def __init__(self, model, families, units):
        self.model = model
        self.families = families
        self.units = units

    @staticmethod
    def unit_name(index):
        return f"ozm/Classes{index}.g.cpp"

    @classmethod
    def file_names(cls, units, families=None):
        import families as all_families
        extra = [name for f in (families or all_families.ALL) for name in f.file_names()]
        return cls.HEADERS + extra + [cls.unit_name(i) for i in range(units)]

    def write(self, directory, description):
        shown = os.path.join(os.path.basename(os.path.dirname(os.path.abspath(description))),
                             os.path.basename(description))
        files = {
            "ozm/ClassContainer.g.h": self.class_container(),
            "ozm/Classes.g.h": self.classes_header(),
            "ozm/Definitions.g.h": self.gather_header("definitions"),
            "ozm/AllClasses.g.h": self.umbrella(),
        }
        for family in self.families:
            files.update(family.files(self.model))
        for index in range(self.units):
            files[self.unit_name(index)] = self.unit(index)
        for name, lines in files.items():
            write_if_changed(os.path.join(directory, name),
                             "\n".join([banner(shown)] + lines) + "\n")

    def each(self, method, *args):
        return [line for family in self.families for line in getattr(family, method)(*args)]

    def class_container(self):
        lines = ["// Forward declarations, typed read-only views and set types of every class.",
                 "#pragma once", "", "#include <set>", "#include <vector>", "",
                 '#include "objectmodel/OID.h"', "", "namespace ozm {", ""]
        lines += [f"class {c.name};" for c in self.model.classes] + [""]
        lines += [f"class Const{c.name}Vec;" for c in self.model.classes] + [""]
        for cls in self.model.classes:
            lines += [f"class Const{cls.name}Vec : public std::vector<const {cls.name}*> {{",
                      " public:"]
            lines += ["  " + line for line in self.each("view_members", self.model, cls)]
            lines += ["};", ""]
        lines += [f"using Const{c.name}Set = std::set<const {c.name}*>;"
                  for c in self.model.classes]
        return lines + ["", "}  // namespace ozm"]

    def classes_header(self):
        includes = sorted({h for f in self.families for h in f.header_includes()})
        lines = ["// The metamodel classes in declaration order, each after its base.",
                 "#pragma once", "", "#include <string>", "#include <string_view>", ""]
        lines += [f'#include "{h}"' for h in includes]
        lines += ['#include "ozm/ClassContainer.g.h"', "", "namespace ozm {", ""]
        lines += [f"class {c.name}Definition;" for c in self.model.classes] + [""]
        for cls in self.model.classes:
            lines += self.class_declaration(cls)
        return lines + ["}  // namespace ozm"]

    def class_declaration(self, cls):
        # A leaf is final, so that class tests against it compare exact types.
        final = "" if cls.subclasses else " final"
        lines = [f"class {cls.name}{final} : public {cls.base_cpp} {{"]
        for access in ACCESS:
            body = self.each("class_section", self.model, cls, access)
            if body:
                lines += [f" {access}:"] + ["  " + line if line else "" for line in body]
        return lines + ["};", ""]

    def gather_header(self, family_name):
        return next(f for f in self.families if f.name == family_name).header(self.model)

    def umbrella(self):
        return ["// Everything a client needs of the metamodel classes.", "#pragma once", "",
                '#include "ozm/ClassContainer.g.h"', '#include "ozm/Classes.g.h"',
                '#include "ozm/Definitions.g.h"']

    def unit(self, index):
        includes = sorted({h for f in self.families for h in f.source_includes()})
        lines = ["// Member definitions of one share of the metamodel classes.", "",
                 '#include "ozm/AllClasses.g.h"']
        lines += [f'#include "{h}"' for h in includes] + ["", "namespace ozm {", ""]
        for cls in self.model.classes:
            if cls.index * self.units // len(self.model.classes) != index:
                continue
            lines.append(f"// {cls.name}")
            body = self.each("class_sources", self.model, cls) + \
                self.each("view_sources", self.model, cls)
            lines += [part for line in body for part in split_long_definition(line)]
            lines.append("")
        return lines + ["}  // namespace ozm"]


def split_long_definition(line, limit=100):
    """Puts the body of a one-line function on its own line when the whole is too long."""
    match = ONE_LINE_BODY.match(line)
    if len(line) <= limit or not match:
        return [line]
    return [match.group(1) + " {", "  " + match.group(2), "}"]


def write_if_changed(path, text):
    """Leaves an unchanged file alone so that its dependents are not rebuilt."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path):
        with open(path, encoding="utf-8") as stream:
            if stream.read() == text:
                return
    with open(path, "w", encoding="utf-8") as stream:
        stream.write(text)
