# View projections get<M>() over the associations and compositions that a view's class or its
# direct parent declares, collecting the members of all elements into a view.

from .base import Family


def projections(cls):
    """(member, inherited) for the class's own links and those of its direct parent."""
    own = [(m, False) for m in cls.associations + cls.compositions]
    parent = cls.base
    inherited = [] if parent is None else \
        [(m, True) for m in parent.associations + parent.compositions]
    return own + inherited


def body(cls, member, inherited):
    if inherited:
        return f"return as{member.owner.name}().get{member.name}();"
    view, x, n = f"Const{member.target.name}Vec", cls.name, member.name
    if member.is_list:
        return f"return projectLists<{view}>(*this, &{x}::get{n});"
    if member.is_mandatory:
        return f"return projectMandatory<{view}>(*this, &{x}::get{n});"
    return f"return projectOptional<{view}>(*this, &{x}::has{n}, &{x}::get{n});"


class ProjectionsFamily(Family):
    name = "projections"

    def counts(self, model):
        found = [inherited for c in model.classes for _, inherited in projections(c)]
        return {"view projections": (len(found), 110),
                "view projections of the parent's members": (sum(found), 14)}

    def source_includes(self):
        return ["ozm/ViewSupport.h"]

    def view_members(self, model, cls):
        return [f"Const{m.target.name}Vec get{m.name}() const;" for m, _ in projections(cls)]

    def view_sources(self, model, cls):
        return [f"Const{m.target.name}Vec Const{cls.name}Vec::get{m.name}() const "
                f"{{ {body(cls, m, inherited)} }}" for m, inherited in projections(cls)]


FAMILY = ProjectionsFamily()
