// Driver of the pre-parser: classifies an imported file and keeps its first syntax error.
#pragma once

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "preparser/PreParserBase.h"
#include "preparser/location.h"

namespace pre {

class PreScanner;

class PreParser : public PreParserBase {
 public:
  /// Recorded locations point into this object's stream name: read them while it lives.
  using ErrorVec = std::vector<std::pair<location, std::string>>;

  PreParser() = default;
  PreParser(const PreParser&) = delete;
  PreParser& operator=(const PreParser&) = delete;

  /// True when the stream holds a well-formed outline; `hasUsable` then tells what it declares.
  bool parseStream(std::istream& in, const std::string& sname);
  /// False, with an error recorded, when `filename` is no regular file that can be opened.
  bool parseFile(const std::string& filename);

  void error(const location& loc, const std::string& m);
  PreScanner& getLexer();
  const std::string& getStreamName() const { return m_StreamName; }

  bool hasErrors() const { return !m_Errors.empty(); }
  const ErrorVec& getErrors() const { return m_Errors; }
  void printErrors(std::ostream& out) const;
  void clear();

  void setHasUsable(bool usable) { m_HasUsable = usable; }
  /// The file declares something an importer can use, not only components.
  bool hasUsable() const { return m_HasUsable; }

 private:
  bool m_TraceScanning = false;
  std::string m_StreamName;
  PreScanner* m_Lexer = nullptr;
  bool m_HasUsable = false;
  ErrorVec m_Errors;
};

}  // namespace pre
