// The semantic pass WellformednessChecker. Until its rules are in place it accepts every model.
#include "parser/WellformednessChecker.h"

namespace language {

WellformednessChecker::WellformednessChecker(om::ObjectModel& om, Files* files) : ParserBase(om, files) {}

WellformednessChecker::~WellformednessChecker() = default;

bool WellformednessChecker::checkWellformedness() {
  return true;
}

}  // namespace language
