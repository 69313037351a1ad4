// Shared storage of the two member-value classes: up to one identity inline, more in an
// owned vector. The public classes add their own checks and messages on top.
#pragma once

#include <cstddef>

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

/// Inline-or-vector identity list. The inline form holds at most one entry; NULL_OID in
/// the inline slot means "no entry". Entries are never NULL_OID (the subclasses refuse it).
class OidList {
 public:
  // The readers that every walk over a value calls are inline.
  size_t size() const {
    if (m_IsVector) return m_Data.pvec->size();
    return m_Data.id == NULL_OID ? 0 : 1;
  }
  OID get() const {
    if (m_IsVector) return getFromVector();
    return m_Data.id;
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
  OidList();
  OidList(const OidList& other);
  OidList& operator=(const OidList& other);
  ~OidList();

  /// Unchecked element access; the caller has tested the index.
  OID& rawAt(size_t index) { return m_IsVector ? (*m_Data.pvec)[index] : m_Data.id; }
  const OID& rawAt(size_t index) const { return m_IsVector ? (*m_Data.pvec)[index] : m_Data.id; }
  /// Inserts without checks other than the form change; `index` <= size().
  void rawInsert(size_t index, OID id, const char* alreadyVectorMessage);
  /// Position of the first entry equal to `id`, or size() when there is none.
  size_t find(OID id) const;
  void checkIndex(size_t index) const;
  bool equals(const OidList& other) const;
  bool less(const OidList& other) const;
  /// Makes room for the entries of `source`: assigning it then allocates nothing.
  void reserveFor(const OidList& source);
  /// Moves the single inline entry into a new vector; `alreadyVectorMessage` names the class.
  void convertToVector(const char* alreadyVectorMessage);
  void clearCompletely();
  /// `get` of the vector form, which refuses more than one entry.
  OID getFromVector() const;

  union Data {
    OidVec* pvec;
    OID id;
  } m_Data;
  bool m_IsVector;
};

}  // namespace om
