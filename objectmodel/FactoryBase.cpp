// The default creation by class number: for factories whose classes have no numbers.
#include "objectmodel/FactoryBase.h"

#include "objectmodel/OMException.h"

namespace om {

Object* FactoryBase::create(ClassId id) {
  throw OMException("This factory does not create classes by number (asked for " +
                    std::to_string(id) + ")");
}

}  // namespace om
