# The classes themselves: class-name and member-name constants, data members (plain property
# values, association and composition values), constructors, copy, clone, assignment and the
# property protocol by name.

from .base import Family


def member_declaration(member):
    """The plain data member of a property, starting at the property's default, or the value of
    an association or composition, starting empty."""
    if member.kind == "association":
        return f"om::AssociationValue m_{member.name};"
    if member.kind == "composition":
        return f"om::CompositionValue m_{member.name};"
    if member.cpp_default == '""':
        return f"{member.cpp_type} m_{member.name};"
    return f"{member.cpp_type} m_{member.name} = {member.cpp_default};"


def call_lines(head, args, tail, indent="      "):
    """`head(args)tail` style: one line when it fits, else one argument per line."""
    line = f"{head}{', '.join(args)}{tail}"
    if len(line) <= 100:
        return [line]
    return [head.rstrip()] + [indent + a + ("," if i + 1 < len(args) else tail)
                              for i, a in enumerate(args)]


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
        # Constants, so that no name is made (nor can fail to be) before main.
        lines = [f'static constexpr std::string_view ClassName = "{cls.qualified}";']
        lines += [f'static constexpr std::string_view {m.constant} = "{m.name}";'
                  for m in cls.members]
        lines += ["", f"{x}();", f"{x}(const {x}& other);", f"~{x}() override;",
                  f"{x}& operator=(const {x}& other);", "om::Object* clone() const override;",
                  "const om::ObjectDefinition& getDefinition() const override;"]
        if cls.properties:
            lines += ["const om::PropertyValueBase& getProperty(std::string_view name) "
                      "const override;",
                      "void setProperty(std::string_view name, "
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
        # The definition places the association and composition members in the object.
        lines = [f"friend class {cls.name}Definition;",
                 f"static const {cls.name}Definition* Definition;"]
        return lines + [member_declaration(m) for m in cls.members]

    def class_sources(self, model, cls):
        x, base = cls.name, cls.base_cpp
        # The property members start at their defaults where they are declared.
        lines = [f"const {x}Definition* {x}::Definition = nullptr;",
                 f"{x}::{x}() : {base}(true) {{}}",
                 f"{x}::{x}(bool noDefinitions) : {base}(noDefinitions) {{}}",
                 f"{x}::{x}(const {x}& other) = default;",
                 f"{x}::~{x}() = default;",
                 f"{x}& {x}::operator=(const {x}& other) {{ return assignObject(*this, other); }}",
                 f"om::Object* {x}::clone() const {{ return new {x}(*this); }}",
                 f"const om::ObjectDefinition& {x}::getDefinition() const "
                 f"{{ return lazyDefinition(Definition); }}"]
        if cls.properties:
            lines += self._property_protocol(cls)
        return lines

    def _property_protocol(self, cls):
        x, base = cls.name, cls.base_cpp
        members = [f"&{x}::m_{m.name}" for m in cls.properties]
        # Each level of tryAssignProperties brings every handle read by name up to date: the most
        # derived level runs last, so the handles end equal to the members.
        return [
            f"void {x}::tryAssignProperties(const om::Object& other, "
            "bool ignoreOptionallyUndoableProperties) {",
            f"  {base}::tryAssignProperties(other, ignoreOptionallyUndoableProperties);",
            *call_lines("  assignOwnProperties(", ["*this", "other"] + members, ");"),
            "  propertiesWritten();",
            "}",
            f"bool {x}::propertiesEqual(const om::Object& other) const {{",
            *call_lines("  const bool own = ownPropertiesEqual(", ["*this", "other"] + members,
                        ");"),
            f"  return own && {base}::propertiesEqual(other);",
            "}",
            f"const om::PropertyValueBase& {x}::getProperty(std::string_view name) const {{",
            *[f"  if (name == {m.constant}) return viewProperty(name, PropertyValue(m_{m.name}));"
              for m in cls.properties],
            f"  return {base}::getProperty(name);",
            "}",
            f"void {x}::setProperty(std::string_view name, "
            "const om::PropertyValueBase& value) {",
            *[line for m in cls.properties for line in (
                f"  if (name == {m.constant}) {{",
                f"    storeProperty(m_{m.name}, value);",
                f"    return propertyWritten({m.constant});",
                "  }")],
            f"  {base}::setProperty(name, value);",
            "}",
        ]


FAMILY = ClassesFamily()
