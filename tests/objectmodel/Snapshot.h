// Test helper: a full picture of a model (objects, parents, users, roots) to show that a
// refused operation changed nothing.
#pragma once

#include <map>
#include <memory>

#include "objectmodel/ObjectModel.h"

namespace fx {

struct Snapshot {
  struct Entry {
    std::shared_ptr<om::Object> copy;
    OID parent;
    OidSet users;
  };
  std::map<OID, Entry> objects;
  OidSet roots;

  explicit Snapshot(const om::ObjectModel& model) : roots(model.getRootOids()) {
    for (OID root : roots) {
      for (const om::Object* object : model.getTreeVec(root)) {
        objects[object->getOid()] = Entry{std::shared_ptr<om::Object>(object->clone()),
                                          model.getParentOid(object), model.getUserOids(object)};
      }
    }
  }

  bool operator==(const Snapshot& other) const {
    if (roots != other.roots || objects.size() != other.objects.size()) return false;
    for (const auto& [id, entry] : objects) {
      auto it = other.objects.find(id);
      if (it == other.objects.end()) return false;
      if (*entry.copy != *it->second.copy || entry.parent != it->second.parent ||
          entry.users != it->second.users) {
        return false;
      }
    }
    return true;
  }
};

}  // namespace fx
