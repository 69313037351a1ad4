// Checked editing of association and composition values.
#include "objectmodel/OidValue.h"

#include "objectmodel/Association.h"
#include "objectmodel/Composition.h"
#include "objectmodel/OMException.h"

namespace om {

// Puts the checks on index, NULL_OID and, where `unique` holds, repeated identities in front of
// the raw writes of OidList. The checks come before the write, so an edit refused by them leaves
// the value as it was. The template bodies stand here, so other sources can link only the two
// instantiations at the end.
template <class Value, bool unique>
const OID& OidValue<Value, unique>::checkedAt(size_t index) const {
  checkIndex(index);
  return rawAt(index);
}

template <class Value, bool unique>
void OidValue<Value, unique>::setAt(size_t index, OID id) {
  checkIndex(index);
  if (id == NULL_OID) throw OMException("id cannot be NULL_OID");
  if constexpr (unique) {
    // `find` answers size() for an absent identity. Writing an entry over itself is allowed: in
    // {5, 7}, setAt(1, 7) passes and setAt(0, 7) throws.
    const size_t existing = find(id);
    if (existing != size() && existing != index) throw OMException("id not unique");
  }
  rawWrite(index, id);
}

template <class Value, bool unique>
void OidValue<Value, unique>::insertAt(size_t index, OID id) {
  if (index > size()) throw OMException("Index out of range");
  checkNew(id);
  rawInsert(index, id, Value::kAlreadyVector);
}

template <class Value, bool unique>
void OidValue<Value, unique>::push_back(OID id) {
  checkNew(id);
  rawInsert(size(), id, Value::kAlreadyVector);
}

template <class Value, bool unique>
size_t OidValue<Value, unique>::insert(OID id) {
  if (id == NULL_OID) throw OMException("id may not be NULL_OID");
  // Skips a repeat even where `unique` is false, unlike push_back, which then stores it again.
  if (contains(id)) return 0;
  rawInsert(size(), id, Value::kAlreadyVector);
  return 1;
}

template <class Value, bool unique>
size_t OidValue<Value, unique>::indexOf(OID id) const {
  const size_t index = find(id);
  if (index == size()) throw OMException(Value::kNotFound);
  return index;
}

template <class Value, bool unique>
void OidValue<Value, unique>::checkNew(OID id) const {
  if (id == NULL_OID) throw OMException("id may not be NULL_OID");
  if constexpr (unique) {
    if (contains(id)) throw OMException("id not unique");
  }
}

template class OidValue<AssociationValue, false>;
template class OidValue<CompositionValue, true>;

}  // namespace om
