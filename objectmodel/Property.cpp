// The shared handle of a property value.
#include "objectmodel/Property.h"

#include <cassert>
#include <utility>

#include "objectmodel/OMException.h"

namespace om {

// Counts the handles on a value in the value's own m_Handles and deletes it when the last one lets
// go. Copying a handle raises the count of a shareable value and clones any other. The mutable
// getImpl gives a handle its own clone before a shared value can be written. The count is a plain
// integer, changed without a lock.
PropertyValueBase::PropertyValueBase(PropertyValueImpl* impl) : m_Impl(impl) {
  if (m_Impl == nullptr) return;
  assert(m_Impl->m_Handles == 0 && "a handle takes a value that no other handle holds");
  m_Impl->m_Handles = 1;
}

PropertyValueBase::PropertyValueBase(const PropertyValueImpl& impl)
    : PropertyValueBase(impl.clone()) {}

PropertyValueBase::PropertyValueBase(const PropertyValueBase& other) : m_Impl(nullptr) {
  if (other.m_Impl == nullptr) return;
  // A clone starts with no handles, so the increment below brings it to 1, while a shared value
  // goes from, say, 2 to 3.
  m_Impl = other.m_Impl->shareable() ? other.m_Impl : other.m_Impl->clone();
  ++m_Impl->m_Handles;
}

PropertyValueBase& PropertyValueBase::operator=(const PropertyValueBase& other) {
  if (m_Impl == other.m_Impl) return *this;
  if (other.m_Impl && !other.m_Impl->shareable()) {
    // Into the own value where it is this handle's alone, as that allocates least.
    if (m_Impl && m_Impl->m_Handles == 1) {
      m_Impl->assign(*other.m_Impl);
    } else {
      // Cloning first means that a throw leaves this handle unchanged; after the swap, `copy`
      // releases the old value.
      PropertyValueBase copy(*other.m_Impl);
      std::swap(m_Impl, copy.m_Impl);
    }
    return *this;
  }
  if (other.m_Impl) ++other.m_Impl->m_Handles;
  release();
  m_Impl = other.m_Impl;
  return *this;
}

PropertyValueBase::~PropertyValueBase() {
  release();
}

void PropertyValueBase::release() noexcept {
  if (m_Impl && --m_Impl->m_Handles == 0) delete m_Impl;
  m_Impl = nullptr;
}

bool PropertyValueBase::operator==(const PropertyValueBase& other) const {
  if (m_Impl == other.m_Impl) return true;
  if (m_Impl && other.m_Impl) return m_Impl->equals(*other.m_Impl);
  // Reached only when exactly one handle is empty, as two empty ones passed the pointer test.
  return false;
}

bool PropertyValueBase::operator<(const PropertyValueBase& other) const {
  if (m_Impl && other.m_Impl) return m_Impl->less(*other.m_Impl);
  return m_Impl == nullptr && other.m_Impl != nullptr;
}

bool PropertyValueBase::validate(const PropertyDefinition& def, std::string& errorMessage) const {
  if (m_Impl) return m_Impl->validate(def, errorMessage);
  errorMessage = "Value implementation is NULL";
  return false;
}

const PropertyValueImpl& PropertyValueBase::getImpl() const {
  if (!m_Impl) throw OMException("PropertyValueBase::getImpl() impl is NULL");
  return *m_Impl;
}

PropertyValueImpl& PropertyValueBase::getImpl() {
  if (!m_Impl) throw OMException("PropertyValueBase::getImpl() impl is NULL");
  if (m_Impl->m_Handles > 1) {
    // Cloned before the count drops, so a throw leaves the sharing intact. With 3 handles, the old
    // value keeps 2 and the clone gets 1.
    PropertyValueImpl* own = m_Impl->clone();
    --m_Impl->m_Handles;
    own->m_Handles = 1;
    m_Impl = own;
  }
  return *m_Impl;
}

}  // namespace om
