// What the values of associations and compositions share: ordered identities, never NULL_OID,
// edited, compared and walked alike. A composition's entries are also unique.
#pragma once

#include "objectmodel/OidList.h"
#include "objectmodel/OidListIterator.h"

namespace om {

/// `Value` names its messages (kAlreadyVector, kNotFound); `unique` refuses a second entry of
/// one identity.
template <class Value, bool unique>
class OidValue : protected OidList {
 public:
  using iterator = OidListIterator<Value, false>;
  using const_iterator = OidListIterator<Value, true>;

  using OidList::asOidVec;
  using OidList::clear;
  using OidList::contains;
  using OidList::count;
  using OidList::erase;
  using OidList::eraseAt;
  using OidList::get;
  using OidList::kFirstInline;
  using OidList::set;
  using OidList::size;
  using OidList::swap;

  void setAt(size_t index, OID id);
  void insertAt(size_t index, OID id);
  void push_back(OID id);
  /// Appends `id` unless present; answers how many were added.
  size_t insert(OID id);
  size_t indexOf(OID id) const;
  /// Makes room for the entries of `source`, so that assigning it allocates nothing.
  void reserveFor(const Value& source) { OidList::reserveFor(source); }

  bool operator==(const Value& other) const { return equals(other); }
  bool operator!=(const Value& other) const { return !equals(other); }
  bool operator<(const Value& other) const { return less(other); }

  iterator begin() { return iterator(self(), 0); }
  iterator end() { return iterator(self(), size()); }
  const_iterator begin() const { return const_iterator(self(), 0); }
  const_iterator end() const { return const_iterator(self(), size()); }

 protected:
  OidValue() = default;
  OidValue(const OidValue&) = default;
  OidValue& operator=(const OidValue&) = default;
  ~OidValue() = default;

  /// The entry at `index`, refusing an index out of range; each value picks how `at` returns it.
  const OID& checkedAt(size_t index) const;

 private:
  Value& self() { return static_cast<Value&>(*this); }
  const Value& self() const { return static_cast<const Value&>(*this); }
  void checkNew(OID id) const;

  template <class, bool>
  friend class OidListIterator;
};

}  // namespace om
