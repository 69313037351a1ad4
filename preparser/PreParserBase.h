// Common base of the pre-parser driver: a list of owned error records.
#pragma once

#include <string>
#include <vector>

#include "preparser/ErrorElement.h"
#include "preparser/location.h"

namespace pre {

class PreParserBase {
 public:
  using ErrorElementVec = std::vector<ErrorElement>;

  void error(const location& loc, const std::string& msg);
  bool hasErrors() const { return !m_Errors.empty(); }
  const ErrorElementVec& getErrorElements() const { return m_Errors; }
  static bool FALSE() { return false; }

 protected:
  PreParserBase() = default;
  ~PreParserBase() = default;

 private:
  ErrorElementVec m_Errors;
};

}  // namespace pre
