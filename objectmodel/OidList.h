// Shared storage of the two member-value classes, in one word: up to one identity inline, more
// in an owned block. The public classes add their own checks and messages on top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "objectmodel/OID.h"

namespace om {

/// Picks `IsTrue` when `flag` holds, else `IsFalse` (selects const or mutable access).
template <bool flag, class IsTrue, class IsFalse>
struct choose {
  using type = IsTrue;
};

template <class IsTrue, class IsFalse>
struct choose<false, IsTrue, IsFalse> {
  using type = IsFalse;
};

/// Answers whether an identity equals the one it holds (removal by identity).
struct IDPred {
  explicit IDPred(OID id) : m_ID(id) {}
  bool operator()(OID other) const { return other == m_ID; }
  OID m_ID;
};

/// Inline-or-block identity list. The word holds either the one entry (NULL_OID for none) or the
/// address of a block of entries with the sign bit set. Identities of the lowest range
/// (below kFirstInline, far from any the generator issues) are never held inline, so that the
/// two forms cannot be mistaken; a write through a mutable reference must keep to the others.
/// Entries are never NULL_OID (the subclasses refuse it).
class OidList {
 public:
  /// The lowest identity that the inline form holds.
  static constexpr OID kFirstInline = std::numeric_limits<OID>::min() + (OID{1} << 56);

  // The readers that every walk over a value calls are inline.
  size_t size() const {
    if (isBlock()) return block()->size;
    return m_Word == NULL_OID ? 0 : 1;
  }
  OID get() const {
    if (isBlock()) return getFromVector();
    return m_Word;
  }
  void set(OID id);
  void eraseAt(size_t index);
  size_t erase(OID id);
  void swap(size_t index1, size_t index2);
  void clear();
  size_t count(OID id) const;
  bool contains(OID id) const;
  OidVec asOidVec() const;

 protected:
  OidList() : m_Word(NULL_OID) {}
  OidList(const OidList& other);
  OidList& operator=(const OidList& other);
  ~OidList() { release(); }

  /// Unchecked element access; the caller has tested the index.
  OID& rawAt(size_t index) { return isBlock() ? block()->at(index) : m_Word; }
  const OID& rawAt(size_t index) const { return isBlock() ? block()->at(index) : m_Word; }
  /// Writes entry `index` (< size()), moving an identity that cannot stand inline to a block.
  void rawWrite(size_t index, OID id);
  /// Inserts without checks other than the form change; `index` <= size().
  void rawInsert(size_t index, OID id, const char* alreadyVectorMessage);
  /// Position of the first entry equal to `id`, or size() when there is none.
  size_t find(OID id) const;
  void checkIndex(size_t index) const;
  bool equals(const OidList& other) const;
  bool less(const OidList& other) const;
  /// Makes room for the entries of `source`: assigning it then allocates nothing.
  void reserveFor(const OidList& source);
  /// Room for `total` entries, doubling the block as it grows, so that appending one entry at a
  /// time stays amortised: inserting up to that many then allocates nothing.
  void reserveTotal(size_t total, const char* alreadyVectorMessage);
  /// Moves the single inline entry into a new block; `alreadyVectorMessage` names the class.
  void convertToVector(const char* alreadyVectorMessage);
  /// `get` of the block form, which refuses more than one entry.
  OID getFromVector() const;
  bool isBlock() const { return m_Word < kFirstInline; }

 private:
  /// The entries follow the header.
  struct Block {
    std::uint32_t size;
    std::uint32_t capacity;
    OID& at(size_t index) { return reinterpret_cast<OID*>(this + 1)[index]; }
    OID* begin() { return reinterpret_cast<OID*>(this + 1); }
    OID* end() { return begin() + size; }
  };

  static bool fitsInline(OID id) { return id >= kFirstInline; }
  Block* block() const {
    return reinterpret_cast<Block*>(static_cast<std::uintptr_t>(m_Word) & ~kBlockTag);
  }
  /// A block for `capacity` entries, holding `count` of `source`.
  static Block* makeBlock(size_t capacity, const OID* source, size_t count);
  static void freeBlock(Block* block) noexcept;
  void adopt(Block* block);
  void release() noexcept;
  /// The inline form of entries that fit it, or nothing.
  static bool inlineForm(const OidList& list) { return !list.isBlock() || list.fitsInlineAll(); }
  bool fitsInlineAll() const;

  static constexpr std::uintptr_t kBlockTag = std::uintptr_t{1} << 63;

  OID m_Word;
};

}  // namespace om
