// The value of one association: ordered references to other objects by identity.
#pragma once

#include <iterator>

#include "objectmodel/OidList.h"

namespace om {

class AssociationValue;

template <bool isconst>
class AssociationValue_iterator {
 public:
  using Container = typename choose<isconst, const AssociationValue, AssociationValue>::type;
  using reference = typename choose<isconst, const OID&, OID&>::type;
  using pointer = typename choose<isconst, const OID*, OID*>::type;
  using value_type = OID;
  using difference_type = std::ptrdiff_t;
  using iterator_category = std::forward_iterator_tag;

  AssociationValue_iterator(Container& container, size_t index)
      : m_Container(container), m_Index(index) {}
  AssociationValue_iterator(const AssociationValue_iterator<false>& other)
    requires isconst
      : m_Container(other.m_Container), m_Index(other.m_Index) {}

  reference operator*() const;
  pointer operator->() const { return &**this; }
  AssociationValue_iterator& operator++() {
    ++m_Index;
    return *this;
  }
  AssociationValue_iterator operator++(int) {
    AssociationValue_iterator before = *this;
    ++m_Index;
    return before;
  }
  bool operator==(const AssociationValue_iterator& other) const {
    return &m_Container == &other.m_Container && m_Index == other.m_Index;
  }

  Container& m_Container;
  size_t m_Index;
};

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
  template <bool>
  friend class AssociationValue_iterator;
};

template <bool isconst>
typename AssociationValue_iterator<isconst>::reference AssociationValue_iterator<isconst>::operator*()
    const {
  return m_Container.rawAt(m_Index);
}

}  // namespace om
