// The model-consulting rule shared by association and composition validation: every
// entry must be an object of the model whose class is the target class or derives from it.
#pragma once

#include <string>

#include "objectmodel/ClassId.h"
#include "objectmodel/OID.h"

namespace om {

class ObjectModel;

/// `linkKind` is "Association" or "Composition"; on failure `errorMessage` gets the reason.
/// A numbered target class is tested by its numbers, another one by its name.
bool validateLinkTargets(const ObjectModel& model, const OidVec& entries,
                         const std::string& targetClass, ClassRange targetIds, const char* linkKind,
                         std::string& errorMessage);

}  // namespace om
