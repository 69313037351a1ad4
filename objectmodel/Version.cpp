// Parsing, printing and ordering of version numbers.
#include "objectmodel/Version.h"

#include <regex>
#include <tuple>

#include "objectmodel/OMException.h"

namespace om {

namespace {

const std::regex& versionPattern() {
  static const std::regex pattern("([0-9]*)\\.([0-9]*)\\.([0-9]*)");
  return pattern;
}

}  // namespace

Version::Version() : m_Major(0), m_Minor(0), m_Patch(0) {}

Version::Version(int major, int minor, int patch)
    : m_Major(major), m_Minor(minor), m_Patch(patch) {}

Version::Version(const std::string& s) {
  std::smatch match;
  try {
    if (!std::regex_match(s, match, versionPattern())) throw std::invalid_argument(s);
    m_Major = std::stoi(match[1].str());
    m_Minor = std::stoi(match[2].str());
    m_Patch = std::stoi(match[3].str());
  } catch (const std::logic_error&) {
    // stoi reports an empty group or an overflow as invalid_argument or out_of_range.
    throw OMException("Cannot extract version number from string \"" + s + "\"");
  }
}

std::string Version::asString() const {
  return std::to_string(m_Major) + "." + std::to_string(m_Minor) + "." + std::to_string(m_Patch);
}

bool Version::operator<(const Version& other) const {
  return std::tie(m_Major, m_Minor, m_Patch) <
         std::tie(other.m_Major, other.m_Minor, other.m_Patch);
}

bool Version::operator==(const Version& other) const {
  return m_Major == other.m_Major && m_Minor == other.m_Minor && m_Patch == other.m_Patch;
}

std::ostream& operator<<(std::ostream& out, const Version& v) {
  return out << v.asString();
}

}  // namespace om
