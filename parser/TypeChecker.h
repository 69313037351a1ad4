// The semantic pass TypeChecker: Checks the types of every expression of the model.
#pragma once

#include "parser/ParserBase.h"

namespace language {

/// Works on the driver's model and file register; its problems stay in its own error list.
class TypeChecker : public ParserBase {
 public:
  TypeChecker(om::ObjectModel& om, Files* files);
  ~TypeChecker();

  /// True when no problem was found.
  bool checkAllExpressionTypes();
};

}  // namespace language
