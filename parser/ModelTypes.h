// The object store's identity types and the language's value enumerations, as the front end's
// parse values carry them. Until the object store and its value layer join this tree, the same
// definitions stand here; once their headers exist, those are used instead.
#pragma once

#if __has_include("objectmodel/OID.h")
#include "objectmodel/OID.h"
#else
#include <set>
#include <vector>

using OID = long;
inline constexpr OID NULL_OID = 0;
using OidVec = std::vector<OID>;
using OidSet = std::set<OID>;
#endif

#if __has_include("ozm/PropertyValue.h")
#include "ozm/PropertyValue.h"
#else
namespace ozm {
enum EventDirection { edirUnknown = 0, edirIn = 1, edirOut = 2 };
enum PortDirection { idirUnknown = 0, idirProvided = 1, idirRequired = 2 };
enum ParameterDirection { pdirUnknown = 0, pdirIn = 1, pdirOut = 2, pdirInOut = 3 };
enum BooleanValue { boolUnknown = 0, boolFalse = 1, boolTrue = 2 };
}  // namespace ozm
#endif
