/* Token rules of the modelling language: keywords, punctuation, identifiers, integers, data
   texts, the import clause and the location directives; blanks and comments are skipped. */
%option c++ prefix="ozm" noyywrap stack batch never-interactive 8bit nodefault warn

%top{
// Generated from parser/Scanner.ll; not edited by hand.
#define OZM_FLEXLEXER_DECLARED
}

%{
#include <algorithm>
#include <cassert>
#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "parser/Scanner.h"
#include "preparser/ScannerBuffer.h"

// After each read the machinery moves and rescans the unfinished token; reads of a fixed size
// make that quadratic in the length of a long token. Reading as much as the buffer has room
// for lets the room double with each read, so scanning stays linear.
#define YY_READ_BUF_SIZE (1 << 30)

using token = language::BisonParser::token;
using token_type = language::BisonParser::token_type;

#undef YY_DECL
#define YY_DECL                                                                   \
  language::BisonParser::token_type language::Scanner::lex(                       \
      language::BisonParser::semantic_type* yylval, language::location* yylloc)

// Every matched text widens the token's range; tokens that are skipped step past it.
#define YY_USER_ACTION yylloc->columns(yyleng);
#define yyterminate() return token::END

namespace {

/// A token that holds newlines ends on its last line, after the characters that follow the
/// last newline, so that every later token keeps its true line.
void spanLines(language::location& loc, const char* text, int length) {
  const char* lastNewline = nullptr;
  int newlines = 0;
  for (const char* c = text; c < text + length; ++c) {
    if (*c == '\n') {
      ++newlines;
      lastNewline = c;
    }
  }
  if (newlines == 0) return;
  loc.end = loc.begin;
  loc.lines(newlines);
  loc.columns(static_cast<int>(text + length - (lastNewline + 1)));
}

/// The file name of "import <name> ;": after the keyword and its blanks, before blanks or ";".
std::string_view importFileName(const char* text, int length) {
  const char* nameBegin = text + std::strlen("import");
  while (*nameBegin == ' ' || *nameBegin == '\t' || *nameBegin == '\r') ++nameBegin;
  const char* nameEnd = nameBegin;
  while (nameEnd < text + length && *nameEnd != ' ' && *nameEnd != '\t' && *nameEnd != '\r' &&
         *nameEnd != ';')
    ++nameEnd;
  return std::string_view(nameBegin, nameEnd - nameBegin);
}

/// The text between the first and the last double quote of a directive, unescaped as written.
std::string_view quotedText(const char* text, int length) {
  const std::string_view whole(text, length);
  const std::size_t open = whole.find('"');
  const std::size_t close = whole.rfind('"');
  return whole.substr(open + 1, close - open - 1);
}

/// A character that starts no token reaches the parser as a number it maps to the undefined
/// token: its unsigned code, or for NUL, whose code would read as the end of input, YYUNDEF.
token_type undefinedCharacter(char c) {
  const unsigned char code = static_cast<unsigned char>(c);
  return code == 0 ? token::YYUNDEF : static_cast<token_type>(code);
}

}  // namespace
%}

blank       [ \t\r]
filename    [a-zA-Z0-9_.\-]+
quoted      \"([^"\n]|\\\")*\"
identifier  [a-zA-Z_][a-zA-Z0-9_]*

%x COMMENT LINECOMMENT

%%

%{
  reportUnnegatedMinimum();
  // A minus sign may make one more literal fit the int range: the one right after it.
  const bool afterMinus = std::exchange(m_AfterMinus, false);
  m_Token = yylloc;
  yylloc->step();
%}

"import"{blank}+{filename}{blank}*";"  {
    yylval->text = m_Texts.keep(importFileName(yytext, yyleng));
    return token::IMPORT;
  }
"#imported"{blank}+{quoted}{blank}*  {
    yylval->text = m_Texts.keep(quotedText(yytext, yyleng));
    return token::IMPORTED;
  }
"#file"{blank}+{quoted}{blank}*  {
    yylval->text = m_Texts.keep(quotedText(yytext, yyleng));
    return token::FILE;
  }
