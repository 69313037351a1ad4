// Names of symbols in the main grammar's syntax errors.
#include "parser/SyntaxErrorReport.h"

namespace language {

std::string messageSymbolName(std::string_view name, bool undefined) {
  if (undefined) return "$undefined";
  if (name.find_first_of(",'") != std::string_view::npos) return "\"" + std::string(name) + "\"";
  return std::string(name);
}

}  // namespace language
