// The value of one composition: ordered, unique owned children by identity.
#pragma once

#include "objectmodel/OidList.h"
#include "objectmodel/OidListIterator.h"

namespace om {

class CompositionValue;

template <bool isconst>
using CompositionValue_iterator = OidListIterator<CompositionValue, isconst>;

/// Children are unique and never NULL_OID; the mutable `at` writes without checks.
class CompositionValue : protected OidList {
 public:
  using iterator = CompositionValue_iterator<false>;
  using const_iterator = CompositionValue_iterator<true>;

  CompositionValue() = default;
  CompositionValue(const CompositionValue&) = default;
  CompositionValue& operator=(const CompositionValue&) = default;
  ~CompositionValue() = default;

  using OidList::asOidVec;
  using OidList::clear;
  bool empty() const { return size() == 0; }
  using OidList::contains;
  using OidList::count;
  using OidList::erase;
  using OidList::eraseAt;
  using OidList::get;
  using OidList::set;
  using OidList::size;
  using OidList::swap;

  const OID& at(size_t index) const;
  OID& at(size_t index);
  void setAt(size_t index, OID id);
  void insertAt(size_t index, OID id);
  void push_back(OID id);
  size_t insert(OID id);
  /// Appends, in order, each identity not yet present (as `insert` one by one, in linear
  /// time); a NULL_OID among them refuses the whole call before any change.
  size_t insert(const OidVec& ids);
  size_t indexOf(OID id) const;
  /// Makes room for the entries of `source`, so that assigning it allocates nothing.
  void reserveFor(const CompositionValue& source) { OidList::reserveFor(source); }

  bool operator==(const CompositionValue& other) const { return equals(other); }
  bool operator!=(const CompositionValue& other) const { return !equals(other); }
  bool operator<(const CompositionValue& other) const { return less(other); }

  iterator begin() { return iterator(*this, 0); }
  iterator end() { return iterator(*this, size()); }
  const_iterator begin() const { return const_iterator(*this, 0); }
  const_iterator end() const { return const_iterator(*this, size()); }

 private:
  template <class, bool>
  friend class OidListIterator;
};

}  // namespace om
