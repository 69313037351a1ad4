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
#include <string>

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
  /// Scans `text` from its start, as a new scanner would, recording problems in `errors`: one
  /// scanner can go through the texts of many files, one after another.
  void scanText(std::string text, ErrorList* errors);
  /// What the tokens scanned so far leave of the text that scanText gave.
  std::string unscannedText() const;

  /// Scans the next token: stores its value, advances the location, returns its number; at the
  /// end of input, and on every call after it, returns END. Token texts stay valid until the
  /// scanner goes on to another text, or goes.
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

  /// Reads a text of textSize bytes through a buffer of that size rather than the default one:
  /// a chain of tiny files would otherwise cost 16 KB a file.
  void fitBufferTo(std::size_t textSize);
  int readText(char* buf, int max_size);

  ErrorList* m_Errors;
  TextArena m_Texts;
  /// The text that scanText gave, and how much of it the machinery has taken.
  std::string m_Text;
  std::size_t m_TextTaken = 0;
  bool m_FromText = false;
  /// The location of the token being scanned, for a token too long to finish.
  const location* m_Token = nullptr;
  bool m_AfterMinus = false;
  std::optional<location> m_UnnegatedMinimum;
};

}  // namespace language
