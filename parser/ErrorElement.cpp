// One recorded problem of a model text, with owned copies of its file names.
#include "parser/ErrorElement.h"

#include <utility>

namespace language {

// Makes a recorded problem self-contained: construction copies the location with its borrowed
// file-name pointers, then repoints them at strings the element owns.
ErrorElement::ErrorElement(const location& where, std::string message)
    : loc(where), msg(std::move(message)) {
  adoptFileNames();
}

ErrorElement::ErrorElement(const ErrorElement& other) : loc(other.loc), msg(other.msg) {
  adoptFileNames();
}

ErrorElement& ErrorElement::operator=(const ErrorElement& other) {
  if (this != &other) {
    // The copy is completed before anything here changes, so a failing allocation leaves this
    // element as it was.
    ErrorElement copy(other);
    *this = std::move(copy);
  }
  return *this;
}

void ErrorElement::adoptFileNames() {
  if (loc.begin.filename) {
    m_BeginFile = std::make_unique<const std::string>(*loc.begin.filename);
    loc.begin.filename = m_BeginFile.get();
  }
  if (loc.end.filename) {
    m_EndFile = std::make_unique<const std::string>(*loc.end.filename);
    loc.end.filename = m_EndFile.get();
  }
}

}  // namespace language
