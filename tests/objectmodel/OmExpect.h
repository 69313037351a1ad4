// Test helper: a statement must throw an om::OMException with exactly the given text.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "objectmodel/OMException.h"

#define EXPECT_OM_THROW(statement, message)                     \
  do {                                                          \
    try {                                                       \
      statement;                                                \
      ADD_FAILURE() << "no exception, expected: " << (message); \
    } catch (const om::OMException& error) {                    \
      EXPECT_EQ(std::string(error.what()), (message));          \
    }                                                           \
  } while (0)
