// The one exception type of the model layer.
#pragma once

#include <stdexcept>
#include <string>

namespace om {

/// Every failure detected by the object model; the message is composed at the throw site.
struct OMException : virtual public std::runtime_error {
  explicit OMException(const std::string& message);
  virtual ~OMException();
};

}  // namespace om
