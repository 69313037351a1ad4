// The front end's entry: parsing a file or stream, and the files it imports, into the model,
// then the semantic passes.
#include <fstream>

#include "parser/BisonParser.hh"
#include "parser/OpenFile.h"
#include "parser/Parser.h"
#include "parser/Resolver.h"
#include "parser/RoomForOneMore.h"
#include "parser/Scanner.h"
#include "parser/SourceFiles.h"
#include "parser/StatementOrders.h"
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
  recordParsed(filename, fileIdentity(filename));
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
  beginParse(sname, includes, behaviour);
  const bool parsed = parseImportChain(in) && !hasErrors();
  if (!resolve) return parsed;
  const bool passed = runSemanticPasses(check);
  return parsed && passed && !hasErrors();
}

void Parser::beginParse(const std::string& sname, const std::vector<std::string>& includes,
                        bool behaviour) {
  // A sub-parser passes its own list; copying first keeps that harmless.
  std::vector<std::string> paths(includes);
  m_Includes = std::move(paths);
  m_Behaviour = behaviour;
  clearErrors();
  m_StreamName = sname;
  m_ResumeAt = location(&m_StreamName);
  addFile(sname);
}

// Imports are parsed from a chain of open files, innermost last, not by nesting one parse in
// another: the chain lives on the heap, so that its length is bounded by memory alone. An import
// to be parsed stops the engine of its importer right after the clause; the imported file is
// parsed next, its errors join the importer's, and the importer's engine resumes. Files, objects
// and errors thus come in the order of a nested parse.
bool Parser::parseImportChain(std::istream& in) {
  std::vector<std::unique_ptr<OpenFile>> chain;
  chain.push_back(std::make_unique<OpenFile>(*this, in));
  OpenFile::SpareScanner spare;
  m_TopLevel = this;
  m_OpenDirectories.clear();
  m_OpenDirectories.push(m_Directory);
  for (;;) {
    OpenFile& innermost = *chain.back();
    const int result = innermost.parser->runEngine(innermost.scanner(spare));
    if (innermost.parser->m_StartedImport) {
      // Room first: the push after the directory's cannot fail.
      reserveOneMore(chain);
      innermost.waitForImport(spare);
      m_OpenDirectories.push(innermost.parser->m_StartedImport->parser->m_Directory);
      chain.push_back(std::move(innermost.parser->m_StartedImport));
      continue;
    }
    if (chain.size() == 1) return result == 0;
    const std::unique_ptr<OpenFile> done = std::move(chain.back());
    chain.pop_back();
    done->close(spare);
    m_OpenDirectories.pop();
    chain.back()->parser->importErrors(*done->parser);
  }
}

int Parser::runEngine(Scanner& scanner) {
  LexerBinding binding(m_Lexer, scanner);
  // No name or list outlives the engine that built it.
  m_Stacks = GrammarStacks();
  BisonParser engine(*this);
  try {
    return engine.parse();
  } catch (const Scanner::InputFailure&) {
    // Like a file that cannot be opened: a problem of the whole file, with no place in it.
    error(location(), "cannot read " + q(m_StreamName));
    return 1;
  } catch (const Scanner::TokenTooLong& tooLong) {
    error(tooLong.where, tooLong.what());
    return 1;
  }
}

void Parser::startImport(const std::string& name, std::string text, Imported mode) {
  auto sub = std::make_unique<Parser>(m_OM, m_Files, mode, m_Behaviour);
  sub->m_TopLevel = m_TopLevel;
  sub->m_Directory = directoryOf(name);
  sub->beginParse(name, {}, m_Behaviour);
  m_StartedImport = std::make_unique<OpenFile>(std::move(sub), std::move(text));
}

bool Parser::runSemanticPasses(bool check) {
  // The statement trees as the resolver leaves them, read by the checks instead of the model.
  StatementOrders orders;
  Resolver resolver(m_OM, m_Files);
  if (check) resolver.keepOrdersIn(orders);
  const bool resolved = resolver.resolveAllReferences();
  importErrors(resolver);
  if (!check) return resolved;
  TypeChecker typeChecker(m_OM, m_Files);
  typeChecker.readOrdersFrom(orders);
  const bool typed = typeChecker.checkAllExpressionTypes();
  importErrors(typeChecker);
  if (!resolved || !typed) return false;
  WellformednessChecker wellformednessChecker(m_OM, m_Files);
  wellformednessChecker.readOrdersFrom(orders);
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
