// The names of one scope: each name with its entry in every table of the scope, found by a hash
// that a lookup computes once for the whole chain of scopes it asks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "objectmodel/OID.h"

namespace language {

/// A name with its hash, computed once per lookup however many scopes it asks.
struct HashedName {
  explicit HashedName(std::string_view name);
  std::string_view text;
  std::uint64_t hash;
};

/// Names are only ever added. Entries stay in the order they came; an open-addressed index
/// of positions finds them.
class ScopeNames {
 public:
  /// Tables of one scope, searched first to last.
  static constexpr std::size_t kTables = 4;
  /// A name's entry in each table of the scope, by rank; NULL_OID where a table lacks it.
  using Slots = std::array<OID, kTables>;

  /// The entries of the name, or null.
  const Slots* find(const HashedName& name) const;
  /// The entries of the name, empty ones made for a new name. Valid until the next addition.
  Slots& findOrAdd(const HashedName& name);
  bool empty() const { return m_Entries.empty(); }
  /// Room for `count` more names, so that they come without moving the ones before.
  void reserve(std::size_t count);

  template <class Visit>
  void forEach(Visit visit) const {
    for (const Entry& entry : m_Entries) visit(std::string_view(entry.name), entry.slots);
  }

 private:
  struct Entry {
    std::uint64_t hash;
    std::string name;
    Slots slots;
  };
  /// The index position that holds the name, or the free one where its probe ends.
  std::size_t positionOf(const HashedName& name) const;
  void growIndex();
  void growIndexTo(std::size_t size);

  std::vector<Entry> m_Entries;
  /// A power of two in size, at most half full; 0 marks a free position, else entry + 1.
  std::vector<std::uint32_t> m_Index;
};

}  // namespace language
