// The model-layer exception carries its message and is caught as a runtime error.
#include <gtest/gtest.h>

#include "objectmodel/OMException.h"

TEST(OMException, IsARuntimeErrorWithItsMessage) {
  try {
    throw om::OMException("Object is NULL");
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Object is NULL");
  }
}
