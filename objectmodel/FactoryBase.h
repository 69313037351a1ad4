// The interface through which an object model creates objects by class number or name.
#pragma once

#include <string>

#include "objectmodel/ClassId.h"

namespace om {

class Object;

class FactoryBase {
 public:
  virtual ~FactoryBase() = default;
  virtual bool canCreate(std::string_view className) const = 0;
  /// A new object with a fresh identity and no owner; the caller owns it.
  virtual Object* create(std::string_view className) = 0;
  /// The same by the class's number; the model asks it only for the numbered classes of its
  /// definitions, so a factory of classes defined at run time refuses every number.
  virtual Object* create(ClassId id);
};

}  // namespace om
