// The syntax errors of the main grammar's engines: the unexpected symbol and the expected ones,
// named as the messages have always named them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "preparser/SyntaxErrorMessage.h"

namespace language {

/// A symbol as a message shows it: a name that holds a comma or an apostrophe keeps its double
/// quotes, so that "," stays apart from the list's own punctuation; the undefined token is
/// "$undefined".
std::string messageSymbolName(std::string_view name, bool undefined);

/// "syntax error" without a lookahead, else the unexpected symbol and at most four expected ones.
template <class Grammar>
std::string syntaxErrorText(const typename Grammar::context& ctx) {
  using Kind = typename Grammar::symbol_kind_type;
  const auto nameOf = [](Kind kind) {
    return messageSymbolName(Grammar::symbol_name(kind), kind == Grammar::symbol_kind::S_YYUNDEF);
  };
  if (ctx.token() == Grammar::symbol_kind::S_YYEMPTY) return "syntax error";
  // Asked for room for the listed maximum, the context reports none when a state expects more.
  Kind expectedKinds[pre::kMaxExpectedListed];
  const int count = ctx.expected_tokens(expectedKinds, pre::kMaxExpectedListed);
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(nameOf(expectedKinds[i]));
  return pre::syntaxErrorMessage(nameOf(ctx.token()),
                                 std::vector<std::string_view>(names.begin(), names.end()));
}

}  // namespace language
