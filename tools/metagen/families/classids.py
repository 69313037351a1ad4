# Class identities: every class's number in pre-order of the class tree and the last number of
# the classes below it (ClassIds), and getClassId() on every object, so that casts, class tests
# and navigation compare two numbers.

from .base import Family


def holds_exactly_its_subtree(cls):
    numbers = sorted([cls.id] + [c.id for c in cls.descendants()])
    return numbers == list(range(cls.id, cls.last_id + 1))


class ClassIdsFamily(Family):
    name = "classids"

    def counts(self, model):
        return {"class numbers": (max(c.last_id for c in model.classes), 74),
                "class ranges holding their subtree": (
                    sum(1 for c in model.classes if holds_exactly_its_subtree(c)), 74)}

    def header_includes(self):
        return ["objectmodel/ClassId.h"]

    def class_section(self, model, cls, access):
        if access != "public":
            return []
        return ["/// This class and the classes below it: a class test is two comparisons.",
                f"static constexpr om::ClassRange ClassIds{{{cls.id}, {cls.last_id}}};",
                "om::ClassId getClassId() const override;", ""]

    def class_sources(self, model, cls):
        return [f"om::ClassId {cls.name}::getClassId() const {{ return ClassIds.first; }}"]


FAMILY = ClassIdsFamily()
