// The owning handle of a property value.
#include "objectmodel/Property.h"

#include "objectmodel/OMException.h"

namespace om {

PropertyValueBase::PropertyValueBase(PropertyValueImpl* impl) : m_Impl(impl) {}

PropertyValueBase::PropertyValueBase(const PropertyValueImpl& impl) : m_Impl(impl.clone()) {}

PropertyValueBase::PropertyValueBase(const PropertyValueBase& other)
    : m_Impl(other.m_Impl ? other.m_Impl->clone() : nullptr) {}

PropertyValueBase& PropertyValueBase::operator=(const PropertyValueBase& other) {
  if (this == &other) return *this;
  if (m_Impl && other.m_Impl) {
    // Reuse the own implementation object instead of allocating a new one.
    m_Impl->assign(*other.m_Impl);
  } else if (other.m_Impl) {
    m_Impl = other.m_Impl->clone();
  } else {
    delete m_Impl;
    m_Impl = nullptr;
  }
  return *this;
}

PropertyValueBase::~PropertyValueBase() {
  delete m_Impl;
}

bool PropertyValueBase::operator==(const PropertyValueBase& other) const {
  if (m_Impl && other.m_Impl) return m_Impl->equals(*other.m_Impl);
  return m_Impl == nullptr && other.m_Impl == nullptr;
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
  return *m_Impl;
}

}  // namespace om
