# The typed read-only views ozm::Const<Class>Vec: lifecycle and toPtr().

from .base import Family


class ViewsFamily(Family):
    name = "views"

    def counts(self, model):
        return {"views": (len(model.classes), 74)}

    def source_includes(self):
        return ["ozm/ViewSupport.h"]

    def view_members(self, model, cls):
        v = f"Const{cls.name}Vec"
        return [f"{v}() = default;", f"{v}(const {v}& other) = default;",
                f"{v}({v}&& other) = default;",
                f"{v}& operator=(const {v}& other) = default;",
                f"{v}& operator=({v}&& other) = default;", f"virtual ~{v}();", "",
                "/// The single element, null for an empty view; more than one element throws.",
                f"const {cls.name}* toPtr() const;"]

    def view_sources(self, model, cls):
        v = f"Const{cls.name}Vec"
        return [f"{v}::~{v}() = default;",
                f'const {cls.name}* {v}::toPtr() const {{ return singleElement(*this, "{v}"); }}']


FAMILY = ViewsFamily()
