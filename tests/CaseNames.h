// Names of table-driven cases that are the same in every build: the case's index and its
// printed form (its PrintTo or operator<<), never the bytes of the case object.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace testnames {

/// "<index>_<printed case>", with every character but letters and digits as '_'; the index
/// keeps two cases that print alike apart.
struct PrintedCase {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    std::string name = std::to_string(info.index) + "_" + ::testing::PrintToString(info.param);
    for (char& c : name) {
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
  }
};

}  // namespace testnames
