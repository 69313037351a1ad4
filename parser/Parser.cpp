// The parser class's state, its skip rules and the handlers that need no model objects. The
// parse functions, the import search and the model-building actions join it with the model
// layer they build on.
#include "parser/Parser.h"

#include <cassert>

namespace language {

std::set<std::string> Parser::m_parsedFiles;

Parser::Parser(om::ObjectModel& om) : ParserBase(om) {}

Parser::Parser(om::ObjectModel& om, Files* files, Imported imported, bool behaviour)
    : ParserBase(om, files), m_Imported(imported), m_Behaviour(behaviour) {}

Parser::~Parser() = default;

Scanner& Parser::getLexer() {
  assert(m_Lexer && "tokens are asked for only while a stream is being parsed");
  return *m_Lexer;
}

void Parser::fileNotFound(const std::string& filename, const location* loc) {
  error(loc ? *loc : location(), "cannot open " + q(filename));
}

void Parser::handleDirClause(const std::string& nm, const location&) {
  m_LocationDir = nm;
}

}  // namespace language
