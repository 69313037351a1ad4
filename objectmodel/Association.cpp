// Checked editing of association values.
#include "objectmodel/Association.h"

#include "objectmodel/OMException.h"

namespace om {

namespace {
// Checks edits and lookups of an association's references before handing them to the base class's
// raw operations. The writers refuse NULL_OID before they change anything.
constexpr const char* kAlreadyVector = "AssociationValue is already a vector";
}

OID AssociationValue::at(size_t index) const {
  checkIndex(index);
  return rawAt(index);
}

void AssociationValue::setAt(size_t index, OID id) {
  checkIndex(index);
  if (id == NULL_OID) throw OMException("id cannot be NULL_OID");
  rawAt(index) = id;
}

void AssociationValue::insertAt(size_t index, OID id) {
  // An index equal to size() is allowed and appends: with 3 entries, 3 is accepted and 4 throws.
  if (index > size()) throw OMException("Index out of range");
  if (id == NULL_OID) throw OMException("id may not be NULL_OID");
  rawInsert(index, id, kAlreadyVector);
}

void AssociationValue::push_back(OID id) {
  if (id == NULL_OID) throw OMException("id may not be NULL_OID");
  rawInsert(size(), id, kAlreadyVector);
}

size_t AssociationValue::insert(OID id) {
  if (id == NULL_OID) throw OMException("id may not be NULL_OID");
  // Returns the number of entries added, so a duplicate gives 0 rather than an error.
  if (contains(id)) return 0;
  push_back(id);
  return 1;
}

size_t AssociationValue::indexOf(OID id) const {
  const size_t index = find(id);
  // find() reports a missing identity as size().
  if (index == size()) throw OMException("AssociationValue::indexOf(): OID not found");
  return index;
}

}  // namespace om
