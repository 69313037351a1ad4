# The classes themselves: class-name and member-name constants, property data members,
# constructors, copy, clone, assignment and the property protocol by name.

from .base import Family


def value_constructor(member):
    return f"new ozm::PropertyValue({member.cpp_default})"


def own_members_list(cls, prefix):
    return ", ".join(f"{prefix}m_{m.name}" for m in cls.properties)


class ClassesFamily(Family):
    name = "classes"

    def counts(self, model):
        with_properties = sum(1 for c in model.classes if c.properties)
        return {"classes with own properties": (with_properties, 18)}

    def header_includes(self):
        return ["objectmodel/Object.h", "objectmodel/Property.h", "ozm/PropertyValue.h"]

    def source_includes(self):
        return ["ozm/DefinitionSupport.h", "ozm/PropertyProtocol.h"]

    def class_section(self, model, cls, access):
        return getattr(self, "_" + access)(cls)

    def _public(self, cls):
        x = cls.name
        lines = ["static const std::string ClassName;"]
        lines += [f"static const std::string {m.constant};" for m in cls.members]
        lines += ["", f"{x}();", f"{x}(const {x}& other);", f"~{x}() override;",
                  f"{x}& operator=(const {x}& other);", "om::Object* clone() const override;",
                  "const om::ObjectDefinition& getDefinition() const override;"]
        if cls.properties:
            lines += ["const om::PropertyValueBase& getProperty(const std::string& name) "
                      "const override;",
                      "void setProperty(const std::string& name, "
                      "const om::PropertyValueBase& value) override;"]
        return lines + [""]

    def _protected(self, cls):
        lines = [f"explicit {cls.name}(bool noDefinitions);"]
        if cls.properties:
            lines += ["void tryAssignProperties(const om::Object& other, "
                      "bool ignoreOptionallyUndoableProperties) override;",
                      "bool propertiesEqual(const om::Object& other) const override;"]
        return lines

    def _private(self, cls):
        lines = [f"static const {cls.name}Definition* Definition;"]
        return lines + [f"om::PropertyValueBase m_{m.name};" for m in cls.properties]

    def class_sources(self, model, cls):
        x, base = cls.name, cls.base_cpp
        inits = "".join(f", m_{m.name}({value_constructor(m)})" for m in cls.properties)
        copies = "".join(f", m_{m.name}(other.m_{m.name})" for m in cls.properties)
        lines = [
            f"const {x}Definition* {x}::Definition = nullptr;",
            f"{x}::{x}() : {base}(true){inits} {{ initializeMembers({x}::getDefinition()); }}",
            f"{x}::{x}(bool noDefinitions) : {base}(noDefinitions){inits} {{}}",
            f"{x}::{x}(const {x}& other) : {base}(other){copies} {{}}",
            f"{x}::~{x}() = default;",
            f"{x}& {x}::operator=(const {x}& other) {{ return assignObject(*this, other); }}",
            f"om::Object* {x}::clone() const {{ return new {x}(*this); }}",
            f"const om::ObjectDefinition& {x}::getDefinition() const "
            f"{{ return lazyDefinition(Definition); }}",
        ]
        if cls.properties:
            lines += self._property_protocol(cls)
        return lines

    def _property_protocol(self, cls):
        x, base = cls.name, cls.base_cpp
        members = own_members_list(cls, f"&{x}::")
        reads = ", ".join(f"{{{m.constant}, m_{m.name}}}" for m in cls.properties)
        stores = ", ".join(f"{{{m.constant}, m_{m.name}, storeProperty<{m.cpp_type}>}}"
                           for m in cls.properties)
        return [
            f"void {x}::tryAssignProperties(const om::Object& other, "
            "bool ignoreOptionallyUndoableProperties) {",
            f"  {base}::tryAssignProperties(other, ignoreOptionallyUndoableProperties);",
            f"  assignOwnProperties(*this, other, {members});",
            "}",
            f"bool {x}::propertiesEqual(const om::Object& other) const {{",
            f"  return ownPropertiesEqual(*this, other, {members}) && "
            f"{base}::propertiesEqual(other);",
            "}",
            f"const om::PropertyValueBase& {x}::getProperty(const std::string& name) const {{",
            f"  const om::PropertyValueBase* own = matchProperty(name, {{{reads}}});",
            f"  return own != nullptr ? *own : {base}::getProperty(name);",
            "}",
            f"void {x}::setProperty(const std::string& name, "
            "const om::PropertyValueBase& value) {",
            f"  if (!storeMatchingProperty(name, value, {{{stores}}})) "
            f"{base}::setProperty(name, value);",
            "}",
        ]

    def file_names(self):
        return ["ozm/ClassNames.g.cpp"]

    def files(self, model):
        # One unit, so that the constants are built in declaration order.
        lines = ["// The class-name and member-name constants, in declaration order.", "",
                 '#include "ozm/Classes.g.h"', "", "namespace ozm {", ""]
        for cls in model.classes:
            lines.append(f'const std::string {cls.name}::ClassName = "{cls.qualified}";')
            lines += [f'const std::string {cls.name}::{m.constant} = "{m.name}";'
                      for m in cls.members]
        return {"ozm/ClassNames.g.cpp": lines + ["", "}  // namespace ozm"]}


FAMILY = ClassesFamily()
