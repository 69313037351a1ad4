// The one exception type of the model layer.
#include "objectmodel/OMException.h"

namespace om {

OMException::OMException(const std::string& message) : std::runtime_error(message) {}

OMException::~OMException() = default;

}  // namespace om
