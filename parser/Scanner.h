// The main scanner: turns a model text into the grammar's tokens, with values and locations.
#pragma once

// FlexLexer.h declares the scanner machinery under whatever name yyFlexLexer stands for; the
// generated scanner has done this already, every other unit does it here, once.
#ifndef OZM_FLEXLEXER_DECLARED
#define OZM_FLEXLEXER_DECLARED
#undef yyFlexLexer
#define yyFlexLexer ozmFlexLexer
#include <FlexLexer.h>
#undef yyFlexLexer
#endif

#include <climits>
#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "parser/BisonParser.hh"
#include "parser/ErrorList.h"
#include "parser/TextArena.h"
#include "parser/location.h"
#include "preparser/ScannerBuffer.h"

namespace language {

class Scanner : public ozmFlexLexer {
 public:
  /// Null streams mean standard input and output; nothing is read before the first token.
  /// Problems of literals (an integer out of range) are recorded in errors.
  Scanner(std::istream* in, std::ostream* out, ErrorList* errors = nullptr)
      : ozmFlexLexer(in, out), m_Errors(errors) {}

  void set_debug(bool b) { yy_flex_debug = b; }
  void setErrorList(ErrorList* errors) { m_Errors = errors; }
  /// Reads a text of textSize bytes through a buffer of that size rather than the default one;
  /// called before the first token.
  void fitBufferTo(std::size_t textSize);

  /// Scans the next token: stores its value, advances the location, returns its number; at the
  /// end of input, and on every call after it, returns END. Token texts stay valid as long as
  /// the scanner.
  virtual BisonParser::token_type lex(BisonParser::semantic_type* yylval, location* yylloc);

  /// The value of a minus sign and the literal just scanned.
  int negated(int literal);

  /// Thrown when the input cannot be read to its end: what was read of it is no model.
  struct InputFailure : std::runtime_error {
    InputFailure() : std::runtime_error("the model input cannot be read") {}
  };
  using TokenTooLong = pre::TokenTooLong<location>;

 protected:
  int LexerInput(char* buf, int max_size) override;
  /// The machinery's fatal errors are thrown, never the end of the process: a failed read as
  /// InputFailure, memory that ran out as std::bad_alloc, anything else as std::logic_error.
  void LexerError(const char* msg) override;

  /// The most bytes the buffer may take; a test may lower it to reach the limit cheaply.
  int m_BufferCeiling = INT_MAX;

 private:
  int integerValue(const location& where, bool afterMinus);
  void reportOutOfRange(const location& where);
  /// A literal that waited for a minus sign and was not negated is out of range after all.
  void reportUnnegatedMinimum();

  ErrorList* m_Errors;
  TextArena m_Texts;
  /// The location of the token being scanned, for a token too long to finish.
  const location* m_Token = nullptr;
  bool m_AfterMinus = false;
  std::optional<location> m_UnnegatedMinimum;
};

}  // namespace language
