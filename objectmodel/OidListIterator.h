// The iterator of the two member-value classes: a position in one value, mutable or const.
#pragma once

#include <cstddef>
#include <iterator>

#include "objectmodel/OidList.h"

namespace om {

/// Walks the entries of `Value` by index. `Value`'s base declares this template a friend, as the
/// unchecked element access it reads through is not public.
template <class Value, bool isconst>
class OidListIterator {
 public:
  using Container = typename choose<isconst, const Value, Value>::type;
  using reference = typename choose<isconst, const OID&, OID&>::type;
  using pointer = typename choose<isconst, const OID*, OID*>::type;
  using value_type = OID;
  using difference_type = std::ptrdiff_t;
  using iterator_category = std::forward_iterator_tag;

  OidListIterator(Container& container, size_t index) : m_Container(container), m_Index(index) {}
  OidListIterator(const OidListIterator<Value, false>& other) requires isconst
      : m_Container(other.m_Container),
        m_Index(other.m_Index) {}

  reference operator*() const { return m_Container.rawAt(m_Index); }
  pointer operator->() const { return &**this; }
  OidListIterator& operator++() {
    ++m_Index;
    return *this;
  }
  OidListIterator operator++(int) {
    OidListIterator before = *this;
    ++m_Index;
    return before;
  }
  bool operator==(const OidListIterator& other) const {
    return &m_Container == &other.m_Container && m_Index == other.m_Index;
  }

  Container& m_Container;
  size_t m_Index;
};

}  // namespace om
