// The semantic pass WellformednessChecker: Checks the well-formedness rules of the model.
#pragma once

#include "parser/ParserBase.h"

namespace language {

/// Works on the driver's model and file register; its problems stay in its own error list.
class WellformednessChecker : public ParserBase {
 public:
  WellformednessChecker(om::ObjectModel& om, Files* files);
  ~WellformednessChecker();

  /// True when no problem was found.
  bool checkWellformedness();
};

}  // namespace language
