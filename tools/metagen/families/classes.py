# The classes themselves: class-name and member-name constants, property data members,
# constructors, copy, clone, assignment and the property protocol by name.

from .base import Family


def value_constructor(member):
    # A text is never shared (references into it follow its writes); other values start shared.
    value = f"ozm::PropertyValue({member.cpp_default})"
    if member.cpp_type == "std::string":
        return f"new {value}"
    return f"initialValue([] {{ return {value}; }})"


def constructor(head, initializers, body):
    """One line when it fits, else one initializer per line."""
    line = f"{head} : {', '.join(initializers)} {body}"
    if len(line) <= 100:
        return [line]
    return ([f"{head}"] + [f"    {':' if i == 0 else ' '} {init}{',' if i + 1 < len(initializers) else ''}"
                           for i, init in enumerate(initializers)] + [f"    {body}"])


def call_lines(head, args, tail, indent="      "):
    """`head(args)tail` style: one line when it fits, else one argument per line."""
    line = f"{head}{', '.join(args)}{tail}"
    if len(line) <= 100:
        return [line]
    return [head.rstrip()] + [indent + a + ("," if i + 1 < len(args) else tail)
                              for i, a in enumerate(args)]


def braced_list(head, entries, tail, indent="      "):
    """`head{entries}tail` on one line when it fits, else one entry per line."""
    line = f"{head}{{{', '.join(entries)}}}{tail}"
    if len(line) <= 100:
        return [line]
    return [head + "{"] + [indent + e + ("," if i + 1 < len(entries) else "")
                           for i, e in enumerate(entries)] + [indent[:-2] + "}" + tail]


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
        lines = [f"static const {cls.name}Definition* Definition;"]
        return lines + [f"om::PropertyValueBase m_{m.name};" for m in cls.properties]

    def class_sources(self, model, cls):
        x, base = cls.name, cls.base_cpp
        inits = [f"m_{m.name}({value_constructor(m)})" for m in cls.properties]
        copies = [f"m_{m.name}(other.m_{m.name})" for m in cls.properties]
        lines = [f"const {x}Definition* {x}::Definition = nullptr;"]
        lines += constructor(f"{x}::{x}()", [f"{base}(true)"] + inits,
                             f"{{ initializeMembers({x}::getDefinition()); }}")
        lines += constructor(f"{x}::{x}(bool noDefinitions)", [f"{base}(noDefinitions)"] + inits,
                             "{}")
        lines += constructor(f"{x}::{x}(const {x}& other)", [f"{base}(other)"] + copies, "{}")
        lines += [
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
        members = [f"&{x}::m_{m.name}" for m in cls.properties]
        reads = [f"{{{m.constant}, m_{m.name}}}" for m in cls.properties]
        stores = [f"{{{m.constant}, m_{m.name}, storeProperty<{m.cpp_type}>}}"
                  for m in cls.properties]
        return [
            f"void {x}::tryAssignProperties(const om::Object& other, "
            "bool ignoreOptionallyUndoableProperties) {",
            f"  {base}::tryAssignProperties(other, ignoreOptionallyUndoableProperties);",
            *call_lines("  assignOwnProperties(", ["*this", "other"] + members, ");"),
            "}",
            f"bool {x}::propertiesEqual(const om::Object& other) const {{",
            *call_lines("  const bool own = ownPropertiesEqual(", ["*this", "other"] + members,
                        ");"),
            f"  return own && {base}::propertiesEqual(other);",
            "}",
            f"const om::PropertyValueBase& {x}::getProperty(std::string_view name) const {{",
            *braced_list("  const om::PropertyValueBase* own = matchProperty(name, ", reads, ");"),
            f"  return own != nullptr ? *own : {base}::getProperty(name);",
            "}",
            f"void {x}::setProperty(std::string_view name, "
            "const om::PropertyValueBase& value) {",
            *braced_list("  const bool own = storeMatchingProperty(name, value, ", stores, ");"),
            f"  if (!own) {base}::setProperty(name, value);",
            "}",
        ]


FAMILY = ClassesFamily()
