// A readable, stable text of a model subtree for comparing parse results in tests.
#pragma once

#include <string>

#include "objectmodel/Object.h"

namespace ozmtest {

/// One line per object, indented by depth: the composition it sits in, its class, its name or
/// constant value, "@line:column" (with the file when a directive named one) and the flags that
/// are set; children in stored order.
std::string dumpTree(const om::Object& top);

}  // namespace ozmtest
