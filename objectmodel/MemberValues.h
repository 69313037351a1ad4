// The association or composition values of one object: a short vector in name order, with the
// names borrowed from the class's definition, so that creating or copying an object copies no
// name and, for the few members most classes have, allocates no block for them.
#pragma once

#include <boost/container/small_vector.hpp>
#include <cstddef>
#include <string_view>
#include <utility>

namespace om {

/// Entries are added in name order (the order of the definition's maps) and never removed.
/// A class has a handful of members, so a lookup compares names one after the other.
template <class Value>
class MemberValues {
 public:
  using Entry = std::pair<std::string_view, Value>;
  // Two inline entries: every class has one or two associations, and most at most two
  // compositions.
  using Entries = boost::container::small_vector<Entry, 2>;
  using iterator = typename Entries::iterator;
  using const_iterator = typename Entries::const_iterator;
  using reverse_iterator = typename Entries::reverse_iterator;

  /// `name` must outlive the values: it is the definition's own key.
  void add(std::string_view name) { m_Entries.emplace_back(name, Value()); }
  void reserve(std::size_t count) { m_Entries.reserve(count); }

  Value* find(std::string_view name) {
    for (Entry& entry : m_Entries) {
      if (entry.first == name) return &entry.second;
    }
    return nullptr;
  }
  const Value* find(std::string_view name) const {
    return const_cast<MemberValues*>(this)->find(name);
  }

  std::size_t size() const { return m_Entries.size(); }
  bool empty() const { return m_Entries.empty(); }
  iterator begin() { return m_Entries.begin(); }
  iterator end() { return m_Entries.end(); }
  const_iterator begin() const { return m_Entries.begin(); }
  const_iterator end() const { return m_Entries.end(); }
  reverse_iterator rbegin() { return m_Entries.rbegin(); }
  reverse_iterator rend() { return m_Entries.rend(); }

  bool operator==(const MemberValues& other) const { return m_Entries == other.m_Entries; }

 private:
  Entries m_Entries;
};

/// Calls `visit(mine, theirs)` for each member name that both hold, in name order.
template <class Value, class OtherValues, class Visit>
void forCommonMembers(MemberValues<Value>& mine, OtherValues& theirs, Visit visit) {
  auto other = theirs.begin();
  for (auto& [name, value] : mine) {
    while (other != theirs.end() && other->first < name) ++other;
    if (other == theirs.end()) return;
    if (other->first == name) visit(value, other->second);
  }
}

}  // namespace om
