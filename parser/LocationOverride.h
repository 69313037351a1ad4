// The state of the location directives: which file and line the text that follows stands for.
#pragma once

#include <string>

#include "parser/location.h"

namespace language {

/// Set by "#file" and "#imported" (and "#dir", which nothing reads); lasts for the rest of the
/// parser object's life, a later directive replacing an earlier one.
class LocationOverride {
 public:
  void setLocationOverride(const std::string& file, location::counter_type line, bool imported) {
    m_LocationFile = file;
    m_LocationLine = line;
    m_LocationImported = imported;
  }

  /// A directive naming the file being parsed has no effect on lines or file.
  bool overrideInForce(const std::string& parsedFile) const {
    return !m_LocationFile.empty() && m_LocationFile != parsedFile;
  }

  /// Lines count from the directive's line, so the line after it becomes 1. Text before the
  /// directive's line gets 0 or less: the difference is signed, it never wraps around.
  location::counter_type lineUnderOverride(location::counter_type line) const {
    return line - m_LocationLine;
  }

  std::string m_LocationDir;
  std::string m_LocationFile;
  location::counter_type m_LocationLine = 0;
  bool m_LocationImported = false;
};

}  // namespace language
