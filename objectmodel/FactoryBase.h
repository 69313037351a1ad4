// The interface through which an object model creates objects by class name.
#pragma once

#include <string>

namespace om {

class Object;

class FactoryBase {
 public:
  virtual ~FactoryBase() = default;
  virtual bool canCreate(std::string_view className) const = 0;
  /// A new object with a fresh identity and no owner; the caller owns it.
  virtual Object* create(std::string_view className) = 0;
};

}  // namespace om
