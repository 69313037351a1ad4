# Owner-side list getters get<M>, get<M>Vec and get<M>Set of every 0..* composition, and
# toConstVec() on every class.

from .base import Family


class ListsFamily(Family):
    name = "lists"

    def counts(self, model):
        lists = [m for m in model.members("composition") if m.is_list]
        return {"list getters": (3 * len(lists), 72),
                "set element classes": (len({m.target.name for m in lists}), 17)}

    def source_includes(self):
        return ["ozm/ViewSupport.h"]

    def class_section(self, model, cls, access):
        if access != "public":
            return []
        lines = [f"Const{cls.name}Vec toConstVec() const;"]
        for m in cls.compositions:
            if m.is_list:
                t = m.target.name
                lines += [f"Const{t}Vec get{m.name}() const;",
                          f"Const{t}Vec get{m.name}Vec() const;",
                          f"Const{t}Set get{m.name}Set() const;"]
        return lines + [""]

    def class_sources(self, model, cls):
        x = cls.name
        lines = [f"Const{x}Vec {x}::toConstVec() const {{ return singleView<Const{x}Vec>(*this); }}"]
        for m in cls.compositions:
            if m.is_list:
                # The list is read through the member itself, without a name search.
                t, n, v = m.target.name, m.name, f"m_{m.name}"
                lines += [
                    f"Const{t}Vec {x}::get{n}() const {{ return listView<Const{t}Vec>(*this, {v}); }}",
                    f"Const{t}Vec {x}::get{n}Vec() const {{ return get{n}(); }}",
                    f"Const{t}Set {x}::get{n}Set() const {{ return listSet<Const{t}Set>(*this, {v}); }}",
                ]
        return lines


FAMILY = ListsFamily()
