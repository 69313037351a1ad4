// Validation of link targets against a model.
#include "objectmodel/LinkCheck.h"

#include "objectmodel/ObjectModel.h"

namespace om {

namespace {

// Checks object ids against a model in list order and stops at the first bad one. The model must
// hold the id, and isOfClass must accept its object, by class number where the target class has
// one and by name otherwise.
bool isOfClass(const Object& target, const std::string& targetClass, ClassRange targetIds) {
  if (targetIds.numbered()) return targetIds.contains(target.getClassId());
  return target.getDefinition().isDerivedFrom(targetClass);
}

}  // namespace

// An empty list passes, and errorMessage is written only on failure.
bool validateLinkTargets(const ObjectModel& model, const OidVec& entries,
                         const std::string& targetClass, ClassRange targetIds, const char* linkKind,
                         std::string& errorMessage) {
  for (OID id : entries) {
    const Object* target = model.tryFind(id);
    if (target == nullptr) {
      errorMessage = std::string(linkKind) + " links to non-existent object id " + Oid2String(id);
      return false;
    }
    if (!isOfClass(*target, targetClass, targetIds)) {
      errorMessage = std::string(linkKind) + " links to wrong class (" +
                     target->getDefinition().getClassName() + " instead of " + targetClass + ")";
      return false;
    }
  }
  return true;
}

}  // namespace om
