// The semantic pass Resolver: Resolves every reference of the model and rewrites generic names into concrete nodes.
#pragma once

#include "parser/ParserBase.h"

namespace language {

/// Works on the driver's model and file register; its problems stay in its own error list.
class Resolver : public ParserBase {
 public:
  Resolver(om::ObjectModel& om, Files* files);
  ~Resolver();

  /// True when no problem was found.
  bool resolveAllReferences();
};

}  // namespace language
