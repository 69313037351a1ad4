// Recording, merging and printing model-text problems.
#include "parser/ErrorList.h"

namespace language {

void ErrorList::error(location loc, const std::string& msg) {
  m_Errors.emplace_back(loc, msg);
}

void ErrorList::importErrors(const ErrorList& other) {
  // Copy first: other may be this very list.
  const ErrorVec imported = other.m_Errors;
  m_Errors.insert(m_Errors.end(), imported.begin(), imported.end());
}

std::string ErrorList::asString(const location& loc) {
  if (!loc.begin.filename) return "";
  return *loc.begin.filename + ":" + std::to_string(loc.begin.line) + ":" +
         std::to_string(loc.begin.column);
}

void ErrorList::printErrors(std::ostream& out) const {
  for (const ErrorElement& element : m_Errors) {
    out << asString(element.loc) << ": " << element.msg << '\n';
    out.flush();
  }
}

}  // namespace language
