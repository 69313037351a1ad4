# View identity projections get<M>Oid() over the associations and compositions that a view's
# class declares itself.

from .base import Family


def body(cls, member):
    x, n = cls.name, member.name
    if member.is_list:
        return f"return oidsOfLists(*this, &{x}::get{n});"
    if member.is_mandatory:
        return f"return oidsOfMandatory(*this, &{x}::get{n}Oid);"
    return f"return oidsOfOptional(*this, &{x}::has{n}, &{x}::get{n}Oid);"


class OidProjectionsFamily(Family):
    name = "oidprojections"

    def counts(self, model):
        owners = [c for c in model.classes if c.associations or c.compositions]
        return {"identity projections": (sum(len(c.associations + c.compositions)
                                             for c in owners), 96),
                "views with identity projections": (len(owners), 58)}

    def header_includes(self):
        return ["objectmodel/OID.h"]

    def source_includes(self):
        return ["ozm/ViewSupport.h"]

    def view_members(self, model, cls):
        return [f"OidVec get{m.name}Oid() const;" for m in cls.associations + cls.compositions]

    def view_sources(self, model, cls):
        return [f"OidVec Const{cls.name}Vec::get{m.name}Oid() const {{ {body(cls, m)} }}"
                for m in cls.associations + cls.compositions]


FAMILY = OidProjectionsFamily()
