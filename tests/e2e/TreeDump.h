// A readable, stable text of a model subtree for comparing parse results in tests.
#pragma once

#include <string>

#include "objectmodel/Object.h"

namespace ozmtest {

/// One line per object, indented by depth: the composition it sits in, its class, its name in
/// quotes, "@line:column" and the flags that are set; children in stored order.
std::string dumpTree(const om::Object& top);

}  // namespace ozmtest
