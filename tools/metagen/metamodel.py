# Reads the metamodel description into classes and members and refuses a broken one.
# Everything the families generate is derived from the objects built here.

import re
from dataclasses import dataclass, field

ROOT_BASE = "om::Object"

# How a default of each plain property type is written; an enumeration's default is one of its
# enumerators.
DEFAULT_SYNTAX = {
    "string": lambda text: len(text) >= 2 and text.startswith('"') and text.endswith('"'),
    "int": lambda text: re.fullmatch(r"-?[0-9]+", text) is not None,
    "bool": lambda text: text in ("true", "false"),
}

# The type whose values the property value owns as a separate text.
TEXT_TYPE = "string"

ASSOCIATION_MULTIPLICITIES = {"0..1"}
COMPOSITION_MULTIPLICITIES = {"1..1", "0..1", "0..*"}
IDENTIFIER = re.compile(r"[A-Z][A-Za-z0-9]*$")

# The tags a class may carry, each putting it in a category of classes that passes handle alike:
# the branch whose classes alone may carry the tag, and the category's name.
TAGS = {
    "simple": ("BehaviourStatement", "SimpleStatement"),
    "declarative": ("BehaviourStatement", "DeclarativeStatement"),
}


class DescriptionError(Exception):
    """A description that breaks a rule; the message names the file and line."""


@dataclass
class ValueType:
    """A property value type: a plain one (string, int, bool) or a value enumeration."""
    keyword: str  # the type's name in the description and its text (PropertyTypeToString)
    cpp: str  # the C++ type as the description writes it; an enumeration's own name
    line: int
    enumerators: list = None  # None for a plain type

    @property
    def suffix(self):
        """The part after bt and get: String, Int, EventDirection."""
        return self.keyword[0].upper() + self.keyword[1:]

    @property
    def code_name(self):
        return "bt" + self.suffix

    @property
    def qualified(self):
        return self.cpp if self.enumerators is None else "ozm::" + self.cpp

    @property
    def is_text(self):
        return self.keyword == TEXT_TYPE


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
    value_type: ValueType = None  # of a property, set by validate()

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
        return self.value_type.qualified

    @property
    def type_code(self):
        return self.value_type.code_name

    @property
    def cpp_default(self):
        if self.value_type.enumerators is not None:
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
    tags: list = field(default_factory=list)
    # The class's number in pre-order of the class tree (om::Object is 0), and the number of its
    # last descendant: a class and the classes below it hold [id, last_id], so that a class
    # test is two comparisons. Set by validate().
    id: int = 0
    last_id: int = 0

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
    def __init__(self, types, classes, path):
        self.types = types
        self.classes = classes
        self.path = path
        self.by_name = {c.name: c for c in classes}
        self.by_id = []  # the classes in the order of their numbers, set by validate()
        self.type_by_keyword = {t.keyword: t for t in types}

    def enumerations(self):
        return [t for t in self.types if t.enumerators is not None]

    def members(self, kind=None):
        return [m for c in self.classes for m in c.members if kind is None or m.kind == kind]

    def tagged(self, tag):
        return [c for c in self.classes if tag in c.tags]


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


def _parse_type(path, number, words):
    if words[0] == "type":
        if len(words) != 3:
            _fail(path, number, "a type needs a keyword and a C++ type")
        return ValueType(words[1], words[2], number)
    if len(words) < 3:
        _fail(path, number, "an enumeration needs a name and at least one enumerator")
    return ValueType(words[1], words[1], number, enumerators=words[2:])


def parse(path):
    """Reads the description; syntax only, rules are checked by validate()."""
    types, classes, current = [], [], None
    with open(path, encoding="utf-8") as stream:
        for number, raw in enumerate(stream, 1):
            text = raw.split("#", 1)[0].strip()
            if not text:
                continue
            words = text.split()
            if words[0] in ("type", "enum"):
                types.append(_parse_type(path, number, words))
            elif words[0] == "class":
                if len(words) < 4 or words[2] != ":":
                    _fail(path, number, "expected 'class <Name> : <Base> [<tag>...]'")
                current = MetaClass(words[1], words[3], number, len(classes), tags=words[4:])
                classes.append(current)
            elif words[0] in ("property", "association", "composition"):
                if current is None:
                    _fail(path, number, f"{words[0]} outside a class")
                current.members.append(_parse_member(path, number, words, current))
            else:
                _fail(path, number, f"unknown keyword '{words[0]}'")
    return Metamodel(types, classes, path)


def _check_types(model):
    path, seen, enumerators = model.path, {}, {}
    for value_type in model.types:
        if value_type.keyword in seen:
            _fail(path, value_type.line, f"type {value_type.keyword} is declared twice")
        seen[value_type.keyword] = value_type
        if value_type.enumerators is not None and not IDENTIFIER.match(value_type.keyword):
            _fail(path, value_type.line, f"'{value_type.keyword}' is not an enumeration name")
        if value_type.enumerators is None:
            if value_type.keyword not in DEFAULT_SYNTAX:
                _fail(path, value_type.line, f"no default syntax is known for type "
                      f"'{value_type.keyword}' (known: {', '.join(DEFAULT_SYNTAX)})")
            continue
        # The enumerators share the namespace of every enumeration.
        for name in value_type.enumerators:
            if name in enumerators:
                _fail(path, value_type.line, f"enumerator {name} is already declared by "
                      f"{enumerators[name].keyword}")
            enumerators[name] = value_type
    if TEXT_TYPE not in seen:
        _fail(path, 1, f"the text type '{TEXT_TYPE}' is not declared")


def _check_property(model, member):
    member.value_type = model.type_by_keyword.get(member.type)
    if member.value_type is None:
        _fail(model.path, member.line, f"unknown property type '{member.type}' of {member.name}")
    enumerators = member.value_type.enumerators
    if enumerators is None:
        valid = DEFAULT_SYNTAX[member.type](member.default)
    else:
        valid = member.default in enumerators
    if not valid:
        _fail(model.path, member.line, f"default '{member.default}' is no {member.type} value")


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


def _check_tags(model):
    for cls in model.classes:
        for tag in cls.tags:
            if tag not in TAGS:
                _fail(model.path, cls.line, f"unknown tag '{tag}' of {cls.name} "
                      f"(known: {', '.join(TAGS)})")
            branch = TAGS[tag][0]
            if branch not in [a.name for a in cls.ancestors()]:
                _fail(model.path, cls.line, f"tag '{tag}' of {cls.name} is for the classes "
                      f"below {branch}")
        if len(set(cls.tags)) != len(cls.tags):
            _fail(model.path, cls.line, f"a tag of {cls.name} is given twice")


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
                _check_property(model, member)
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


def _number_classes(model):
    """Pre-order of the class tree, subclasses in declaration order; om::Object is 0."""
    next_id = 1
    stack = [c for c in reversed(model.classes) if c.base is None]
    order = []
    while stack:
        cls = stack.pop()
        cls.id = next_id
        next_id += 1
        order.append(cls)
        stack.extend(reversed(cls.subclasses))
    for cls in reversed(order):
        cls.last_id = max([cls.id] + [s.last_id for s in cls.subclasses])
    model.by_id = order


def validate(model):
    _check_types(model)
    _check_classes(model)
    _number_classes(model)
    _check_tags(model)
    _check_members(model)
    _check_creation_ends(model)
    return model


def load(path):
    return validate(parse(path))
