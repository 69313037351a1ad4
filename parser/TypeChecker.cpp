// The semantic pass TypeChecker. Until its rules are in place it accepts every model.
#include "parser/TypeChecker.h"

namespace language {

TypeChecker::TypeChecker(om::ObjectModel& om, Files* files) : ParserBase(om, files) {}

TypeChecker::~TypeChecker() = default;

bool TypeChecker::checkAllExpressionTypes() {
  return true;
}

}  // namespace language
