/* Token rules of the pre-parser: keywords, braces and the import clause stand out, and every
   other text is a coarse token that the outline grammar skips. */
%{
#include <charconv>
#include <climits>
#include <string>

#define PRE_FLEX_LEXER_DECLARED
#include "preparser/PreScanner.h"
#include "preparser/ScannerBuffer.h"

using token = pre::PreBisonParser::token;

#undef YY_DECL
#define YY_DECL int pre::PreScanner::lex(pre::PreBisonParser::semantic_type* yylval, pre::location* yylloc)

#define YY_USER_ACTION yylloc->columns(yyleng);

// After each read the machinery moves and rescans the unfinished token; reads of a fixed size
// make that quadratic in the length of a long token. Reading as much as the buffer has room
// for lets the room double with each read, so scanning stays linear.
#define YY_READ_BUF_SIZE (1 << 30)

namespace {
// A byte that starts no token reaches the parser as the undefined token, never as the end of
// the input: NUL and bytes above 127 would otherwise read as the end.
int undefinedToken(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code == 0 ? static_cast<int>(token::YYUNDEF) : code;
}

int decimalValue(const char* text, int length) {
  int value = 0;
  std::from_chars(text, text + length, value);
  return value;
}
}  // namespace
%}

%option c++ prefix="Pre" 8bit batch never-interactive nodefault noyywrap nounput noinput warn
%x BLOCKCOMMENT LINECOMMENT

BLANK      [ \t\r]
NAMECHAR   [A-Za-z0-9_.\-]
SPECIALCHAR [!&()*+,\-:<=>\[\]|]
DIGIT      [0-9]

%%

%{
  m_Token = yylloc;
  yylloc->step();
%}

"import"{BLANK}+{NAMECHAR}+{BLANK}*";"  { yylval->emplace<std::string>(yytext, yyleng); return token::IMPORT; }
"{"                 { return token::CURLYBRACKETOPEN; }
"}"                 { return token::CURLYBRACKETCLOSE; }
"."                 { return token::DOT; }
";"                 { return token::SEMICOLON; }
"namespace"         { return token::NAMESPACE; }
"interface"         { return token::INTERFACE; }
"component"         { return token::COMPONENT; }
[A-Za-z_][A-Za-z0-9_]*  { yylval->emplace<std::string>(yytext, yyleng); return token::ID; }
{DIGIT}+            { yylval->emplace<int>(decimalValue(yytext, yyleng)); return token::INTEGER; }
"$"([^$]|"\\$")*"$" { yylval->emplace<std::string>(yytext, yyleng); return token::DOLLARSTRING; }
({SPECIALCHAR}|{DIGIT})*{SPECIALCHAR}({SPECIALCHAR}|{DIGIT})*  { return token::SPECIAL; }
  /* Blanks and comments go in pieces of bounded length: however long a stretch of them, the
     buffer never has to hold more than one piece of it. */
{BLANK}{1,64}       { yylloc->step(); }
\n                  { yylloc->lines(1); yylloc->step(); }
"//"                { BEGIN(LINECOMMENT); yylloc->step(); }
"/*"                { BEGIN(BLOCKCOMMENT); }

<LINECOMMENT>[^\n]{1,64}  { yylloc->step(); }
<LINECOMMENT>\n           { BEGIN(INITIAL); yylloc->lines(1); yylloc->step(); }

<BLOCKCOMMENT>"*/"         { BEGIN(INITIAL); }
<BLOCKCOMMENT>[^*\n]{1,64} { }
<BLOCKCOMMENT>"*"          { }
<BLOCKCOMMENT>\n           { yylloc->lines(1); yylloc->step(); }

.                   { return undefinedToken(yytext[0]); }

<INITIAL,BLOCKCOMMENT,LINECOMMENT><<EOF>>  { return token::END; }

%%

int pre::PreScanner::LexerInput(char* buf, int max_size) {
  const int allowed = readAllowance(yy_buffer_stack[yy_buffer_stack_top]->yy_buf_size, max_size,
                                    m_BufferCeiling);
  if (allowed == 0) throw TokenTooLong(*m_Token);
  return PreFlexLexer::LexerInput(buf, allowed);
}

// The pre-parser scans only through lex; the machinery's own entry point reads nothing.
int PreFlexLexer::yylex() { return 0; }
