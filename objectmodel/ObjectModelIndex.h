// The object model's index: one entry per identity (the object, its parent, its users) in pages
// of consecutive identities, made on demand. A model's identities come from one counter and lie
// close together, so a lookup is an offset into a page instead of a search or a hash.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "objectmodel/OID.h"

namespace om {

class Object;

/// The users of one target, as a set, in one word: most targets (a declaration named once, an
/// object no one names) have no user or one, and those cost no allocation. More users live in a
/// table of open addressing with linear probing, one block, so that a user arriving or leaving in
/// any order costs about the same and moves no other user. A target that most of a model's
/// objects name (their file) keeps its users as bits of runs of consecutive identities instead:
/// a bit per identity, not a slot per user, and neighbours share a line of memory. Users come in
/// no particular order out of `forEach`; the store answers with ordered sets.
///
/// The word also tells whether the identity has an entry in the user index at all: an object
/// always has one, an identity that is no object has one once an association named it.
class UserList {
 public:
  UserList() = default;
  UserList(const UserList&) = delete;
  UserList& operator=(const UserList&) = delete;
  UserList(UserList&& other) noexcept : m_Word(std::exchange(other.m_Word, kUnlisted)) {}
  UserList& operator=(UserList&& other) noexcept;
  ~UserList() { release(); }

  /// An entry in the user index, with no user yet.
  static UserList listedEmpty() {
    UserList list;
    list.m_Word = kNoUser;
    return list;
  }
  bool listed() const noexcept { return m_Word != kUnlisted; }
  /// Back to no entry, with no user.
  void reset() noexcept;

  /// Room for `count` more users: inserting them then allocates nothing. A user whose identity
  /// does not fit one bit less than an identity has (`fitsInline`) needs a table, so `wide` tells
  /// whether one of them may be such a user. Lists the identity if it was not.
  void reserveMore(std::size_t count, bool wide);
  /// Requires the room that reserveMore makes.
  void insert(OID user) noexcept;
  void erase(OID user) noexcept;
  OidSet asOidSet() const;
  /// Whether `user` can be the one user that the word holds itself.
  static bool fitsInline(OID user) noexcept {
    return user >= std::numeric_limits<OID>::min() / 2 &&
           user <= std::numeric_limits<OID>::max() / 2;
  }

  template <class Visit>
  void forEach(Visit visit) const {
    if (isTable()) {
      const Table& table = *asTable();
      const OID* slots = table.slots();
      for (std::size_t i = 0; i < table.capacity(); ++i) {
        if (slots[i] != kEmpty) visit(slots[i]);
      }
    } else if (isRuns()) {
      const Runs& runs = *asRuns();
      for (std::size_t i = 0; i < runs.capacity(); ++i) {
        const Run& run = runs.slots()[i];
        for (std::uint64_t bits = run.bits; bits != 0; bits &= bits - 1) {
          visit(run.first + std::countr_zero(bits));
        }
      }
    } else if (m_Word != kNoUser && m_Word != kUnlisted) {
      visit(inlineUser());
    }
  }

 private:
  /// Marks a free slot: users are objects of the model, and no object has this identity.
  static constexpr OID kEmpty = NULL_OID;
  /// The word's forms: no entry; an entry with no user; an odd word holding one user shifted
  /// left by one; an even word pointing to a table (tables are aligned).
  static constexpr std::uintptr_t kUnlisted = 0;
  static constexpr std::uintptr_t kNoUser = 1;

  /// A table's header; its slots follow it in the same block. A power of two of slots, always
  /// with a free one, so that every probe ends.
  struct Table {
    std::uint32_t capacityBits;
    std::uint32_t size;

    std::size_t capacity() const noexcept { return std::size_t{1} << capacityBits; }
    OID* slots() noexcept { return reinterpret_cast<OID*>(this + 1); }
    const OID* slots() const noexcept { return reinterpret_cast<const OID*>(this + 1); }
    std::size_t home(OID user) const noexcept;
    /// The slot that holds `user`, or the free slot where its probe ends.
    std::size_t slotOf(OID user) const noexcept;
  };
  static_assert(sizeof(Table) == sizeof(OID), "the slots follow the header unpadded");

  /// Up to 64 users of consecutive identities from `first`, a multiple of 64: bit i is `first`
  /// + i. A slot is free when it holds no bit.
  struct Run {
    OID first;
    std::uint64_t bits;
  };
  static constexpr unsigned kRunBits = 6;
  static OID runOf(OID user) noexcept { return user & ~((OID{1} << kRunBits) - 1); }
  /// A table of runs, as Table is of users; its slots follow it in the same block.
  struct Runs {
    std::uint32_t capacityBits;
    /// The slots that hold a run.
    std::uint32_t used;
    std::uint32_t size;
    std::uint32_t unused = 0;

