// Name matching of the generated property protocol.
#include "ozm/PropertyProtocol.h"

namespace ozm {

// Looks a property up by name in the entry list its caller passes, taking the first exact match;
// with no match the lookup answers null and the store answers false, having called no entry's
// function.
const om::PropertyValueBase* matchProperty(std::string_view name,
                                           std::initializer_list<PropertyEntry> entries) {
  for (const PropertyEntry& entry : entries) {
    if (entry.name == name) return &entry.member;
  }
  return nullptr;
}

bool storeMatchingProperty(std::string_view name, const om::PropertyValueBase& value,
                           std::initializer_list<PropertyStore> entries) {
  for (const PropertyStore& entry : entries) {
    if (entry.name == name) {
      entry.store(entry.member, value);
      return true;
    }
  }
  return false;
}

}  // namespace ozm
