// Import clauses: the search through the include paths and the importer's directory, and the
// parse of each file found, once per process, into the same model.
#include <cassert>
#include <cstddef>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "objectmodel/OMException.h"
#include "objectmodel/TextStream.h"
#include "parser/Parser.h"
#include "parser/SourceFiles.h"
#include "preparser/PreParser.h"

namespace language {

namespace {

std::string candidateName(const std::string& prefix, const std::string& nm) {
  return prefix.empty() ? nm : prefix + "/" + nm;
}

enum class ModelFileRead { absent, read, failed };

/// The whole text of a regular file; absent when there is none to open under that name, so
/// that a directory or device ends the search as a missing file does instead of reaching a
/// scanner, and failed when a read fails on the way. The file is closed again at once: a long
/// chain of open imports holds no file handles.
ModelFileRead readModelFile(const std::string& name, std::string& text) {
  std::ifstream in;
  if (!openModelFile(name, in)) return ModelFileRead::absent;
  // Read in blocks and not through the stream buffer, whose copy takes a failed read for the
  // end of the file.
  char block[1 << 16];
  while (in.read(block, sizeof block) || in.gcount() > 0) text.append(block, in.gcount());
  return in.bad() ? ModelFileRead::failed : ModelFileRead::read;
}

/// Whether the file declares anything an importer can use; a syntax error in its outline ends
/// the whole run at once.
bool preParseUsable(const std::string& name, const std::string& text) {
  std::istringstream in(text);
  pre::PreParser preParser;
  preParser.parseStream(in, name);
  if (preParser.hasErrors()) {
    const auto& [where, message] = preParser.getErrors().front();
    om::TextStream composed;
    composed << "unexpected pre-parser error: " << where << ": " << message;
    throw om::OMException(composed.text());
  }
  return preParser.hasUsable();
}

/// The include paths and every open file's directory but the last, the importer's own.
void logIncludePaths(const std::vector<std::string>& includes,
                     const std::vector<const std::string*>& openDirectories) {
  std::clog << "include path: [";
  for (const std::string& path : includes) std::clog << path << ", ";
  for (std::size_t i = 0; i + 1 < openDirectories.size(); ++i) {
    std::clog << *openDirectories[i] << ", ";
  }
  std::clog << "]" << std::endl;
}

}  // namespace

// A directory that several open files share is searched where it first comes: searching it
// again would find what the first search found.
std::vector<const std::string*> Parser::importSearchList() const {
  const Parser& top = *m_TopLevel;
  assert(top.m_OpenDirectories.all().back() == &m_Directory &&
         "imports come from the innermost file");
  const std::vector<const std::string*>& directories = top.m_OpenDirectories.distinct();
  std::vector<const std::string*> searchList;
  searchList.reserve(top.m_Includes.size() + directories.size());
  for (const std::string& path : top.m_Includes) searchList.push_back(&path);
  searchList.insert(searchList.end(), directories.begin(), directories.end());
  return searchList;
}

bool Parser::parsedBefore(const std::string& name, std::optional<FileIdentity>& identity) {
  if (m_parsedFiles.count(name) != 0) return true;
  identity = fileIdentity(name);
  if (!identity) return false;
  const auto seen = m_parsedFileIdentities.find(*identity);
  // The system gives the number of a deleted file to the next new one: the identity is the
  // file's only while the name it was parsed under still leads to it.
  return seen != m_parsedFileIdentities.end() && fileIdentity(seen->second) == identity;
}

void Parser::recordParsed(const std::string& name, const std::optional<FileIdentity>& identity) {
  m_parsedFiles.insert(name);
  if (identity) m_parsedFileIdentities.insert_or_assign(*identity, name);
}

bool Parser::handleImportClause(const std::string& nm, const location& loc) {
  const std::vector<const std::string*> searchList = importSearchList();
  for (const std::string* prefix : searchList) {
    const std::string candidate = candidateName(*prefix, nm);
    std::optional<FileIdentity> identity;
    if (parsedBefore(candidate, identity)) return false;
    std::string text;
    const ModelFileRead read = readModelFile(candidate, text);
    if (read == ModelFileRead::absent) continue;
    if (read == ModelFileRead::failed) {
      error(loc, "cannot read " + q(candidate));
      return false;
    }
    const bool usable = preParseUsable(candidate, text);
    // A components-only file is wanted by the top-level file alone, unless behaviours are built.
    if (!usable && !m_Behaviour && m_Imported != iNot) return false;
    // Recorded before the parse, so that an import cycle back to this file ends here.
    recordParsed(candidate, identity);
    startImport(candidate, std::move(text), usable ? iUsable : iComponent);
    m_ResumeAt = loc;
    return true;
  }
  fileNotFound(nm, &loc);
  logIncludePaths(m_TopLevel->m_Includes, m_TopLevel->m_OpenDirectories.all());
  return false;
}

}  // namespace language
