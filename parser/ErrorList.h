// The list of model-text problems that a parser or semantic pass records, and its printed form.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "parser/ErrorElement.h"
#include "parser/location.h"

namespace language {

using ErrorVec = std::vector<ErrorElement>;

/// Problems are collected, never thrown: recording one lets processing go on.
class ErrorList {
 public:
  void error(location loc, const std::string& msg);
  bool hasErrors() const { return !m_Errors.empty(); }
  void clearErrors() { m_Errors.clear(); }
  const ErrorVec& getErrors() const { return m_Errors; }
  /// Appends copies of the other list's problems after this list's own, in their order.
  void importErrors(const ErrorList& other);

  /// The outcome of a check that has just recorded its problem.
  static bool FALSE() { return false; }
  /// A name as messages quote it.
  static std::string q(const std::string& s) { return "'" + s + "'"; }
  /// "file:line:column" of the begin, or "" for a location without file name.
  static std::string asString(const location& loc);
  /// One line per problem: position text, ": ", message.
  void printErrors(std::ostream& out) const;

 protected:
  ErrorVec m_Errors;
};

}  // namespace language
