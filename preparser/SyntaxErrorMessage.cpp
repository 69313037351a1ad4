// Composes syntax-error messages from the unexpected symbol and the symbols a state accepts.
#include "preparser/SyntaxErrorMessage.h"

namespace pre {

std::string syntaxErrorMessage(std::string_view unexpected,
                               const std::vector<std::string_view>& expected) {
  std::string message = "syntax error, unexpected ";
  message += unexpected;
  if (expected.size() > kMaxExpectedListed) return message;
  const char* separator = ", expecting ";
  for (std::string_view name : expected) {
    message += separator;
    message += name;
    separator = " or ";
  }
  return message;
}

}  // namespace pre
