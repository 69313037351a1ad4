// Association definitions: construction rules and validation of association values.
#include "objectmodel/AssociationDefinition.h"

#include "objectmodel/LinkCheck.h"
#include "objectmodel/OMException.h"

namespace om {

AssociationDefinition::AssociationDefinition()
    : m_AssociationType(atZeroOne), m_MultiplicityMax(1), m_SerializedFlag(sfSerialized) {}

AssociationDefinition::AssociationDefinition(std::string_view className, AssociationType type,
                                             size_t multiplicityMax,
                                             SerializedFlagType serializedFlag)
    : m_AssociationType(type),
      m_ClassName(className),
      m_MultiplicityMax(multiplicityMax),
      m_SerializedFlag(serializedFlag) {
  if (className.empty()) throw OMException("className argument should not be empty");
  if (type == atZeroOne && multiplicityMax != 1) {
    throw OMException("If type is atZeroOne then multiplicityMax should be 1");
  }
}

bool AssociationDefinition::validate(const ObjectModel* om, const AssociationValue& val,
                                     std::string& errorMessage) const {
  if (m_MultiplicityMax != 0 && val.size() > m_MultiplicityMax) {
    errorMessage = "Too many elements in association";
    return false;
  }
  if (m_AssociationType == atSet) {
    OidSet seen;
    for (OID id : val) {
      if (!seen.insert(id).second) {
        errorMessage = "Elements in set-type association not unique";
        return false;
      }
    }
  }
  if (om == nullptr) return true;
  return validateLinkTargets(*om, val.asOidVec(), m_ClassName, m_ClassIds, "Association",
                             errorMessage);
}

void AssociationDefinition::check(const ObjectModel* om, const AssociationValue& val) const {
  // Without a model to look targets up in, a value of one target or none always fits: the common
  // case of every declaration the resolver writes.
  if (om == nullptr && val.size() <= 1) return;
  std::string errorMessage;
  if (!validate(om, val, errorMessage)) throw OMException(errorMessage);
}

}  // namespace om
