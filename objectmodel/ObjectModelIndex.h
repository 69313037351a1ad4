// The object model's index: one entry per identity (the object, its parent, its users) in pages
// of consecutive identities, made on demand. A model's identities come from one counter and lie
// close together, so a lookup is an offset into a page instead of a search or a hash.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "objectmodel/OID.h"

namespace om {

class Object;

/// The users of one target, as a set: a table of open addressing with linear probing, so that a
/// user arriving or leaving in any order costs about the same and moves no other user. Users come
/// in no particular order out of `forEach`; the store answers with ordered sets.
class UserList {
 public:
  UserList() = default;
  UserList(const UserList&) = delete;
  UserList& operator=(const UserList&) = delete;

  /// Room for `count` more users: inserting them then allocates nothing.
  void reserveMore(std::size_t count);
  /// Requires the room that reserveMore makes.
  void insert(OID user) noexcept;
  void erase(OID user) noexcept;
  OidSet asOidSet() const;

  template <class Visit>
  void forEach(Visit visit) const {
    for (std::size_t i = 0; i < m_Capacity; ++i) {
      if (m_Slots[i] != kEmpty) visit(m_Slots[i]);
    }
  }

 private:
  /// Marks a free slot: users are objects of the model, and no object has this identity.
  static constexpr OID kEmpty = NULL_OID;

  std::size_t home(OID user) const noexcept;
  /// The slot that holds `user`, or the free slot where its probe ends.
  std::size_t slotOf(OID user) const noexcept;
  void rehash(std::size_t capacity);

  std::unique_ptr<OID[]> m_Slots;
  /// Zero or a power of two, always with a free slot, so that every probe ends.
  std::size_t m_Capacity = 0;
  std::size_t m_Size = 0;
  unsigned m_Shift = 64;
};

/// What the model knows of one identity. An entry without an object but with a user list is a
/// target named by an association whose object the model does not hold.
struct ObjectEntry {
  Object* object = nullptr;
  OID parent = NULL_OID;
  /// Null when the identity has no entry in the user index.
  std::unique_ptr<UserList> users;
};

/// Entries by identity. Pages cover a dense range of page numbers in one directory; a page far
/// outside it (a stray identity of a long-lived process) goes to a sparse map, so that a few
/// scattered identities never make a large directory.
class ObjectIndex {
 public:
  ObjectIndex() = default;
  ObjectIndex(const ObjectIndex&) = delete;
  ObjectIndex& operator=(const ObjectIndex&) = delete;

  /// Inline: every lookup of the store comes here.
  ObjectEntry* find(OID id) noexcept {
    Page* page = findPage(pageOf(id));
    return page == nullptr ? nullptr : &(*page)[slotOf(id)];
  }
  const ObjectEntry* find(OID id) const noexcept {
    return const_cast<ObjectIndex*>(this)->find(id);
  }
  /// The entry, made (empty) if there is none; making it changes nothing observable.
  ObjectEntry& prepare(OID id);
  /// Drops every entry; the objects are the caller's to free before.
  void clear() noexcept;

  /// Every entry that holds an object or a user list, pages in no particular order.
  template <class Visit>
  void forEach(Visit visit) const {
    auto visitPage = [&](long number, const Page& page) {
      for (std::size_t i = 0; i < kPageSize; ++i) {
        const ObjectEntry& entry = page[i];
        if (entry.object != nullptr || entry.users != nullptr) {
          visit(number * static_cast<long>(kPageSize) + static_cast<long>(i), entry);
        }
      }
    };
    for (std::size_t i = 0; i < m_Dense.size(); ++i) {
      if (m_Dense[i]) visitPage(m_FirstPage + static_cast<long>(i), *m_Dense[i]);
    }
    for (const auto& [number, page] : m_Sparse) visitPage(number, *page);
  }

 private:
  static constexpr int kPageBits = 7;
  static constexpr std::size_t kPageSize = std::size_t{1} << kPageBits;
  using Page = std::array<ObjectEntry, kPageSize>;

  static long pageOf(OID id) noexcept { return id >> kPageBits; }
  static std::size_t slotOf(OID id) noexcept {
    return static_cast<std::size_t>(id & static_cast<OID>(kPageSize - 1));
  }
  Page* findPage(long number) noexcept {
    const long offset = number - m_FirstPage;
    if (offset >= 0 && static_cast<std::size_t>(offset) < m_Dense.size()) {
      if (Page* page = m_Dense[static_cast<std::size_t>(offset)].get()) return page;
    }
    return m_Sparse.empty() ? nullptr : findSparsePage(number);
  }
  /// A page in the sparse map may lie inside the range that the directory grew to cover later.
  Page* findSparsePage(long number) noexcept;
  Page& makePage(long number);
  /// Whether the dense directory may grow to cover `number`.
  bool denseCanCover(long number) const noexcept;

  long m_FirstPage = 0;
  std::vector<std::unique_ptr<Page>> m_Dense;
  std::size_t m_PageCount = 0;
  std::map<long, std::unique_ptr<Page>> m_Sparse;
};

/// The user-list room an edit needs, made before its first change: room in the lists that
/// exist, and new lists, which join the index together once the edit can no longer fail.
class UserRoom {
 public:
  /// Room for `count` more users of `target`; with none, just the entry that the user index
  /// keeps for every identity once named.
  void reserve(ObjectIndex& index, OID target, std::size_t count);
  void install() noexcept;

 private:
  std::vector<std::pair<ObjectEntry*, std::unique_ptr<UserList>>> m_Fresh;
};

}  // namespace om
