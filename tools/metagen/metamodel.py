# Reads the metamodel description into classes and members and refuses a broken one.
# Everything the families generate is derived from the objects built here.

import re
from dataclasses import dataclass, field

ROOT_BASE = "om::Object"

# Property type keyword -> (C++ value type, PropertyType code, how a default is written in C++).
PROPERTY_TYPES = {
    "string": ("std::string", "btString"),
    "int": ("int", "btInt"),
    "bool": ("bool", "btBool"),
    "EventDirection": ("ozm::EventDirection", "btEventDirection"),
    "PortDirection": ("ozm::PortDirection", "btPortDirection"),
    "ParameterDirection": ("ozm::ParameterDirection", "btParameterDirection"),
    "BooleanValue": ("ozm::BooleanValue", "btBooleanValue"),
}

ENUMERATORS = {
    "EventDirection": ["edirUnknown", "edirIn", "edirOut"],
    "PortDirection": ["idirUnknown", "idirProvided", "idirRequired"],
    "ParameterDirection": ["pdirUnknown", "pdirIn", "pdirOut", "pdirInOut"],
    "BooleanValue": ["boolUnknown", "boolFalse", "boolTrue"],
}

ASSOCIATION_MULTIPLICITIES = {"0..1"}
COMPOSITION_MULTIPLICITIES = {"1..1", "0..1", "0..*"}
IDENTIFIER = re.compile(r"[A-Z][A-Za-z0-9]*$")


class DescriptionError(Exception):
    """A description that breaks a rule; the message names the file and line."""


@dataclass
class Member:
    name: str
    kind: str  # "property", "association" or "composition"
    owner: "MetaClass"
    line: int
    type: str = ""  # property type keyword
    default: str = ""  # property default as written in the description
    target_name: str = ""
    multiplicity: str = ""
    target: "MetaClass" = None

    @property
    def constant(self):
        return self.name + self.kind.capitalize()

    @property
    def minimum(self):
        return int(self.multiplicity.split("..")[0])

    @property
    def maximum(self):
        upper = self.multiplicity.split("..")[1]
        return 0 if upper == "*" else int(upper)

    @property
    def is_list(self):
        return self.kind == "composition" and self.multiplicity == "0..*"

    @property
    def is_mandatory(self):
        return self.kind == "composition" and self.multiplicity == "1..1"

    @property
    def is_optional(self):
        return self.multiplicity == "0..1"

    @property
    def cpp_type(self):
        return PROPERTY_TYPES[self.type][0]

    @property
    def type_code(self):
        return PROPERTY_TYPES[self.type][1]

    @property
    def cpp_default(self):
        if self.type == "string":
            return self.default
        if self.type in ENUMERATORS:
            return "ozm::" + self.default
        return self.default


@dataclass
class MetaClass:
    name: str
    base_name: str
    line: int
    index: int
    members: list = field(default_factory=list)
    base: "MetaClass" = None
    subclasses: list = field(default_factory=list)

    @property
    def qualified(self):
        return "ozm::" + self.name

    @property
    def base_cpp(self):
        return ROOT_BASE if self.base is None else self.base.name

    def own(self, kind):
        return [m for m in self.members if m.kind == kind]

    @property
    def properties(self):
        return self.own("property")

    @property
    def associations(self):
        return self.own("association")

    @property
    def compositions(self):
        return self.own("composition")

    def ancestors(self):
        """Proper ancestors, nearest first; om::Object is not among them."""
        result, current = [], self.base
        while current is not None:
            result.append(current)
            current = current.base
        return result

    def descendants(self):
        """Every class below this one, in declaration order."""
        result, stack = [], list(reversed(self.subclasses))
        while stack:
            current = stack.pop()
            result.append(current)
            stack.extend(reversed(current.subclasses))
        return sorted(result, key=lambda c: c.index)

    def all_members(self):
        chain = list(reversed(self.ancestors())) + [self]
        return [m for c in chain for m in c.members]

    def nearest_with_properties(self):
        """The nearest proper ancestor with own properties, or None for om::Object."""
        for ancestor in self.ancestors():
            if ancestor.properties:
                return ancestor
        return None


class Metamodel:
    def __init__(self, classes, path):
        self.classes = classes
        self.path = path
        self.by_name = {c.name: c for c in classes}

    def members(self, kind=None):
        return [m for c in self.classes for m in c.members if kind is None or m.kind == kind]


def _fail(path, line, message):
    raise DescriptionError(f"{path}:{line}: {message}")


