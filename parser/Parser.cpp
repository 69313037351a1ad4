// The parser class's state, its skip rules and the handlers of the location directives.
#include "parser/Parser.h"

#include <cassert>

#include "parser/OpenFile.h"
#include "parser/Scanner.h"

namespace language {

// Keeps the process-wide record of parsed files, which all parser objects share, and turns
// location directives into the override that later lines count from.
std::set<std::string> Parser::m_parsedFiles;
std::map<FileIdentity, std::string> Parser::m_parsedFileIdentities;

Parser::Parser(om::ObjectModel& om) : ParserBase(om) {}

Parser::Parser(om::ObjectModel& om, Files* files, Imported imported, bool behaviour)
    : ParserBase(om, files), m_Imported(imported), m_Behaviour(behaviour) {}

// Defined where OpenFile is complete, since m_StartedImport has to delete one.
Parser::~Parser() = default;

Scanner& Parser::getLexer() {
  assert(m_Lexer && "tokens are asked for only while a stream is being parsed");
  return *m_Lexer;
}

void Parser::fileNotFound(const std::string& filename, const location* loc) {
  error(loc ? *loc : location(), "cannot open " + q(filename));
}

void Parser::handleImportedClause(const std::string& nm, const location& loc) {
  setLocationOverride(nm, loc.begin.line, true);
  addFile(nm);
}

void Parser::handleFileClause(const std::string& nm, const location& loc) {
  setLocationOverride(nm, loc.begin.line, false);
  addFile(nm);
}

void Parser::handleDirClause(const std::string& nm, const location&) {
  m_LocationDir = nm;
}

}  // namespace language
