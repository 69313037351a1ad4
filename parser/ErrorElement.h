// One recorded problem of a model text: where it is and what it says.
#pragma once

#include <memory>
#include <string>

#include "parser/location.h"

namespace language {

/// Owns copies of the file names of its location, so that it stays printable after the
/// parser, file or model object that the location came from is gone.
class ErrorElement {
 public:
  ErrorElement(const location& where, std::string message);
  ErrorElement(const ErrorElement& other);
  ErrorElement(ErrorElement&& other) noexcept = default;
  ErrorElement& operator=(const ErrorElement& other);
  ErrorElement& operator=(ErrorElement&& other) noexcept = default;
  ~ErrorElement() = default;

  location loc;
  std::string msg;

 private:
  void adoptFileNames();

  // Heap copies keep their address when the element moves, so loc may point into them.
  std::unique_ptr<const std::string> m_BeginFile;
  std::unique_ptr<const std::string> m_EndFile;
};

}  // namespace language
