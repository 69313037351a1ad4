// The composition's own editing: unchecked writes by index and appending many children at once.
#include "objectmodel/Composition.h"

#include <algorithm>
#include <unordered_set>

#include "objectmodel/OMException.h"

namespace om {

OID& CompositionValue::at(size_t index) {
  checkIndex(index);
  return rawAt(index);
}

size_t CompositionValue::insert(const OidVec& ids) {
  if (std::find(ids.begin(), ids.end(), NULL_OID) != ids.end()) {
    throw OMException("id may not be NULL_OID");
  }
  const OidVec entries = asOidVec();
  std::unordered_set<OID> present(entries.begin(), entries.end());
  size_t added = 0;
  for (OID id : ids) {
    if (!present.insert(id).second) continue;
    rawInsert(size(), id, kAlreadyVector);
    ++added;
  }
  return added;
}

}  // namespace om
