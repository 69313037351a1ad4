# Property types: the value enumerations, the type codes and their texts, and the types as an
# X-macro table, from which the property value writes its typed members.

from .base import Family

HEADER = "ozm/PropertyTypes.g.h"
UNKNOWN = ("btUnknown", "unknown")


def table(name, entries):
    return [f"#define {name}(X) \\"] + [f"  X({e}) \\" for e in entries] + [
        f"  /* end of {name} */"]


def braced(head, items, pad=" "):
    """One line when it fits, else one item a line."""
    line = f"{head} {{{pad}{', '.join(items)}{pad}}};"
    if len(line) <= 100:
        return [line]
    return [f"{head} {{"] + [f"    {item}," for item in items] + ["};"]


def enumeration(name, enumerators):
    return braced(f"enum {name} : int", [f"{e} = {i}" for i, e in enumerate(enumerators)])


def texts(name, words):
    return braced(f"inline constexpr const char* {name}Texts[] =", [f'"{w}"' for w in words], "")


class PropertyTypesFamily(Family):
    name = "propertytypes"

    def counts(self, model):
        enumerations = model.enumerations()
        return {"property types": (len(model.types), 7),
                "value enumerations": (len(enumerations), 4),
                "enumerators": (sum(len(t.enumerators) for t in enumerations), 13)}

    def file_names(self):
        return [HEADER]

    def files(self, model):
        return {HEADER: self.header(model)}

    def header(self, model):
        enumerations = model.enumerations()
        lines = ["// The property types: the value enumerations, the type codes with their texts,",
                 "// and the types as X-macro tables, in the order of their codes.",
                 "#pragma once", "",
                 "/// X(<suffix>, <C++ type>) for every property type; its code is bt<suffix>.",
                 *table("OZM_PROPERTY_TYPES", [f"{t.suffix}, {t.qualified}" for t in model.types]),
                 "/// X(<enumeration>) for every value enumeration.",
                 *table("OZM_VALUE_ENUMS", [t.keyword for t in enumerations]), "",
                 "namespace ozm {", ""]
        for value_type in enumerations:
            lines += enumeration(value_type.keyword, value_type.enumerators)
        codes = [UNKNOWN[0]] + [t.code_name for t in model.types]
        lines += enumeration("PropertyType", codes) + [
            "", f"constexpr int PROPERTY_TYPE_COUNT = {len(codes)};", "",
            "/// The text of each enumerator and of each type code, in the order of their values."]
        for value_type in enumerations:
            lines += texts(value_type.keyword, value_type.enumerators)
        lines += texts("PropertyType", [UNKNOWN[1]] + [t.keyword for t in model.types])
        return lines + ["", "}  // namespace ozm"]


FAMILY = PropertyTypesFamily()
