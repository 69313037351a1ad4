// Lookup of a class name in the factory's table.
#include "ozm/FactorySupport.h"

#include "objectmodel/OMException.h"

namespace ozm {

const CreatableClass* findCreatable(std::span<const CreatableClass> classes,
                                    const std::string& className) {
  for (const CreatableClass& creatable : classes) {
    if (*creatable.className == className) return &creatable;
  }
  return nullptr;
}

om::Object* createByName(std::span<const CreatableClass> classes, const std::string& className) {
  const CreatableClass* creatable = findCreatable(classes, className);
  // The misspelling is the message callers and tests have always seen; keep it.
  if (creatable == nullptr) throw om::OMException("Unkown class name \"" + className + "\"");
  return creatable->make();
}

}  // namespace ozm
