# Down-casts as<Sub>() on every class with subclasses, one per direct subclass; null when the
# object is not of that branch.

from .base import Family


class DownCastsFamily(Family):
    name = "downcasts"

    def counts(self, model):
        return {"down-casts": (sum(len(c.subclasses) for c in model.classes), 72),
                "classes with subclasses": (sum(1 for c in model.classes if c.subclasses), 10)}

    def source_includes(self):
        return ["ozm/MemberAccess.h"]

    def class_section(self, model, cls, access):
        if access != "public" or not cls.subclasses:
            return []
        return [f"const {s.name}* as{s.name}() const;" for s in cls.subclasses] + [""]

    def class_sources(self, model, cls):
        return [f"const {s.name}* {cls.name}::as{s.name}() const "
                f"{{ return downCast<{s.name}>(*this); }}" for s in cls.subclasses]


FAMILY = DownCastsFamily()
