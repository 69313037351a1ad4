# Typed member accessors: the value group of each property, the reference group of each
# association, the single-child groups of 1..1 and 0..1 compositions and the list group of 0..*.

from .base import Family


def value_types(member):
    """(parameter type, result type) of a property's accessors."""
    if member.value_type.is_text:
        return "const std::string&", "const std::string&"
    return member.cpp_type, member.cpp_type


def value_group(cls, m):
    """The getter and setter are defined in the class, as they only touch the plain member (and
    a handle read by name, where there is one)."""
    param, result = value_types(m)
    x, n, member = cls.name, m.name, f"m_{m.name}"
    return [
        (f"{result} get{n}() const {{ return {member}; }}", None),
        (f"void set{n}({param} value) {{ {member} = value; propertyWritten({m.constant}); }}",
         None),
        (f"{result} getDefaultValueFor{n}() const;",
         f"{result} {x}::getDefaultValueFor{n}() const "
         f"{{ return propertyDefault<{m.cpp_type}>(*this, {m.constant}); }}"),
    ]


def single_group(cls, m):
    """Reference group for associations, single-child groups for 1..1 and 0..1 compositions."""
    x, n, t = cls.name, m.name, m.target.name
    read = write = f"m_{n}"
    group = [
        (f"const {t}& get{n}() const;",
         f"const {t}& {x}::get{n}() const {{ return resolveTarget<{t}>(*this, {read}); }}"),
        (f"OID get{n}Oid() const;",
         f"OID {x}::get{n}Oid() const {{ return {read}.get(); }}"),
        (f"void set{n}(const {t}& value);",
         f"void {x}::set{n}(const {t}& value) {{ setTarget(*this, {write}, value); }}"),
    ]
    if m.kind == "association":
        group.append((f"void set{n}(OID oid);",
                      f"void {x}::set{n}(OID oid) {{ setTargetOid<{t}>(*this, {write}, oid); }}"))
    if m.is_optional:
        group += [
            (f"bool has{n}() const;",
             f"bool {x}::has{n}() const {{ return {read}.size() != 0; }}"),
            (f"void clear{n}();", f"void {x}::clear{n}() {{ {write}.clear(); }}"),
            (f"const {t}* tryGet{n}() const;",
             f"const {t}* {x}::tryGet{n}() const "
             f"{{ return tryResolveTarget<{t}>(*this, {read}); }}"),
        ]
    return group


def list_group(cls, m):
    """A 0..* list has no bounds to check: its writers edit the member directly. The list itself
    is read in place, without the search by name that getComposition makes."""
    x, n, v = cls.name, m.name, f"m_{m.name}"
    return [
        (f"const om::CompositionValue& get{n}List() const {{ return {v}; }}", None),
        (f"void set{n}(const OidVec& ids);",
         f"void {x}::set{n}(const OidVec& ids) {{ setList({v}, ids); }}"),
        (f"void set{n}(const om::CompositionValue& value);",
         f"void {x}::set{n}(const om::CompositionValue& value) {{ {v} = value; }}"),
        (f"void addTo{n}(OID id);",
         f"void {x}::addTo{n}(OID id) {{ addToList({v}, id); }}"),
        (f"void addTo{n}(const OidSet& ids);",
         f"void {x}::addTo{n}(const OidSet& ids) {{ addToList({v}, ids); }}"),
        (f"void addTo{n}(const OidVec& ids);",
         f"void {x}::addTo{n}(const OidVec& ids) {{ addToList({v}, ids); }}"),
        (f"void removeFrom{n}(OID id);",
         f"void {x}::removeFrom{n}(OID id) {{ removeFromList({v}, id); }}"),
        (f"bool has{n}() const;",
         f"bool {x}::has{n}() const {{ return {v}.size() != 0; }}"),
        (f"std::size_t get{n}Size() const;",
         f"std::size_t {x}::get{n}Size() const {{ return {v}.size(); }}"),
        (f"bool isMemberOf{n}(OID oid) const;",
         f"bool {x}::isMemberOf{n}(OID oid) const {{ return {v}.contains(oid); }}"),
    ]


def groups(cls):
    for m in cls.members:
        if m.kind == "property":
            yield m, value_group(cls, m)
        elif m.is_list:
            yield m, list_group(cls, m)
        else:
            yield m, single_group(cls, m)


class AccessorsFamily(Family):
    name = "accessors"

    def counts(self, model):
        sizes = {}
        for cls in model.classes:
            for m, group in groups(cls):
                label = "accessors of " + ("properties" if m.kind == "property" else
                                           "associations" if m.kind == "association" else
                                           "compositions " + m.multiplicity)
                sizes[label] = sizes.get(label, 0) + len(group)
        expected = {"accessors of properties": 27 * 3, "accessors of associations": 10 * 7,
                    "accessors of compositions 1..1": 47 * 3,
                    "accessors of compositions 0..1": 15 * 6,
                    "accessors of compositions 0..*": 24 * 10}
        return {k: (sizes.get(k, 0), v) for k, v in expected.items()}

    def header_includes(self):
        return ["objectmodel/Composition.h", "objectmodel/OID.h"]

    def source_includes(self):
        return ["ozm/MemberAccess.h"]

    def class_section(self, model, cls, access):
        if access != "public" or not cls.members:
            return []
        lines = []
        for _, group in groups(cls):
            lines += [declaration for declaration, _ in group]
        return lines + [""]

    def class_sources(self, model, cls):
        return [definition for _, group in groups(cls) for _, definition in group
                if definition is not None]


FAMILY = AccessorsFamily()
