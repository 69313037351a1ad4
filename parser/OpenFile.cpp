// The files of an import chain, each with a scanner or the text it has left.
#include "parser/OpenFile.h"

#include <cassert>
#include <utility>

namespace language {

// Passes one scanner along a chain of imports: scanner() takes the spare or makes one,
// waitForImport() trades it for the unscanned text, and close() gives it up, while the driver's
// own text keeps its scanner throughout.
Parser::OpenFile::OpenFile(Parser& parser, std::istream& in)
    : parser(&parser), m_Scanner(std::make_unique<Scanner>(&in, nullptr, &parser)) {}

Parser::OpenFile::OpenFile(std::unique_ptr<Parser> sub, std::string text)
    : subParser(std::move(sub)), parser(subParser.get()), m_Rest(std::move(text)) {}

Scanner& Parser::OpenFile::scanner(SpareScanner& spare) {
  if (m_Scanner) return *m_Scanner;
  std::unique_ptr<Scanner> taken =
      spare ? std::move(spare) : std::make_unique<Scanner>(nullptr, nullptr, parser);
  taken->scanText(std::move(m_Rest), parser);
  m_Scanner = std::move(taken);
  return *m_Scanner;
}

void Parser::OpenFile::waitForImport(SpareScanner& spare) {
  if (!subParser) return;
  assert(m_Scanner && "only a file being scanned imports");
  // Fetched before the move below, which leaves m_Scanner null, so that the next scanner() call
  // resumes from m_Rest.
  m_Rest = m_Scanner->unscannedText();
  spare = std::move(m_Scanner);
}

void Parser::OpenFile::close(SpareScanner& spare) {
  if (subParser && m_Scanner) spare = std::move(m_Scanner);
}

}  // namespace language
