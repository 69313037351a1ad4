# The factory ozm::Factory: creates a new object of any metamodel class from its class number,
# or from its class name for callers that have only the name.

from .base import Family


class FactoryFamily(Family):
    name = "factory"

    def file_names(self):
        return ["ozm/Factory.g.h", "ozm/Factory.g.cpp"]

    def files(self, model):
        header = [
            "// The factory through which the object model creates objects by class number or name.",
            "#pragma once", "", "#include <string_view>", "", '#include "objectmodel/FactoryBase.h"', "",
            "namespace ozm {", "",
            "class Factory : public om::FactoryBase {",
            " public:",
            "  Factory();",
            "  ~Factory() override;",
            "  bool canCreate(std::string_view className) const override;",
            "  om::Object* create(std::string_view className) override;",
            "  om::Object* create(om::ClassId id) override;",
            "",
            " private:",
            "  // The object model keeps a reference to its factory; a factory is never copied.",
            "  Factory(const Factory&);",
            "  Factory& operator=(const Factory&);",
            "};", "", "}  // namespace ozm"]
        # Built at compile time from the constant class names. Sorted by byte-wise class name, so
        # that a lookup is a binary search.
        by_name = sorted(model.classes, key=lambda c: c.qualified.encode())
        entries = [f"    {{{c.name}::ClassName, &makeObject<{c.name}>}},  // {c.qualified}"
                   for c in by_name]
        # Indexed by class number minus one: om::Object, number 0, is not created by the factory.
        by_id = [f"    &makeObject<{c.name}>,  // {c.id}" for c in model.by_id]
        source = [
            "// The classes the factory knows, one per metamodel class: by number, and by name in",
            "// byte-wise order.", "",
            '#include "ozm/Factory.g.h"', "", '#include "ozm/AllClasses.g.h"',
            '#include "ozm/FactorySupport.h"', "", "namespace ozm {", "",
            "namespace {",
            f"constexpr CreatableClass creatableClasses[{len(model.classes)}] = {{"]
        source += entries + ["};", f"constexpr MakeObject makersById[{len(model.by_id)}] = {{"]
        source += by_id + ["};", "}  // namespace", "",
                             "Factory::Factory() = default;",
                             "Factory::~Factory() = default;", "",
                             "bool Factory::canCreate(std::string_view className) const {",
                             "  return findCreatable(creatableClasses, className) != nullptr;",
                             "}", "",
                             "om::Object* Factory::create(std::string_view className) {",
                             "  return createByName(creatableClasses, className);",
                             "}", "",
                             "om::Object* Factory::create(om::ClassId id) {",
                             "  return createById(makersById, id);",
                             "}", "", "}  // namespace ozm"]
        return {"ozm/Factory.g.h": header, "ozm/Factory.g.cpp": source}


FAMILY = FactoryFamily()
