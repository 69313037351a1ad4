// The pre-scanner's header must share a translation unit with another scanner of the machinery
// declared before it, and leave the prefix macro as it found it.
#include <type_traits>

#undef yyFlexLexer
#define yyFlexLexer EarlierFlexLexer
#include <FlexLexer.h>

#include "preparser/PreScanner.h"

static_assert(std::is_same_v<yyFlexLexer, EarlierFlexLexer>, "the prefix macro is restored");
static_assert(std::is_base_of_v<FlexLexer, EarlierFlexLexer>);
static_assert(std::is_base_of_v<PreFlexLexer, pre::PreScanner>);
static_assert(!std::is_base_of_v<EarlierFlexLexer, pre::PreScanner>);
