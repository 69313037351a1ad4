// The recording driver of the engine tests: every action becomes one line of text.
#include "EngineDriver.h"

#include <utility>

#include "parser/SyntaxErrorReport.h"

namespace enginetest {

namespace {

// The overloads named text turn one argument of an action into its printed form; record() picks
// them by type. An OID prints as #7 and an int as 7, so a reference to an earlier action cannot be
// mistaken for a number in the text, and NULL_OID prints as a plain 0.
std::string text(OID oid) {
  return oid == NULL_OID ? "0" : "#" + std::to_string(oid);
}
std::string text(int i) {
  return std::to_string(i);
}
std::string text(const std::string& s) {
  return s;
}
std::string text(const Name& name) {
  return name.id;
}
std::string text(NameSpan names) {
  return language::ParserBase::concatNameIds(names);
}

// Two oids give [#3,#4] and none gives [], so an empty list stays visible. The comma is kept for
// lists; record() parts arguments with a semicolon.
std::string text(OidSpan oids) {
  std::string out = "[";
  for (std::size_t i = 0; i < oids.size(); ++i) out += (i ? "," : "") + text(oids[i]);
  return out + "]";
}

// Parentheses depend on hasargs and not on the list, so a call with no arguments still differs
// from a bare name.
std::string text(const Compound& comp) {
  return text(comp.names) + (comp.hasargs ? "(" + text(comp.args) + ")" : "");
}

// The flags are appended in a fixed order, as in requires+injected+external. A direction other
// than idirProvided prints as requires.
std::string text(const Direction& dir) {
  std::string out = dir.direction == ozm::idirProvided ? "provides" : "requires";
  if (dir.injected) out += "+injected";
  if (dir.external) out += "+external";
  return out;
}

std::string text(ozm::EventDirection dir) {
  return dir == ozm::edirIn ? "in" : "out";
}

// The text inout is the fallback for a value that is neither pdirIn nor pdirOut.
std::string text(ozm::ParameterDirection dir) {
  return dir == ozm::pdirIn ? "in" : dir == ozm::pdirOut ? "out" : "inout";
}

// The dot leaves the hyphen and the at sign free for the ranges in record().
std::string position(const language::position& at) {
  return std::to_string(at.line) + "." + std::to_string(at.column);
}

}  // namespace

BisonParser::token_type ScannerAdapter::lex(BisonParser::semantic_type* value, location* loc) {
  // Both engines hold the main grammar's values, so the scanner fills the slot itself.
  const int kind = m_Scanner.lex(value, loc);
  // A lookahead token counts as soon as it is read. The clause handlers record this count, which
  // shows whether the parser had already read past the clause when the action ran.
  ++m_TokensRead;
  // The cast holds only while the scanner's token numbers equal those of BisonParser.
  return static_cast<BisonParser::token_type>(kind);
}

// The scanner is given the driver's own m_Errors, so what it reports is printed by printedErrors()
// along with the rest. The stream is passed by reference and must outlive parsing.
Driver::Driver(std::istream& in, std::string streamName)
    : m_StreamName(std::move(streamName)), m_Lexer(in, m_Errors) {}

// Bison returns 0 when the input is accepted, which can also follow a syntax error that a grammar
// recovers from, so the error list has to be looked at too. The parser object lives for one call,
// while the numbering and the recorded lines stay in the driver.
int Driver::parse() {
  BisonParser parser(*this);
  return parser.parse();
}

std::string Driver::printedErrors() const {
  std::ostringstream out;
  m_Errors.printErrors(out);
  return out.str();
}

template <typename... Args>
OID Driver::record(const char* action, const location& b, const location& e, const location& p,
                   const Args&... args) {
  // The number is drawn before the recording test, so the parser gets the same numbers with
  // recording on or off.
  const OID oid = ++m_LastOid;
  if (!m_Recording) return oid;
  std::string arguments;
  // The fold below runs left to right and clears this flag after one argument, which puts a
  // semicolon between arguments and none at the front. An action without arguments leaves the text
  // empty, as in Illegal().
  bool first = true;
  ((arguments += (first ? "" : ";") + text(args), first = false), ...);
  m_Calls.push_back(text(oid) + "=" + action + "(" + arguments + ")");
  m_Ranges[oid] = position(b.begin) + "-" + position(e.end) + "@" + position(p.begin);
  return oid;
}

// The name is just noted; nothing is opened, and the result is false for any import. The number
// that record() returns is dropped here and in the three clause handlers below, but it is used up,
// so later actions count on from it.
bool Driver::handleImportClause(const std::string& nm, const location& loc) {
  record("import", loc, loc, loc, nm, m_Lexer.tokensRead());
  return false;
}
void Driver::handleImportedClause(const std::string& nm, const location& loc) {
  record("#imported", loc, loc, loc, nm, m_Lexer.tokensRead());
}
void Driver::handleFileClause(const std::string& nm, const location& loc) {
  record("#file", loc, loc, loc, nm, m_Lexer.tokensRead());
}
void Driver::handleDirClause(const std::string& nm, const location& loc) {
  record("#dir", loc, loc, loc, nm, m_Lexer.tokensRead());
}

// No source position comes with this action, so its range is made from a default location and
// tells nothing about the text.
OID Driver::constructAllTypesAndModels(const OidVec& entries) {
  const location none;
  return record("AllTypesAndModels", none, none, none, entries);
}
OID Driver::constructNativeStatement(const location& b, const location& e, const location& p,
                                     std::string value) {
  return record("Native", b, e, p, value);
}
OID Driver::constructNamespaceDeclaration(const location& b, const location& e, const location& p,
                                          NameSpan nm, const OidVec& entries) {
  return record("Namespace", b, e, p, nm, entries);
}
// A NULL_OID behaviour prints as 0 and keeps its place, as in Interface(I;[#2];0).
OID Driver::constructInterfaceDeclaration(const location& b, const location& e, const location& p,
                                          NameSpan nm, const OidVec& entries, OID behaviour) {
  return record("Interface", b, e, p, nm, entries, behaviour);
}
OID Driver::constructEventDeclaration(const location& b, const location& e, const location& p,
                                      ozm::EventDirection dir, NameSpan typeName, const Name& nm,
                                      const OidVec& params) {
  return record("Event", b, e, p, dir, typeName, nm, params);
}
OID Driver::constructDataTypeDeclaration(const location& b, const location& e, const location& p,
                                         NameSpan nm, std::string value) {
  return record("DataType", b, e, p, nm, value);
}
OID Driver::constructEnumTypeDeclaration(const location& b, const location& e, const location& p,
                                         NameSpan nm, const OidVec& values) {
  return record("Enum", b, e, p, nm, values);
}
OID Driver::constructEnumValueDeclaration(const location& b, const location& e, const location& p,
                                          const Name& nm) {
  return record("EnumValue", b, e, p, nm);
}
OID Driver::constructIntTypeDeclaration(const location& b, const location& e, const location& p,
                                        NameSpan nm, int i1, int i2) {
  return record("Subint", b, e, p, nm, i1, i2);
}
// Behaviour and system are told apart by place alone, so the order of the last two arguments must
// not change.
OID Driver::constructComponentDeclaration(const location& b, const location& e, const location& p,
                                          NameSpan nm, const OidVec& ports, OID behaviour,
                                          OID system) {
  return record("Component", b, e, p, nm, ports, behaviour, system);
}
OID Driver::constructPortDeclaration(const location& b, const location& e, const location& p,
                                     Direction dir, NameSpan names, const Name& nm) {
  return record("Port", b, e, p, dir, names, nm);
}
OID Driver::constructSystem(const location& b, const location& e, const location& p,
                            const OidVec& statements) {
  return record("System", b, e, p, statements);
}
OID Driver::constructInstantiationStatement(const location& b, const location& e, const location& p,
                                            NameSpan names, const Name& nm) {
  return record("Instance", b, e, p, names, nm);
}
OID Driver::constructBindingStatement(const location& b, const location& e, const location& p,
                                      NameSpan names1, NameSpan names2) {
  return record("Binding", b, e, p, names1, names2);
}
OID Driver::constructBehaviour(const location& b, const location& e, const location& p,
                               const Name& nm, const OidVec& declstats) {
  return record("Behaviour", b, e, p, nm, declstats);
}
OID Driver::constructVariableDeclaration(const location& b, const location& e, const location& p,
                                         NameSpan typeName, const Name& nm, OID value) {
  return record("Variable", b, e, p, typeName, nm, value);
}
OID Driver::constructInternalDeclaration(const location& b, const location& e, const location& p,
                                         NameSpan names, const Name& nm, const OidVec& params) {
  return record("Internal", b, e, p, names, nm, params);
}
// Parameters and body are two separate bracketed lists; with both empty the line ends in [];[]).
OID Driver::constructFunctionDeclaration(const location& b, const location& e, const location& p,
                                         NameSpan typeName, const Name& nm, const OidVec& params,
                                         const OidVec& declstats) {
  return record("Function", b, e, p, typeName, nm, params, declstats);
}
OID Driver::constructFormalParameter(const location& b, const location& e, const location& p,
                                     ozm::ParameterDirection dir, NameSpan typeName,
                                     const Name& nm) {
  return record("Parameter", b, e, p, dir, typeName, nm);
}
OID Driver::constructGuardedStatement(const location& b, const location& e, const location& p,
                                      OID grd, OID statement) {
  return record("Guarded", b, e, p, grd, statement);
}
// For a guard [true] at the start of the numbering the lines are #1=Bool(true) and #2=Guard(#1);
// the Guarded line comes later and names #2 together with the guarded statement.
OID Driver::constructExpressionGuard(const location& b, const location& e, const location& p,
                                     OID expr) {
  return record("Guard", b, e, p, expr);
}
OID Driver::constructOtherwiseGuard(const location& b, const location& e, const location& p) {
  return record("Otherwise", b, e, p);
}
OID Driver::constructCompoundBehaviourStatement(const location& b, const location& e,
                                                const location& p, const OidVec& list) {
  return record("Compound", b, e, p, list);
}
OID Driver::constructOnEventStatement(const location& b, const location& e, const location& p,
                                      const OidVec& events, OID statement) {
  return record("On", b, e, p, events, statement);
}
OID Driver::constructEventInstance(const location& b, const location& e, const location& p,
                                   const Compound& comp) {
  return record("Trigger", b, e, p, comp);
}
// This trigger and the next take no arguments, so only the action name separates Optional() from
// Inevitable().
OID Driver::constructOptionalInstance(const location& b, const location& e, const location& p) {
  return record("Optional", b, e, p);
}
OID Driver::constructInevitableInstance(const location& b, const location& e, const location& p) {
  return record("Inevitable", b, e, p);
}
OID Driver::constructBlockingStatement(const location& b, const location& e, const location& p,
                                       OID statement) {
  return record("Blocking", b, e, p, statement);
}
OID Driver::constructIllegalStatement(const location& b, const location& e, const location& p) {
  return record("Illegal", b, e, p);
}
OID Driver::constructAssignmentBehaviourStatement(const location& b, const location& e,
                                                  const location& p, const Name& nm, OID value) {
  return record("Assign", b, e, p, nm, value);
}
OID Driver::constructActionOrFunctionCallStatement(const location& b, const location& e,
                                                   const location& p, const Compound& comp) {
  return record("Call", b, e, p, comp);
}
// A NULL_OID else branch prints as 0: If(#1;#2;0).
OID Driver::constructIfStatement(const location& b, const location& e, const location& p, OID expr,
                                 OID thenStatement, OID elseStatement) {
  return record("If", b, e, p, expr, thenStatement, elseStatement);
}
OID Driver::constructReplyStatement(const location& b, const location& e, const location& p,
                                    NameSpan nm, OID expr) {
  return record("Reply", b, e, p, nm, expr);
}
OID Driver::constructReturnStatement(const location& b, const location& e, const location& p,
                                     OID expr) {
  return record("Return", b, e, p, expr);
}
OID Driver::constructNotExpression(const location& b, const location& e, const location& p,
                                   OID expr) {
  return record("Not", b, e, p, expr);
}
// How operators bind can be read from the references: a && b < c gives the names as #1 to #3, then
// #4=<(#2;#3), then #5=And(#1;#4).
OID Driver::constructAndExpression(const location& b, const location& e, const location& p, OID x,
                                   OID y) {
  return record("And", b, e, p, x, y);
}
OID Driver::constructOrExpression(const location& b, const location& e, const location& p, OID x,
                                  OID y) {
  return record("Or", b, e, p, x, y);
}
OID Driver::constructIsEqualExpression(const location& b, const location& e, const location& p,
                                       OID x, OID y) {
  return record("==", b, e, p, x, y);
}
OID Driver::constructIsNotEqualExpression(const location& b, const location& e, const location& p,
                                          OID x, OID y) {
  return record("!=", b, e, p, x, y);
}
OID Driver::constructIsLessExpression(const location& b, const location& e, const location& p,
                                      OID x, OID y) {
  return record("<", b, e, p, x, y);
}
OID Driver::constructIsLessEqualExpression(const location& b, const location& e, const location& p,
                                           OID x, OID y) {
  return record("<=", b, e, p, x, y);
}
OID Driver::constructIsGreaterExpression(const location& b, const location& e, const location& p,
                                         OID x, OID y) {
  return record(">", b, e, p, x, y);
}
OID Driver::constructIsGreaterEqualExpression(const location& b, const location& e,
                                              const location& p, OID x, OID y) {
  return record(">=", b, e, p, x, y);
}
OID Driver::constructPlusExpression(const location& b, const location& e, const location& p, OID x,
                                    OID y) {
  return record("+", b, e, p, x, y);
}
// The operand order carries the grouping: a - b - c grouped from the left gives #3=-(#1;#2), then
// c as #4, then #5=-(#3;#4).
OID Driver::constructMinusExpression(const location& b, const location& e, const location& p, OID x,
                                     OID y) {
  return record("-", b, e, p, x, y);
}
OID Driver::constructNamedExpression(const location& b, const location& e, const location& p,
                                     const Compound& comp) {
  return record("Name", b, e, p, comp);
}
// The value goes to the int overload, so 5 is recorded as Int(5), without the mark of a reference.
OID Driver::constructIntConstantExpression(const location& b, const location& e, const location& p,
                                           int i) {
  return record("Int", b, e, p, i);
}
OID Driver::constructBoolConstantExpression(const location& b, const location& e, const location& p,
                                            std::string value) {
  return record("Bool", b, e, p, value);
}
OID Driver::constructDataExpression(const location& b, const location& e, const location& p,
                                    std::string value) {
  return record("Data", b, e, p, value);
}
// Both sides are names and not oids, so this action refers to no earlier line.
OID Driver::constructAssignmentExpression(const location& b, const location& e, const location& p,
                                          const Name& nm, const Name& nm2) {
  return record("<-", b, e, p, nm, nm2);
}

// Bison calls this for a syntax error when custom error reports are on. The text comes from a
// template that takes the parser type, so the wording is not tied to this parser class.
void BisonParser::report_syntax_error(const context& ctx) const {
  driver.error(ctx.location(), language::syntaxErrorText<BisonParser>(ctx));
}

// Takes the errors that come with a ready message, such as a syntax_error thrown while parsing.
// Both ways end in driver.error().
void BisonParser::error(const location_type& loc, const std::string& msg) {
  driver.error(loc, msg);
}

}  // namespace enginetest
