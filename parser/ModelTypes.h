// The object store's identity types and the language's value enumerations, as the front end's
// parse values carry them.
#pragma once

#include "objectmodel/OID.h"
#include "ozm/PropertyValue.h"
