// Checked editing of composition values: a child has one place in its parent's list.
#include "objectmodel/Composition.h"

#include <algorithm>
#include <unordered_set>

#include "objectmodel/OMException.h"

namespace om {

namespace {
constexpr const char* kAlreadyVector = "CompositionValue is already a vector";
}

const OID& CompositionValue::at(size_t index) const {
  checkIndex(index);
  return rawAt(index);
}

OID& CompositionValue::at(size_t index) {
  checkIndex(index);
  return rawAt(index);
}

void CompositionValue::setAt(size_t index, OID id) {
  checkIndex(index);
  if (id == NULL_OID) throw OMException("id cannot be NULL_OID");
  const size_t existing = find(id);
  if (existing != size() && existing != index) throw OMException("id not unique");
  rawAt(index) = id;
}

void CompositionValue::insertAt(size_t index, OID id) {
  if (index > size()) throw OMException("Index out of range");
  if (id == NULL_OID) throw OMException("id may not be NULL_OID");
  if (contains(id)) throw OMException("id not unique");
  rawInsert(index, id, kAlreadyVector);
}

void CompositionValue::push_back(OID id) {
  if (id == NULL_OID) throw OMException("id may not be NULL_OID");
  if (contains(id)) throw OMException("id not unique");
  rawInsert(size(), id, kAlreadyVector);
}

size_t CompositionValue::insert(OID id) {
  if (id == NULL_OID) throw OMException("id may not be NULL_OID");
  if (contains(id)) return 0;
  push_back(id);
  return 1;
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

size_t CompositionValue::indexOf(OID id) const {
  const size_t index = find(id);
  if (index == size()) throw OMException("CompositionValue::indexOf(): OID not found");
  return index;
}

}  // namespace om
