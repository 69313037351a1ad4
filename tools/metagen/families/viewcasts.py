# View casts: widening as<T>() to every proper ancestor and narrowing as<T>() to every direct
# subclass, each building a new view of the same objects.

from .base import Family


def casts(cls):
    """(target, kind) in declaration order of the targets: ancestors, then direct subclasses."""
    widening = sorted(cls.ancestors(), key=lambda c: c.index)
    return [(t, "widen") for t in widening] + [(t, "narrow") for t in cls.subclasses]


class ViewCastsFamily(Family):
    name = "viewcasts"

    def counts(self, model):
        all_casts = [kind for c in model.classes for _, kind in casts(c)]
        return {"view casts": (len(all_casts), 214),
                "widening view casts": (all_casts.count("widen"), 142),
                "narrowing view casts": (all_casts.count("narrow"), 72)}

    def source_includes(self):
        return ["ozm/ViewSupport.h"]

    def view_members(self, model, cls):
        return [f"Const{t.name}Vec as{t.name}() const;" for t, _ in casts(cls)]

    def view_sources(self, model, cls):
        return [f"Const{t.name}Vec Const{cls.name}Vec::as{t.name}() const "
                f"{{ return {kind}<Const{t.name}Vec>(*this); }}" for t, kind in casts(cls)]


FAMILY = ViewCastsFamily()
