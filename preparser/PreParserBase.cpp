// Error recording of the pre-parser's base.
#include "preparser/PreParserBase.h"

namespace pre {

void PreParserBase::error(const location& loc, const std::string& msg) {
  m_Errors.emplace_back(loc, msg);
}

}  // namespace pre
