// Inline-or-vector storage shared by association and composition values.
#include "objectmodel/OidList.h"

#include <algorithm>
#include <cassert>
#include <memory>

#include "objectmodel/OMException.h"

namespace om {

OidList::OidList() : m_IsVector(false) {
  m_Data.id = NULL_OID;
}

OidList::OidList(const OidList& other) : m_IsVector(other.m_IsVector) {
  if (m_IsVector) {
    m_Data.pvec = new OidVec(*other.m_Data.pvec);
  } else {
    m_Data.id = other.m_Data.id;
  }
}

OidList& OidList::operator=(const OidList& other) {
  if (this == &other) return *this;
  if (!other.m_IsVector) {
    clearCompletely();
    m_Data.id = other.m_Data.id;
  } else if (m_IsVector) {
    *m_Data.pvec = *other.m_Data.pvec;
  } else {
    m_Data.pvec = new OidVec(*other.m_Data.pvec);
    m_IsVector = true;
  }
  return *this;
}

OidList::~OidList() {
  clearCompletely();
}

OID OidList::getFromVector() const {
  const OidVec& entries = *m_Data.pvec;
  if (entries.size() > 1) throw OMException("Count must be <= 1");
  return entries.empty() ? NULL_OID : entries[0];
}

void OidList::set(OID id) {
  clearCompletely();
  m_Data.id = id;
}

void OidList::eraseAt(size_t index) {
  checkIndex(index);
  if (m_IsVector) {
    m_Data.pvec->erase(m_Data.pvec->begin() + static_cast<std::ptrdiff_t>(index));
  } else {
    m_Data.id = NULL_OID;
  }
}

size_t OidList::erase(OID id) {
  if (id == NULL_OID) return 0;
  if (!m_IsVector) {
    if (m_Data.id != id) return 0;
    m_Data.id = NULL_OID;
    return 1;
  }
  OidVec& vec = *m_Data.pvec;
  const auto newEnd = std::remove_if(vec.begin(), vec.end(), IDPred(id));
  const size_t removed = static_cast<size_t>(vec.end() - newEnd);
  vec.erase(newEnd, vec.end());
  return removed;
}

void OidList::swap(size_t index1, size_t index2) {
  if (index1 >= size()) throw OMException("index1 out of range");
  if (index2 >= size()) throw OMException("index2 out of range");
  if (index1 != index2) std::swap(rawAt(index1), rawAt(index2));
}

void OidList::clear() {
  if (m_IsVector) {
    m_Data.pvec->clear();
  } else {
    m_Data.id = NULL_OID;
  }
}

size_t OidList::count(OID id) const {
  if (id == NULL_OID) return 0;
  if (!m_IsVector) return m_Data.id == id ? 1 : 0;
  return static_cast<size_t>(std::count(m_Data.pvec->begin(), m_Data.pvec->end(), id));
}

bool OidList::contains(OID id) const {
  return id != NULL_OID && find(id) < size();
}

OidVec OidList::asOidVec() const {
  if (m_IsVector) return *m_Data.pvec;
  return m_Data.id == NULL_OID ? OidVec() : OidVec{m_Data.id};
}

void OidList::rawInsert(size_t index, OID id, const char* alreadyVectorMessage) {
  assert(index <= size() && id != NULL_OID);
  if (!m_IsVector && m_Data.id == NULL_OID) {
    m_Data.id = id;
    return;
  }
  if (!m_IsVector) convertToVector(alreadyVectorMessage);
  m_Data.pvec->insert(m_Data.pvec->begin() + static_cast<std::ptrdiff_t>(index), id);
}

size_t OidList::find(OID id) const {
  const size_t n = size();
  for (size_t i = 0; i < n; ++i) {
    if (rawAt(i) == id) return i;
  }
  return n;
}

void OidList::checkIndex(size_t index) const {
  if (index >= size()) throw OMException("Index out of range");
}

bool OidList::equals(const OidList& other) const {
  const size_t n = size();
  if (n != other.size()) return false;
  for (size_t i = 0; i < n; ++i) {
    if (rawAt(i) != other.rawAt(i)) return false;
  }
  return true;
}

bool OidList::less(const OidList& other) const {
  const size_t n = size();
  if (n != other.size()) return n < other.size();
  for (size_t i = 0; i < n; ++i) {
    if (rawAt(i) != other.rawAt(i)) return rawAt(i) < other.rawAt(i);
  }
  return false;
}

void OidList::reserveFor(const OidList& source) {
  if (!source.m_IsVector) return;
  if (!m_IsVector) convertToVector("reserveFor(): already a vector");
  m_Data.pvec->reserve(source.m_Data.pvec->size());
}

void OidList::convertToVector(const char* alreadyVectorMessage) {
  if (m_IsVector) throw OMException(alreadyVectorMessage);
  const OID single = m_Data.id;
  auto vec = std::make_unique<OidVec>();
  if (single != NULL_OID) vec->push_back(single);
  m_Data.pvec = vec.release();
  m_IsVector = true;
}

void OidList::clearCompletely() {
  if (m_IsVector) delete m_Data.pvec;
  m_IsVector = false;
  m_Data.id = NULL_OID;
}

}  // namespace om
