// The value of one association: ordered references to other objects by identity.
#pragma once

#include "objectmodel/OidValue.h"

namespace om {

/// References may repeat (only `insert` avoids duplicates); NULL_OID is never an entry.
class AssociationValue : public OidValue<AssociationValue, false> {
 public:
  static constexpr const char* kAlreadyVector = "AssociationValue is already a vector";
  static constexpr const char* kNotFound = "AssociationValue::indexOf(): OID not found";

  AssociationValue() = default;
  OID at(size_t index) const { return checkedAt(index); }
};

}  // namespace om
