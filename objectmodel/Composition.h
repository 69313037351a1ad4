// The value of one composition: ordered, unique owned children by identity.
#pragma once

#include <iterator>

#include "objectmodel/OidList.h"

namespace om {

class CompositionValue;

template <bool isconst>
class CompositionValue_iterator {
 public:
  using Container = typename choose<isconst, const CompositionValue, CompositionValue>::type;
  using reference = typename choose<isconst, const OID&, OID&>::type;
  using pointer = typename choose<isconst, const OID*, OID*>::type;
  using value_type = OID;
  using difference_type = std::ptrdiff_t;
  using iterator_category = std::forward_iterator_tag;

  CompositionValue_iterator(Container& container, size_t index)
      : m_Container(container), m_Index(index) {}
  CompositionValue_iterator(const CompositionValue_iterator<false>& other)
    requires isconst
      : m_Container(other.m_Container), m_Index(other.m_Index) {}

  reference operator*() const;
  pointer operator->() const { return &**this; }
  CompositionValue_iterator& operator++() {
    ++m_Index;
    return *this;
  }
  CompositionValue_iterator operator++(int) {
    CompositionValue_iterator before = *this;
    ++m_Index;
    return before;
  }
  bool operator==(const CompositionValue_iterator& other) const {
    return &m_Container == &other.m_Container && m_Index == other.m_Index;
  }

  Container& m_Container;
  size_t m_Index;
};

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
  template <bool>
  friend class CompositionValue_iterator;
};

template <bool isconst>
typename CompositionValue_iterator<isconst>::reference CompositionValue_iterator<isconst>::operator*()
    const {
  return m_Container.rawAt(m_Index);
}

}  // namespace om
