# The class definitions ozm::<Class>Definition: members with their definitions, class name and
# number, and the ancestry test by whole class names for callers that have only a name.

from .base import Family


def definition_base(cls):
    return "om::ObjectDefinition" if cls.base is None else cls.base.name + "Definition"


def define_call(cls, member):
    constant = f"{cls.name}::{member.constant}"
    if member.kind == "property":
        value = f"ozm::PropertyValue({member.cpp_default})"
        return [f"  defineProperty({constant}, propertyDefinition(ozm::{member.type_code}, {value}));"]
    target = f"{member.target.name}::ClassName, {member.target.name}::ClassIds"
    offset = f"OM_MEMBER_OFFSET({cls.name}, m_{member.name})"
    if member.kind == "association":
        return [f"  defineAssociation({constant}, associationDefinition({target}),",
                f"                    {offset});"]
    return [f"  defineComposition({constant},",
            f"                    compositionDefinition({target}, {member.minimum}, "
            f"{member.maximum}),",
            f"                    {offset});"]


class DefinitionsFamily(Family):
    name = "definitions"

    def header(self, model):
        lines = ["// The class definitions, one per metamodel class, each derived from its base's.",
                 "#pragma once", "", "#include <string>", "#include <string_view>", "",
                 '#include "objectmodel/ObjectDefinition.h"', '#include "ozm/Classes.g.h"', "",
                 "namespace ozm {", ""]
        for cls in model.classes:
            d = cls.name + "Definition"
            lines += [
                f"class {d} : public {definition_base(cls)} {{",
                " public:",
                f"  {d}();",
                f"  {d}(const {d}&) = delete;",
                f"  {d}& operator=(const {d}&) = delete;",
                f"  ~{d}() override;",
                "  const std::string& getClassName() const override;",
                "  using om::ObjectDefinition::isDerivedFrom;",
                "  bool isDerivedFrom(std::string_view className) const override;",
                "  const std::string& getClassNameForSerialization() const override;",
                "};", ""]
        return lines + ["}  // namespace ozm"]

    def class_sources(self, model, cls):
        d, x = cls.name + "Definition", cls.name
        # Properties, then associations, then compositions, each in declaration order.
        ordered = cls.properties + cls.associations + cls.compositions
        body = [f"  numberClass({x}::ClassIds);"] + [line for m in ordered
                                                       for line in define_call(cls, m)]
        return ([f"{d}::{d}() {{"] + body + ["}"] + [
            f"{d}::~{d}() = default;",
            # Made at the first question, inside the run, where a refused allocation is reported.
            f"const std::string& {d}::getClassName() const {{",
            f"  static const std::string name({x}::ClassName);",
            "  return name;",
            "}",
            f"bool {d}::isDerivedFrom(std::string_view className) const {{",
            f"  return className == {x}::ClassName || "
            f"{definition_base(cls)}::isDerivedFrom(className);",
            "}",
            f"const std::string& {d}::getClassNameForSerialization() const "
            f"{{ return {d}::getClassName(); }}",
        ])


FAMILY = DefinitionsFamily()
