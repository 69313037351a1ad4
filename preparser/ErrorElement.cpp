// Error records that own the file names of their locations.
#include "preparser/ErrorElement.h"

#include <utility>

namespace pre {

ErrorElement::ErrorElement(const location& where, std::string message)
    : loc(where), msg(std::move(message)) {
  adoptFileNames(where);
}

ErrorElement::ErrorElement(const ErrorElement& other) : loc(other.loc), msg(other.msg) {
  adoptFileNames(other.loc);
}

ErrorElement& ErrorElement::operator=(const ErrorElement& other) {
  if (this != &other) {
    loc = other.loc;
    msg = other.msg;
    adoptFileNames(other.loc);
  }
  return *this;
}

// Each pointer that is set is redirected to this element's own copy of the text.
void ErrorElement::adoptFileNames(const location& where) {
  m_BeginFile = where.begin.filename ? *where.begin.filename : std::string();
  m_EndFile = where.end.filename ? *where.end.filename : std::string();
  loc.begin.filename = where.begin.filename ? &m_BeginFile : nullptr;
  loc.end.filename = where.end.filename ? &m_EndFile : nullptr;
}

}  // namespace pre
