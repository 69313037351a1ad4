// One recorded pre-parser problem that stays printable after its stream name is gone.
#pragma once

#include <string>

#include "preparser/location.h"

namespace pre {

/// A location and message; the location's file names point at copies owned by the element.
class ErrorElement {
 public:
  ErrorElement(const location& where, std::string message);
  ErrorElement(const ErrorElement& other);
  ErrorElement& operator=(const ErrorElement& other);
  ~ErrorElement() = default;

  location loc;
  std::string msg;

 private:
  void adoptFileNames(const location& where);

  std::string m_BeginFile;
  std::string m_EndFile;
};

}  // namespace pre
