// Runs the pre-scanner and pre-grammar over one stream and records the outcome.
#include "preparser/PreParser.h"

#include <cassert>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "preparser/PreBisonParser.h"
#include "preparser/PreScanner.h"

namespace pre {

namespace {
// The scanner lives only for one parse; the driver must not keep pointing at it afterwards.
class LexerScope {
 public:
  LexerScope(PreScanner*& slot, PreScanner& lexer) : m_Slot(slot) { m_Slot = &lexer; }
  ~LexerScope() { m_Slot = nullptr; }
  LexerScope(const LexerScope&) = delete;
  LexerScope& operator=(const LexerScope&) = delete;

 private:
  PreScanner*& m_Slot;
};

bool isReadableRegularFile(const std::string& filename) {
  std::error_code ec;
  return std::filesystem::is_regular_file(filename, ec);
}
}  // namespace

// The scanner reads through the stream's buffer and would not notice a failed state, and it
// would fall back to standard input for a stream without a buffer: both read as empty input.
bool PreParser::parseStream(std::istream& in, const std::string& sname) {
  m_Errors.clear();
  m_StreamName = sname;
  std::istringstream nothing;
  const bool readable = in.rdbuf() != nullptr && !in.fail();
  PreScanner lexer(readable ? &in : &nothing, nullptr);
  lexer.set_debug(m_TraceScanning);
  LexerScope scope(m_Lexer, lexer);
  PreBisonParser parser(*this);
  try {
    const int result = parser.parse();
    return result == 0 && m_Errors.empty();
  } catch (const PreScanner::TokenTooLong& tooLong) {
    error(tooLong.where, tooLong.what());
    return false;
  }
}

// A directory or device would open as a stream whose first read fails, which the scanner
// treats as fatal; only regular files are read.
bool PreParser::parseFile(const std::string& filename) {
  std::ifstream in;
  if (isReadableRegularFile(filename)) in.open(filename, std::ios::binary);
  if (!in.is_open()) {
    m_Errors.clear();
    m_StreamName = filename;
    error(location(&m_StreamName), "cannot open '" + filename + "'");
    return false;
  }
  return parseStream(in, filename);
}

void PreParser::error(const location& loc, const std::string& m) {
  m_Errors.emplace_back(loc, m);
}

PreScanner& PreParser::getLexer() {
  assert(m_Lexer && "the scanner exists only while a stream is parsed");
  return *m_Lexer;
}

void PreParser::printErrors(std::ostream& out) const {
  for (const auto& [loc, message] : m_Errors) out << loc << ": " << message << std::endl;
}

void PreParser::clear() {
  m_Lexer = nullptr;
  m_Errors.clear();
}

}  // namespace pre
