// Import clauses: the search through the include paths and the importer's directory, and the
// nested parse of each file found, once per process, into the same model.
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "objectmodel/OMException.h"
#include "parser/Parser.h"
#include "parser/SourceFiles.h"
#include "preparser/PreParser.h"

namespace language {

namespace {

std::string candidateName(const std::string& prefix, const std::string& nm) {
  return prefix.empty() ? nm : prefix + "/" + nm;
}

/// The whole text of a regular file; false when there is none to open under that name, so that
/// a directory or device ends the search as a missing file does instead of reaching a scanner.
/// The file is closed again at once: a long chain of nested imports holds no file handles.
/// Kept out of line, with the pre-parse, so that their streams take no room in the frame of
/// handleImportClause, which stays on the stack once per level of nested imports.
[[gnu::noinline]] bool readModelFile(const std::string& name, std::string& text) {
  std::ifstream in;
  if (!openModelFile(name, in)) return false;
  std::ostringstream content;
  content << in.rdbuf();
  text = content.str();
  return true;
}

/// Whether the file declares anything an importer can use; a syntax error in its outline ends
/// the whole run at once.
[[gnu::noinline]] bool preParseUsable(const std::string& name, const std::string& text) {
  std::istringstream in(text);
  pre::PreParser preParser;
  preParser.parseStream(in, name);
  if (preParser.hasErrors()) {
    const auto& [where, message] = preParser.getErrors().front();
    std::ostringstream composed;
    composed << "unexpected pre-parser error: " << where << ": " << message;
    throw om::OMException(composed.str());
  }
  return preParser.hasUsable();
}

void logIncludePaths(const std::vector<std::string>& includes) {
  std::clog << "include path: [";
  for (const std::string& path : includes) std::clog << path << ", ";
  std::clog << "]" << std::endl;
}

}  // namespace

void Parser::handleImportClause(const std::string& nm, const location& loc) {
  std::vector<std::string> searchList(m_Includes);
  searchList.push_back(m_Directory);
  for (const std::string& prefix : searchList) {
    const std::string candidate = candidateName(prefix, nm);
    if (m_parsedFiles.count(candidate) != 0) return;
    std::string text;
    if (!readModelFile(candidate, text)) continue;
    const bool usable = preParseUsable(candidate, text);
    // A components-only file is wanted by the top-level file alone, unless behaviours are built.
    if (!usable && !m_Behaviour && m_Imported != iNot) return;
    // Recorded before the parse, so that an import cycle back to this file ends here.
    m_parsedFiles.insert(candidate);
    // The nested parse recurses once per import level: the sub-parser and its text live on the
    // heap to keep each level's frame small.
    auto subParser = std::make_unique<Parser>(m_OM, m_Files, usable ? iUsable : iComponent,
                                              m_Behaviour);
    subParser->m_Includes = searchList;
    auto in = std::make_unique<std::istringstream>(std::move(text));
    subParser->parseStreamRecursive(*in, candidate, m_Behaviour, false, false);
    importErrors(*subParser);
    return;
  }
  fileNotFound(nm, &loc);
  logIncludePaths(m_Includes);
}

}  // namespace language
