// A scanner header included after the pre-scanner's still declares its own class, also one that
// includes <FlexLexer.h> only when no scanner has been declared yet.
#include <type_traits>

#include "preparser/PreScanner.h"

#ifdef yyFlexLexer
#error "the pre-scanner's header leaks its prefix macro"
#endif

#if !defined(yyFlexLexerOnce)
#define yyFlexLexer LaterFlexLexer
#include <FlexLexer.h>
#undef yyFlexLexer
#endif

static_assert(std::is_base_of_v<FlexLexer, LaterFlexLexer>);
static_assert(std::is_base_of_v<PreFlexLexer, pre::PreScanner>);
