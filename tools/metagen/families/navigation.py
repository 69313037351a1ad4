# Typed navigation getObj<Class>() on every class that declares compositions: the direct
# children, over all the object's compositions, that are of <Class> or derive from it.

from .base import Family


def navigation_targets(cls):
    """Targets of the class's own compositions and every class below them, each once."""
    targets = []
    for member in cls.compositions:
        for target in [member.target] + member.target.descendants():
            if target not in targets:
                targets.append(target)
    return sorted(targets, key=lambda c: c.index)


class NavigationFamily(Family):
    name = "navigation"

    def counts(self, model):
        owners = [c for c in model.classes if c.compositions]
        return {"navigation owner classes": (len(owners), 48),
                "navigation functions": (sum(len(navigation_targets(c)) for c in owners), 592)}

    def source_includes(self):
        return ["ozm/ViewSupport.h"]

    def class_section(self, model, cls, access):
        targets = navigation_targets(cls)
        if access != "public" or not targets:
            return []
        return [f"Const{t.name}Vec getObj{t.name}() const;" for t in targets] + [""]

    def class_sources(self, model, cls):
        return [f"Const{t.name}Vec {cls.name}::getObj{t.name}() const "
                f"{{ return childrenOfClass<Const{t.name}Vec>(*this); }}"
                for t in navigation_targets(cls)]


FAMILY = NavigationFamily()