"#dir"{blank}+{quoted}{blank}*  {
    yylval->text = m_Texts.keep(quotedText(yytext, yyleng));
    return token::DIR;
  }

"{"    return token::CURLYBRACKETOPEN;
"}"    return token::CURLYBRACKETCLOSE;
"["    return token::SQUAREBRACKETOPEN;
"]"    return token::SQUAREBRACKETCLOSE;
"("    return token::PARENTHESISOPEN;
")"    return token::PARENTHESISCLOSE;
";"    return token::SEMICOLON;
":"    return token::COLON;
".."   return token::DOTDOT;
"."    return token::DOT;
","    return token::COMMA;
"<=>"  return token::BIND;
"=="   return token::ISEQUAL;
"!="   return token::ISNOTEQUAL;
"<="   return token::ISLESSEQUAL;
"<-"   return token::LEFTARROW;
"<"    return token::ISLESS;
">="   return token::ISGREATEREQUAL;
">"    return token::ISGREATER;
"+"    return token::PLUS;
"-"    { m_AfterMinus = true; return token::MINUS; }
"="    return token::EQUAL;
"&&"   return token::AND;
"||"   return token::OR;
"!"    return token::NOT;
"*"    return token::STAR;

"behaviour"   return token::BEHAVIOUR;
"behavior"    return token::BEHAVIOUR;
"blocking"    return token::BLOCKING;
"bool"        return token::BOOL;
"component"   return token::COMPONENT;
"else"        return token::ELSE;
"extern"      return token::EXTERN;
"external"    return token::EXTERNAL;
"enum"        return token::ENUM;
"false"       return token::FALSE;
"if"          return token::IF;
"illegal"     return token::ILLEGAL;
"inevitable"  return token::INEVITABLE;
"injected"    return token::INJECTED;
"inout"       return token::INOUT;
"interface"   return token::INTERFACE;
"in"          return token::IN;
"namespace"   return token::NAMESPACE;
"on"          return token::ON;
"optional"    return token::OPTIONAL;
"otherwise"   return token::OTHERWISE;
"out"         return token::OUT;
"provides"    return token::PROVIDES;
"reply"       return token::REPLY;
"requires"    return token::REQUIRES;
"return"      return token::RETURN;
"subint"      return token::SUBINT;
"system"      return token::SYSTEM;
"true"        return token::TRUE;

{identifier}  {
    yylval->text = m_Texts.keep(std::string_view(yytext, yyleng));
    return token::ID;
  }
[0-9]+  {
    yylval->number = integerValue(*yylloc, afterMinus);
    return token::INTEGER;
  }
\$([^$]|\\\$)*\$  {
    spanLines(*yylloc, yytext, yyleng);
    yylval->text = m_Texts.keep(std::string_view(yytext, yyleng));
    return token::DOLLARSTRING;
  }

  /* Blanks and comments go in pieces of bounded length: however long a stretch of them, the
     buffer never has to hold more than one piece of it. */
{blank}{1,64}  yylloc->step();
  /* A line break with the indentation after it, in one piece: most lines start so. */
\n{blank}{0,63}  { yylloc->lines(1); yylloc->columns(yyleng - 1); yylloc->step(); }
"//"          { BEGIN(LINECOMMENT); yylloc->step(); }
"/*"          BEGIN(COMMENT);

<LINECOMMENT>[^\n]{1,64}  yylloc->step();
<LINECOMMENT>\n           { BEGIN(INITIAL); yylloc->lines(1); yylloc->step(); }

<COMMENT>"*/"           BEGIN(INITIAL);
<COMMENT>[^*\n]{1,64}   ;
<COMMENT>"*"            ;
<COMMENT>\n             { yylloc->lines(1); yylloc->step(); }

<INITIAL,COMMENT,LINECOMMENT><<EOF>>  return token::END;

.  return undefinedCharacter(yytext[0]);

%%

