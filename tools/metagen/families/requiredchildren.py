# ozm::RequiredDescendants<T>: how many objects creating a T with every child its class requires
# makes besides the T, so that a builder which sets those children itself can take the same
# identities and leave every later identity as it was.

from .base import Family


def required_descendants(cls, memo):
    if cls.name not in memo:
        memo[cls.name] = sum(m.minimum * (1 + required_descendants(m.target, memo))
                             for m in cls.all_members()
                             if m.kind == "composition" and m.minimum > 0)
    return memo[cls.name]


class RequiredChildrenFamily(Family):
    name = "requiredchildren"

    def counts(self, model):
        memo = {}
        with_required = sum(1 for c in model.classes if required_descendants(c, memo) > 0)
        return {"classes with required children": (with_required, 36)}

    def file_names(self):
        return ["ozm/RequiredChildren.g.h"]

    def files(self, model):
        memo = {}
        lines = [
            "// How many objects a class's required children make, counted down the tree: the",
            "// identities that creating it with them takes after its own.",
            "#pragma once", "", "#include <cstddef>", "", '#include "ozm/ClassContainer.g.h"', "",
            "namespace ozm {", "",
            "template <class T>", "struct RequiredDescendants;", ""]
        for cls in model.classes:
            count = required_descendants(cls, memo)
            lines += [f"template <>",
                      f"struct RequiredDescendants<{cls.name}> {{",
                      f"  static constexpr std::size_t value = {count};",
                      "};"]
        return {"ozm/RequiredChildren.g.h": lines + ["", "}  // namespace ozm"]}


FAMILY = RequiredChildrenFamily()