def _parse_member(path, number, words, owner):
    kind = words[0]
    if kind == "property":
        if len(words) != 4:
            _fail(path, number, "a property needs a name, a type and a default")
        return Member(words[1], kind, owner, number, type=words[2], default=words[3])
    if len(words) != 4:
        _fail(path, number, f"an {kind} needs a name, a target class and a multiplicity")
    return Member(words[1], kind, owner, number, target_name=words[2], multiplicity=words[3])


def parse(path):
    """Reads the description; syntax only, rules are checked by validate()."""
    classes, current = [], None
    with open(path, encoding="utf-8") as stream:
        for number, raw in enumerate(stream, 1):
            text = raw.split("#", 1)[0].strip()
            if not text:
                continue
            words = text.split()
            if words[0] == "class":
                if len(words) != 4 or words[2] != ":":
                    _fail(path, number, "expected 'class <Name> : <Base>'")
                current = MetaClass(words[1], words[3], number, len(classes))
                classes.append(current)
            elif words[0] in ("property", "association", "composition"):
                if current is None:
                    _fail(path, number, f"{words[0]} outside a class")
                current.members.append(_parse_member(path, number, words, current))
            else:
                _fail(path, number, f"unknown keyword '{words[0]}'")
    return Metamodel(classes, path)


def _check_property(path, member):
    if member.type not in PROPERTY_TYPES:
        _fail(path, member.line, f"unknown property type '{member.type}' of {member.name}")
    valid = {
        "string": member.default.startswith('"') and member.default.endswith('"')
        and len(member.default) >= 2,
        "int": re.fullmatch(r"-?[0-9]+", member.default) is not None,
        "bool": member.default in ("true", "false"),
    }.get(member.type, member.default in ENUMERATORS.get(member.type, []))
    if not valid:
        _fail(path, member.line, f"default '{member.default}' is no {member.type} value")


def _check_link(model, member):
    path = model.path
    allowed = ASSOCIATION_MULTIPLICITIES if member.kind == "association" \
        else COMPOSITION_MULTIPLICITIES
    if member.multiplicity not in allowed:
        _fail(path, member.line, f"multiplicity {member.multiplicity} is not allowed for "
              f"{member.kind} {member.name} (allowed: {', '.join(sorted(allowed))})")
    member.target = model.by_name.get(member.target_name)
    if member.target is None:
        _fail(path, member.line, f"unknown target class '{member.target_name}' "
              f"of {member.kind} {member.name}")


def _check_classes(model):
    path, seen = model.path, {}
    for cls in model.classes:
        if not IDENTIFIER.match(cls.name):
            _fail(path, cls.line, f"'{cls.name}' is not a class name")
        if cls.name in seen:
            _fail(path, cls.line, f"class {cls.name} is declared twice")
        seen[cls.name] = cls
        if cls.base_name != ROOT_BASE:
            if cls.base_name not in model.by_name:
                _fail(path, cls.line, f"unknown base class '{cls.base_name}' of {cls.name}")
            if cls.base_name not in seen:
                _fail(path, cls.line, f"base class {cls.base_name} of {cls.name} "
                      "must be declared before it")
            cls.base = model.by_name[cls.base_name]
            cls.base.subclasses.append(cls)


def _check_members(model):
    for cls in model.classes:
        inherited = {m.name: m for m in cls.base.all_members()} if cls.base else {}
        for member in cls.members:
            if not IDENTIFIER.match(member.name):
                _fail(model.path, member.line, f"'{member.name}' is not a member name")
            if member.name in inherited:
                first = inherited[member.name]
                _fail(model.path, member.line, f"member {member.name} of {cls.name} is already "
                      f"declared by {first.owner.name} (line {first.line})")
            inherited[member.name] = member
            if member.kind == "property":
                _check_property(model.path, member)
            else:
                _check_link(model, member)


def _check_creation_ends(model):
    """A chain of mandatory children must not lead back to a class already on it."""
    for start in model.classes:
        stack = [(start, [start.name])]
        while stack:
            cls, chain = stack.pop()
            for member in cls.all_members():
                if member.is_mandatory:
                    target = member.target
                    if target.name in chain:
                        _fail(model.path, member.line, "mandatory children never end: "
                              + " -> ".join(chain + [target.name]))
                    stack.append((target, chain + [target.name]))


def validate(model):
    _check_classes(model)
    _check_members(model)
    _check_creation_ends(model)
    return model


def load(path):
    return validate(parse(path))
