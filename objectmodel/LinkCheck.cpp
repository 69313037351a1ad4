// Validation of link targets against a model.
#include "objectmodel/LinkCheck.h"

#include "objectmodel/ObjectModel.h"

namespace om {

bool validateLinkTargets(const ObjectModel& model, const OidVec& entries,
                         const std::string& targetClass, const char* linkKind,
                         std::string& errorMessage) {
  for (OID id : entries) {
    const Object* target = model.tryFind(id);
    if (target == nullptr) {
      errorMessage = std::string(linkKind) + " links to non-existent object id " + Oid2String(id);
      return false;
    }
    const ObjectDefinition& definition = target->getDefinition();
    if (!definition.isDerivedFrom(targetClass)) {
      errorMessage = std::string(linkKind) + " links to wrong class (" + definition.getClassName() +
                     " instead of " + targetClass + ")";
      return false;
    }
  }
  return true;
}

}  // namespace om