namespace language {

/// A literal beyond the int range is reported at its location; the parse goes on with the
/// largest int in its place. After a minus sign, the magnitude of the smallest int waits for
/// the grammar: negated, it fits; otherwise it is reported when the next token is scanned.
int Scanner::integerValue(const location& where, bool afterMinus) {
  int value = 0;
  if (std::from_chars(yytext, yytext + yyleng, value).ec == std::errc()) return value;
  long long magnitude = 0;
  const std::from_chars_result wide = std::from_chars(yytext, yytext + yyleng, magnitude);
  if (afterMinus && wide.ec == std::errc() && magnitude == -static_cast<long long>(INT_MIN)) {
    m_UnnegatedMinimum = where;
  } else {
    reportOutOfRange(where);
  }
  return INT_MAX;
}

void Scanner::reportOutOfRange(const location& where) {
  assert(m_Errors && "a scanner that meets an integer literal needs an error list");
  m_Errors->error(where, "syntax error, integer out of range");
}

void Scanner::reportUnnegatedMinimum() {
  if (m_UnnegatedMinimum) reportOutOfRange(*std::exchange(m_UnnegatedMinimum, std::nullopt));
}

int Scanner::negated(int literal) {
  if (!m_UnnegatedMinimum) return -literal;
  m_UnnegatedMinimum.reset();
  return INT_MIN;
}

int Scanner::LexerInput(char* buf, int max_size) {
  const int bufferSize = yy_buffer_stack[yy_buffer_stack_top]->yy_buf_size;
  const int allowed = pre::readAllowance(bufferSize, max_size, m_BufferCeiling);
  if (allowed == 0) throw TokenTooLong(*m_Token);
  if (m_FromText) return readText(buf, allowed);
  const int read = ozmFlexLexer::LexerInput(buf, allowed);
  // Standard input reads through C's buffer, where a failed read looks like the end of the
  // input and leaves only C's error flag.
  if (read == 0 && yyin.rdbuf() == std::cin.rdbuf() && std::ferror(stdin) != 0) return -1;
  return read;
}

void Scanner::LexerError(const char* msg) {
  if (std::strcmp(msg, "input in flex scanner failed") == 0) throw InputFailure();
  if (std::strncmp(msg, "out of", std::strlen("out of")) == 0) throw std::bad_alloc();
  throw std::logic_error(msg);
}

// A chain of imports keeps the scanner of each open file while the file it imports is parsed;
// the default buffer for each would make a chain of tiny files cost 16 KB a file.
void Scanner::fitBufferTo(std::size_t textSize) {
  const std::size_t size = std::min<std::size_t>(textSize + 2, YY_BUF_SIZE);
  const YY_BUFFER_STATE fitted = yy_create_buffer(yyin, static_cast<int>(size));
  yy_delete_buffer(YY_CURRENT_BUFFER);
  yy_switch_to_buffer(fitted);
}

// Everything that one text left behind goes: its buffer, its start condition, its token texts
// and a literal that waited for a minus sign.
void Scanner::scanText(std::string text, ErrorList* errors) {
  fitBufferTo(text.size());
  BEGIN(INITIAL);
  m_Text = std::move(text);
  m_TextTaken = 0;
  m_FromText = true;
  m_Errors = errors;
  m_Texts = TextArena();
  m_Token = nullptr;
  m_AfterMinus = false;
  m_UnnegatedMinimum.reset();
}

int Scanner::readText(char* buf, int max_size) {
  const std::size_t count =
      std::min(static_cast<std::size_t>(std::max(max_size, 0)), m_Text.size() - m_TextTaken);
  m_Text.copy(buf, count, m_TextTaken);
  m_TextTaken += count;
  return static_cast<int>(count);
}

// The machinery's buffer holds what it has taken but not yet scanned, from the scan position on.
std::string Scanner::unscannedText() const {
  assert(m_FromText && "only a text that scanText gave is kept");
  const YY_BUFFER_STATE buffer = YY_CURRENT_BUFFER;
  std::size_t buffered = 0;
  if (buffer != nullptr && yy_c_buf_p != nullptr) {
    buffered = static_cast<std::size_t>(yy_n_chars - (yy_c_buf_p - buffer->yy_ch_buf));
  }
  return m_Text.substr(m_TextTaken - buffered);
}

}  // namespace language

// The machinery's own entry point is unused: tokens come from Scanner::lex.
int ozmFlexLexer::yylex() { return 0; }
