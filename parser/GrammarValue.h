// The semantic value of a grammar symbol: one of a few plain values, chosen by the symbol's
// declared kind, so that the engine moves a value as a few bytes and never asks which it holds.
#pragma once

#include <string_view>
#include <type_traits>

#include "objectmodel/OID.h"
#include "parser/GrammarStack.h"
#include "parser/ModelTypes.h"
#include "parser/Types.h"

namespace language {

union GrammarValue {
  GrammarValue() : oid(NULL_OID) {}

  OID oid;
  /// A token's text, kept by the scanner.
  std::string_view text;
  int number;
  StackRange range;
  CallForm call;
  ozm::EventDirection eventDirection;
  ozm::ParameterDirection parameterDirection;
  Direction direction;
};

static_assert(std::is_trivially_copyable_v<GrammarValue> &&
                  std::is_trivially_destructible_v<GrammarValue>,
              "the engine copies and drops values as bytes");

}  // namespace language
