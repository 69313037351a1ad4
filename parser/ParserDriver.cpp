// The front end's entry: parsing a file or stream into the model, then the semantic passes.
#include <fstream>

#include "parser/BisonParser.hh"
#include "parser/Parser.h"
#include "parser/Resolver.h"
#include "parser/Scanner.h"
#include "parser/SourceFiles.h"
#include "parser/SyntaxErrorReport.h"
#include "parser/TypeChecker.h"
#include "parser/WellformednessChecker.h"

namespace language {

namespace {

/// Points the parser at a scanner for the duration of one parse, also when it throws.
class LexerBinding {
 public:
  LexerBinding(Scanner*& slot, Scanner& scanner) : m_Slot(slot) { m_Slot = &scanner; }
  LexerBinding(const LexerBinding&) = delete;
  LexerBinding& operator=(const LexerBinding&) = delete;
  ~LexerBinding() { m_Slot = nullptr; }

 private:
  Scanner*& m_Slot;
};

}  // namespace

bool Parser::parseFile(const std::string& filename, const std::vector<std::string>& includes,
                       bool behaviour, bool check) {
  m_Includes = includes;
  m_Behaviour = behaviour;
  m_parsedFiles.insert(filename);
  std::ifstream in;
  // A directory or device is no model file; the scanner must never read one.
  if (!openModelFile(filename, in)) {
    fileNotFound(filename, nullptr);
    return false;
  }
  return parseStreamRecursive(in, filename, behaviour, check, true);
}

bool Parser::parseStreamRecursive(std::istream& in, const std::string& filename, bool behaviour,
                                  bool check, bool resolve) {
  m_Directory = directoryOf(filename);
  return parseStream(in, filename, m_Includes, behaviour, check, resolve);
}

bool Parser::parseStream(std::istream& in, const std::string& sname,
                         const std::vector<std::string>& includes, bool behaviour, bool check,
                         bool resolve) {
  // A sub-parser passes its own list; copying first keeps that harmless.
  std::vector<std::string> paths(includes);
  m_Includes = std::move(paths);
  m_Behaviour = behaviour;
  clearErrors();
  m_StreamName = sname;
  addFile(sname);
  Scanner scanner(&in, nullptr, this);
  LexerBinding binding(m_Lexer, scanner);
  BisonParser engine(*this);
  const bool parsed = engine.parse() == 0 && !hasErrors();
  if (!resolve) return parsed;
  const bool passed = runSemanticPasses(check);
  return parsed && passed && !hasErrors();
}

bool Parser::runSemanticPasses(bool check) {
  Resolver resolver(m_OM, m_Files);
  const bool resolved = resolver.resolveAllReferences();
  importErrors(resolver);
  if (!check) return resolved;
  TypeChecker typeChecker(m_OM, m_Files);
  const bool typed = typeChecker.checkAllExpressionTypes();
  importErrors(typeChecker);
  if (!resolved || !typed) return false;
  WellformednessChecker wellformednessChecker(m_OM, m_Files);
  const bool wellformed = wellformednessChecker.checkWellformedness();
  importErrors(wellformednessChecker);
  return wellformed;
}

// The engine reports to the driver: syntax errors in the shared wording, and its other messages.
void BisonParser::report_syntax_error(const context& ctx) const {
  driver.error(ctx.location(), syntaxErrorText<BisonParser>(ctx));
}

void BisonParser::error(const location_type& loc, const std::string& msg) {
  driver.error(loc, msg);
}

}  // namespace language
