// Scanner of the pre-parser: the outline tokens of a model file.
#pragma once

// The scanner machinery is declared once per prefix by <FlexLexer.h>; declare it here under
// the pre-parser's prefix, whatever another scanner in the same translation unit has defined,
// and leave both of the header's macros as they were, so that a scanner header included later
// declares its own class as if this one were not there. The generated scanner has already
// declared the class and says so before including this header.
#ifndef PRE_FLEX_LEXER_DECLARED
#define PRE_FLEX_LEXER_DECLARED
#pragma push_macro("yyFlexLexer")
#pragma push_macro("yyFlexLexerOnce")
#undef yyFlexLexer
#define yyFlexLexer PreFlexLexer
#include <FlexLexer.h>
#pragma pop_macro("yyFlexLexerOnce")
#pragma pop_macro("yyFlexLexer")
#endif

#include <climits>
#include <iosfwd>

#include "preparser/PreBisonParser.h"
#include "preparser/ScannerBuffer.h"
#include "preparser/location.h"

namespace pre {

class PreScanner : public PreFlexLexer {
 public:
  /// A null output stream stands for standard output; the scanner writes nothing.
  PreScanner(std::istream* in, std::ostream* out) : PreFlexLexer(in, out) {}

  void set_debug(bool b) { yy_flex_debug = b; }

  /// Scans the next token: stores its value, advances the location and returns its number.
  virtual int lex(PreBisonParser::semantic_type* yylval, location* yylloc);

  using TokenTooLong = pre::TokenTooLong<location>;

 protected:
  int LexerInput(char* buf, int max_size) override;

  /// The most bytes the buffer may take; a test may lower it to reach the limit cheaply.
  int m_BufferCeiling = INT_MAX;

 private:
  /// The location of the token being scanned, for a token too long to finish.
  const location* m_Token = nullptr;
};

}  // namespace pre
