// The composition's own editing: unchecked writes by index and appending many children at once.
#include "objectmodel/Composition.h"

#include <algorithm>
#include <unordered_set>

#include "objectmodel/OMException.h"

namespace om {

namespace {

/// Up to this many children in all, duplicates are found by scanning the list.
constexpr size_t kScannedLength = 16;

}  // namespace

OID& CompositionValue::at(size_t index) {
  checkIndex(index);
  return rawAt(index);
}

size_t CompositionValue::insert(const OidVec& ids) {
  if (std::find(ids.begin(), ids.end(), NULL_OID) != ids.end()) {
    throw OMException("id may not be NULL_OID");
  }
  size_t added = 0;
  // A builder appends a few children to an empty list: a scan of the list costs less than a set.
  if (size() + ids.size() <= kScannedLength) {
    for (OID id : ids) {
      if (contains(id)) continue;
      rawInsert(size(), id, kAlreadyVector);
      ++added;
    }
    return added;
  }
  const OidVec entries = asOidVec();
  std::unordered_set<OID> present(entries.begin(), entries.end());
  for (OID id : ids) {
    if (!present.insert(id).second) continue;
    rawInsert(size(), id, kAlreadyVector);
    ++added;
  }
  return added;
}

void CompositionValue::reserveMore(size_t count) {
  // The inline slot holds one child.
  reserveTotal(size() + count, kAlreadyVector);
}

void CompositionValue::appendAbsent(OID id) noexcept {
  rawInsert(size(), id, kAlreadyVector);
}

}  // namespace om
