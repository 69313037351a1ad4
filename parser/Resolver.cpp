// The semantic pass Resolver. Until its rules are in place it accepts every model.
#include "parser/Resolver.h"

namespace language {

Resolver::Resolver(om::ObjectModel& om, Files* files) : ParserBase(om, files) {}

Resolver::~Resolver() = default;

bool Resolver::resolveAllReferences() {
  return true;
}

}  // namespace language
