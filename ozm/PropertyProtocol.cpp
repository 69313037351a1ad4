// Name matching of the generated property protocol.
#include "ozm/PropertyProtocol.h"

namespace ozm {

const om::PropertyValueBase* matchProperty(const std::string& name,
                                           std::initializer_list<PropertyEntry> entries) {
  for (const PropertyEntry& entry : entries) {
    if (entry.name == name) return &entry.member;
  }
  return nullptr;
}

bool storeMatchingProperty(const std::string& name, const om::PropertyValueBase& value,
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
