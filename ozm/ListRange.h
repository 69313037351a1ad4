// Iteration over one of an object's lists without building a vector: each element is looked up
// when it is reached, with the class check of the list getters. For loops that only read; a list
// edited while the loop runs needs the getter's snapshot.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

#include "objectmodel/AsIs.h"
#include "objectmodel/Composition.h"
#include "objectmodel/Object.h"
#include "objectmodel/ObjectModel.h"

namespace ozm {

template <class T>
class ListRange {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = const T*;
    using difference_type = std::ptrdiff_t;
    using pointer = const T* const*;
    using reference = const T*;

    Iterator() = default;
    Iterator(const ListRange* range, std::size_t index) : m_Range(range), m_Index(index) {}

    const T* operator*() const { return m_Range->element(m_Index); }
    Iterator& operator++() {
      ++m_Index;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++m_Index;
      return before;
    }
    bool operator==(const Iterator& other) const { return m_Index == other.m_Index; }

   private:
    const ListRange* m_Range = nullptr;
    std::size_t m_Index = 0;
  };

  /// The owner is asked only of a list that holds something, as the getters ask it.
  ListRange(const om::Object& self, const om::CompositionValue& list)
      : m_List(&list), m_Model(list.empty() ? nullptr : &self.getOwner()) {}

  std::size_t size() const { return m_List->size(); }
  bool empty() const { return m_List->empty(); }
  const T* operator[](std::size_t index) const {
    return &om::AsType<T>(m_Model->find(m_List->at(index)));
  }
  const T* front() const { return (*this)[0]; }
  const T* back() const { return (*this)[size() - 1]; }
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, size()); }

 private:
  /// The element at an index that an iterator reached: below the size, unless the loop edited
  /// the list, so it is not checked again.
  const T* element(std::size_t index) const {
    return &om::AsType<T>(m_Model->find(*om::CompositionValue::const_iterator(*m_List, index)));
  }

  const om::CompositionValue* m_List;
  const om::ObjectModel* m_Model;
};

/// The list `name` of `self` (a generated class's `...Composition` name), its elements seen as T.
template <class T>
ListRange<T> listOf(const om::Object& self, std::string_view name) {
  return ListRange<T>(self, self.getComposition(name));
}

}  // namespace ozm
