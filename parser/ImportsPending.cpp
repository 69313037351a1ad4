// Import clauses until the include search joins the library: every import is reported as a
// file that cannot be opened.
#include "parser/Parser.h"

namespace language {

void Parser::handleImportClause(const std::string& nm, const location& loc) {
  fileNotFound(nm, &loc);
}

}  // namespace language
