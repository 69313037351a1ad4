// Wording of the pre-parser's syntax errors.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pre {

/// At most this many expected symbols are listed; with more, none are.
inline constexpr std::size_t kMaxExpectedListed = 4;

/// "syntax error, unexpected U", followed by ", expecting A or B ..." when some are listed.
std::string syntaxErrorMessage(std::string_view unexpected,
                               const std::vector<std::string_view>& expected);

}  // namespace pre
