// The value of one composition: ordered, unique owned children by identity.
#pragma once

#include "objectmodel/OidValue.h"

namespace om {

/// Children are unique and never NULL_OID; the mutable `at` writes without checks.
class CompositionValue : public OidValue<CompositionValue, true> {
 public:
  static constexpr const char* kAlreadyVector = "CompositionValue is already a vector";
  static constexpr const char* kNotFound = "CompositionValue::indexOf(): OID not found";

  CompositionValue() = default;

  bool empty() const { return size() == 0; }
  const OID& at(size_t index) const { return checkedAt(index); }
  OID& at(size_t index);
  using OidValue::insert;
  /// Appends, in order, each identity not yet present (as `insert` one by one, in linear
  /// time); a NULL_OID among them refuses the whole call before any change.
  size_t insert(const OidVec& ids);
  /// Room for `count` more children: appending them with appendAbsent then allocates nothing,
  /// except for a first child below kFirstInline, an identity that the generator never issues.
  void reserveMore(size_t count);
  /// Appends a child that the caller knows the list not to hold, without looking for it;
  /// requires the room that reserveMore made.
  void appendAbsent(OID id) noexcept;
};

}  // namespace om
