// The value of one association: ordered references to other objects by identity.
#pragma once

#include "objectmodel/OidList.h"
#include "objectmodel/OidListIterator.h"

namespace om {

class AssociationValue;

template <bool isconst>
using AssociationValue_iterator = OidListIterator<AssociationValue, isconst>;

/// References may repeat (only `insert` avoids duplicates); NULL_OID is never an entry.
class AssociationValue : protected OidList {
 public:
  using iterator = AssociationValue_iterator<false>;
  using const_iterator = AssociationValue_iterator<true>;

  AssociationValue() = default;
  AssociationValue(const AssociationValue&) = default;
  AssociationValue& operator=(const AssociationValue&) = default;
  ~AssociationValue() = default;

  using OidList::asOidVec;
  using OidList::clear;
  using OidList::contains;
  using OidList::count;
  using OidList::erase;
  using OidList::eraseAt;
  using OidList::get;
  using OidList::set;
  using OidList::size;
  using OidList::swap;

  OID at(size_t index) const;
  void setAt(size_t index, OID id);
  void insertAt(size_t index, OID id);
  void push_back(OID id);
  size_t insert(OID id);
  size_t indexOf(OID id) const;
  /// Makes room for the entries of `source`, so that assigning it allocates nothing.
  void reserveFor(const AssociationValue& source) { OidList::reserveFor(source); }

  bool operator==(const AssociationValue& other) const { return equals(other); }
  bool operator!=(const AssociationValue& other) const { return !equals(other); }
  bool operator<(const AssociationValue& other) const { return less(other); }

  iterator begin() { return iterator(*this, 0); }
  iterator end() { return iterator(*this, size()); }
  const_iterator begin() const { return const_iterator(*this, 0); }
  const_iterator end() const { return const_iterator(*this, size()); }

 private:
  template <class, bool>
  friend class OidListIterator;
};

}  // namespace om
