# The shape shared by every generated family: each contributes declarations and definitions
# for classes and views, whole files of its own, and the counts its members are known to have.


class Family:
    name = ""

    def counts(self, model):
        """{label: (actual, expected)} checked before anything is written."""
        return {}

    def header_includes(self):
        """Hand-written headers that the class declarations need."""
        return []

    def source_includes(self):
        """Hand-written helper headers that the generated sources call into."""
        return []

    def class_section(self, model, cls, access):
        """Declarations inside the class body under the given access."""
        return []

    def class_sources(self, model, cls):
        return []

    def view_members(self, model, cls):
        """Public declarations inside the view class Const<Class>Vec."""
        return []

    def view_sources(self, model, cls):
        return []

    def file_names(self):
        return []

    def files(self, model):
        """{relative path: lines} for files that belong to this family alone."""
        return {}

