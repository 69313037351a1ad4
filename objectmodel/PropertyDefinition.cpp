// Property definitions and the check of their defaults.
#include "objectmodel/PropertyDefinition.h"

#include "objectmodel/OMException.h"

namespace om {

// Keeps a property's type, default and flags, and compares definitions by all of them. `check`
// goes through `validate` to the value's own validation, which receives this definition, and turns
// a refusal into an OMException with the value's message. This constructor leaves the default
// empty and unchecked.
PropertyDefinition::PropertyDefinition()
    : m_Type(0), m_Default(nullptr), m_SerializedFlag(sfSerialized), m_UndoFlag(ufAlwaysUndoable) {}

PropertyDefinition::PropertyDefinition(int type, const PropertyValueBase& deflt,
                                       SerializedFlagType serializedFlag, UndoFlagType undoFlag)
    : m_Type(type), m_Default(deflt), m_SerializedFlag(serializedFlag), m_UndoFlag(undoFlag) {
  // Must follow the initialisers, as the value is handed this definition and may read its members.
  check(m_Default);
}

bool PropertyDefinition::operator==(const PropertyDefinition& other) const {
  return m_Type == other.m_Type && m_Default == other.m_Default &&
         m_SerializedFlag == other.m_SerializedFlag && m_UndoFlag == other.m_UndoFlag;
}

bool PropertyDefinition::operator<(const PropertyDefinition& other) const {
  if (m_Type != other.m_Type) return m_Type < other.m_Type;
  // When neither default is less than the other, they tie and the flags decide.
  if (m_Default < other.m_Default) return true;
  if (other.m_Default < m_Default) return false;
  if (m_SerializedFlag != other.m_SerializedFlag) return m_SerializedFlag < other.m_SerializedFlag;
  return m_UndoFlag < other.m_UndoFlag;
}

bool PropertyDefinition::validate(const PropertyValueBase& val, std::string& errorMessage) const {
  return val.validate(*this, errorMessage);
}

void PropertyDefinition::check(const PropertyValueBase& val) const {
  std::string errorMessage;
  if (!validate(val, errorMessage)) throw OMException(errorMessage);
}

}  // namespace om
