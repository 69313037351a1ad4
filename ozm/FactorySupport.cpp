// Lookup of a class number or name in the factory's tables.
#include "ozm/FactorySupport.h"

#include <algorithm>

#include "objectmodel/OMException.h"

namespace ozm {

const CreatableClass* findCreatable(std::span<const CreatableClass> classes,
                                    std::string_view className) {
  // The generator sorts the table; a missed name would fail the factory's tests.
  const auto found = std::lower_bound(
      classes.begin(), classes.end(), className,
      [](const CreatableClass& entry, std::string_view name) { return entry.className < name; });
  if (found == classes.end() || found->className != className) return nullptr;
  return &*found;
}

om::Object* createByName(std::span<const CreatableClass> classes, std::string_view className) {
  const CreatableClass* creatable = findCreatable(classes, className);
  // The misspelling is the message callers and tests have always seen; keep it.
  if (creatable == nullptr)
    throw om::OMException("Unkown class name \"" + std::string(className) + "\"");
  return creatable->make();
}

om::Object* createById(std::span<const MakeObject> makers, om::ClassId id) {
  // om::Object, number 0, is no class of the metamodel.
  if (id == om::ObjectClassId || id > makers.size())
    throw om::OMException("Unknown class number " + std::to_string(id));
  return makers[id - 1]();
}

}  // namespace ozm