    std::size_t capacity() const noexcept { return std::size_t{1} << capacityBits; }
    Run* slots() noexcept { return reinterpret_cast<Run*>(this + 1); }
    const Run* slots() const noexcept { return reinterpret_cast<const Run*>(this + 1); }
    std::size_t home(OID first) const noexcept;
    /// The slot that holds the run from `first`, or the free slot where its probe ends.
    std::size_t slotOf(OID first) const noexcept;
  };
  static_assert(sizeof(Runs) == sizeof(Run), "the runs follow the header unpadded");

  /// Marks a pointer to runs; a pointer to a table has neither of the two lowest bits.
  static constexpr std::uintptr_t kRunsTag = 2;
  bool isTable() const noexcept { return m_Word != kUnlisted && (m_Word & 3) == 0; }
  bool isRuns() const noexcept { return (m_Word & 3) == kRunsTag; }
  Table* asTable() const noexcept { return reinterpret_cast<Table*>(m_Word); }
  Runs* asRuns() const noexcept { return reinterpret_cast<Runs*>(m_Word & ~kRunsTag); }
  OID inlineUser() const noexcept { return static_cast<OID>(m_Word) >> 1; }
  static std::uintptr_t inlineWord(OID user) noexcept {
    return (static_cast<std::uintptr_t>(user) << 1) | 1;
  }
  std::size_t size() const noexcept;
  /// The form and size that hold the users this list holds and `count` more.
  void grow(std::size_t count);
  /// A table of at least `capacityBits` bits that holds the users this list holds.
  void rehash(unsigned capacityBits);
  /// The same as runs.
  void rehashAsRuns(unsigned capacityBits);
  /// How many runs the users make, counted once the list holds enough users for runs to pay.
  std::size_t countRuns() const;
  void eraseFromRuns(OID user) noexcept;
  void release() noexcept;

  std::uintptr_t m_Word = kUnlisted;
};

/// What the model knows of one identity besides its object.
struct ObjectLinks {
  OID parent = NULL_OID;
  UserList users;
};

/// What the model knows of one identity, seen in place: the object, its parent and its users.
/// An entry without an object but with a listed user list is a target named by an association
/// whose object the model does not hold.
struct ObjectEntry {
  Object*& object;
  OID& parent;
  UserList& users;
};

/// Entries by identity. Pages cover a dense range of page numbers in one directory; a page far
/// outside it (a stray identity of a long-lived process) goes to a sparse map, so that a few
/// scattered identities never make a large directory.
class ObjectIndex {
 public:
  ObjectIndex() = default;
  ObjectIndex(const ObjectIndex&) = delete;
  ObjectIndex& operator=(const ObjectIndex&) = delete;

  /// Inline: every lookup of an object comes here, and reads the page's objects alone.
  Object* findObject(OID id) const noexcept {
    const Page* page = const_cast<ObjectIndex*>(this)->findPage(pageOf(id));
    return page == nullptr ? nullptr : page->objects[slotOf(id)];
  }
  /// The entry, none for an identity outside every page.
  std::optional<ObjectEntry> find(OID id) const noexcept {
    Page* page = const_cast<ObjectIndex*>(this)->findPage(pageOf(id));
    if (page == nullptr) return std::nullopt;
    return page->at(slotOf(id));
  }
  /// The entry, made (empty) if there is none; making it changes nothing observable.
  ObjectEntry prepare(OID id);
  /// Drops every entry; the objects are the caller's to free before.
  void clear() noexcept;

  /// Every entry that holds an object or a user list, pages in no particular order.
  template <class Visit>
  void forEach(Visit visit) const {
    auto visitPage = [&](long number, Page& page) {
      for (std::size_t i = 0; i < kPageSize; ++i) {
        const ObjectEntry entry = page.at(i);
        if (entry.object != nullptr || entry.users.listed()) {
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
  /// The objects apart from their links: a lookup, by far the most frequent use, then shares a
  /// line of memory with eight neighbours instead of two or three.
  struct Page {
    std::array<Object*, kPageSize> objects{};
    std::array<ObjectLinks, kPageSize> links;

    ObjectEntry at(std::size_t slot) noexcept {
      return {objects[slot], links[slot].parent, links[slot].users};
    }
  };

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
  /// Room for `count` more users of `target` (`wide` as for UserList::reserveMore); with none,
  /// just the entry that the user index keeps for every identity once named.
  void reserve(ObjectIndex& index, OID target, std::size_t count, bool wide);
  void install() noexcept;

 private:
  /// The entry's list, and the new list that replaces it.
  using Fresh = std::pair<UserList*, UserList>;
  /// Most edits name a target or two: their new lists stay out of the heap.
  static constexpr std::size_t kFewFresh = 2;

  std::array<Fresh, kFewFresh> m_Few{};
  std::size_t m_FewCount = 0;
  std::vector<Fresh> m_More;
};

}  // namespace om
