// The pre-scanner's header must live in one translation unit with other scanners of the machinery,
// declared before or after it, and leave the prefix macro as it found it.
#include <type_traits>

#undef yyFlexLexer
#define yyFlexLexer EarlierFlexLexer
#include <FlexLexer.h>

#include "preparser/PreScanner.h"

static_assert(std::is_same_v<yyFlexLexer, EarlierFlexLexer>, "the prefix macro is restored");

#undef yyFlexLexer
#define yyFlexLexer LaterFlexLexer
#include <FlexLexer.h>
#undef yyFlexLexer

static_assert(std::is_base_of_v<FlexLexer, EarlierFlexLexer>);
static_assert(std::is_base_of_v<FlexLexer, LaterFlexLexer>);
static_assert(std::is_base_of_v<PreFlexLexer, pre::PreScanner>);
static_assert(!std::is_base_of_v<EarlierFlexLexer, pre::PreScanner>);
