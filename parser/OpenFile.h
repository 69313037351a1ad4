// A file of an import chain whose parse has begun: the parser that builds it and where its scan
// stands. The driver holds one for each file whose parse waits for the file it imports. Imported
// files take turns with one scanner: a file that waits keeps only the text it has still to scan
// and hands its scanner on, so that a long chain holds little more than a parser per file.
#pragma once

#include <istream>
#include <memory>
#include <string>

#include "parser/Parser.h"
#include "parser/Scanner.h"

namespace language {

struct Parser::OpenFile {
  /// The scanner that no open file stands in, for the next imported file that needs one.
  using SpareScanner = std::unique_ptr<Scanner>;

  /// The text that the driver was given, which its caller owns; its own scanner stays with it.
  OpenFile(Parser& parser, std::istream& in);
  /// An imported file, read whole.
  OpenFile(std::unique_ptr<Parser> sub, std::string text);

  /// The scanner where the parse stands; a file without one takes the spare, or a new one, to
  /// the text it has left.
  Scanner& scanner(SpareScanner& spare);
  /// The parse waits for a file that this one imports.
  void waitForImport(SpareScanner& spare);
  /// The parse of the file is over.
  void close(SpareScanner& spare);

  /// The sub-parser of an imported file; null for the text that the driver was given.
  std::unique_ptr<Parser> subParser;
  Parser* parser;

 private:
  /// The text still to be scanned while no scanner stands in it.
  std::string m_Rest;
  std::unique_ptr<Scanner> m_Scanner;
};

}  // namespace language
