// A file of an import chain whose parse has begun: the parser that builds it, its text and the
// scanner that stands in that text. The driver holds one for each file whose parse waits for
// the file it imports.
#pragma once

#include <istream>
#include <memory>

#include "parser/Parser.h"
#include "parser/Scanner.h"

namespace language {

struct Parser::OpenFile {
  /// The sub-parser of an imported file; null for the text that the driver was given.
  std::unique_ptr<Parser> subParser;
  Parser* parser;
  /// The imported file's text; null for the text that the driver was given, which its caller
  /// owns.
  std::unique_ptr<std::istream> text;
  std::unique_ptr<Scanner> scanner;
};

}  // namespace language
