// Composition definitions: construction rules and validation of composition values.
#include "objectmodel/CompositionDefinition.h"

#include "objectmodel/LinkCheck.h"
#include "objectmodel/OMException.h"

namespace om {

// Holds the limits on a composition's children and tests values against them. Construction refuses
// contradictory limits, validate() stops at the first broken rule and describes it in
// errorMessage, and check() turns that failure into an exception.
CompositionDefinition::CompositionDefinition()
    : m_MultiplicityMin(0), m_MultiplicityMax(0), m_SerializedFlag(sfSerialized) {}

CompositionDefinition::CompositionDefinition(std::string_view className, size_t multiplicityMin,
                                             size_t multiplicityMax,
                                             SerializedFlagType serializedFlag)
    : m_ClassName(className),
      m_MultiplicityMin(multiplicityMin),
      m_MultiplicityMax(multiplicityMax),
      m_SerializedFlag(serializedFlag) {
  if (className.empty()) throw OMException("className should not be empty");
  // A maximum of 0 is exempt because it means no limit: minimum 2 with maximum 0 is accepted,
  // while 2 with 1 throws.
  if (multiplicityMax != 0 && multiplicityMax < multiplicityMin) {
    throw OMException("multiplicityMax should be either 0 or >= multiplicityMin");
  }
}

bool CompositionDefinition::validate(const ObjectModel* om, const CompositionValue& val,
                                     std::string& errorMessage) const {
  if (val.size() < m_MultiplicityMin) {
    errorMessage = "Too few elements in composition";
    return false;
  }
  if (m_MultiplicityMax != 0 && val.size() > m_MultiplicityMax) {
    errorMessage = "Too many elements in composition";
    return false;
  }
  // The counts come first because they need no model; the targets can only be looked up in one.
  if (om == nullptr) return true;
  return validateLinkTargets(*om, val.asOidVec(), m_ClassName, m_ClassIds, "Composition",
                             errorMessage);
}

void CompositionDefinition::check(const ObjectModel* om, const CompositionValue& val) const {
  std::string errorMessage;
  // Even an empty value goes through validate(), since a minimum of 1 must reject it.
  if (!validate(om, val, errorMessage)) throw OMException(errorMessage);
}

}  // namespace om
