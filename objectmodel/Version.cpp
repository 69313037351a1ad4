// Parsing, printing and ordering of version numbers.
#include "objectmodel/Version.h"

#include <charconv>
#include <tuple>

#include "objectmodel/OMException.h"

namespace om {

namespace {

// Reads one non-empty run of digits that fits an int, ending at `end` or at `separator`.
bool readNumber(const char*& at, const char* end, char separator, int& value) {
  // from_chars would also take a sign.
  if (at == end || *at < '0' || *at > '9') return false;
  const auto [stop, error] = std::from_chars(at, end, value);
  if (error != std::errc()) return false;
  at = stop;
  if (separator == '\0') return at == end;
  if (at == end || *at != separator) return false;
  ++at;
  return true;
}

}  // namespace

Version::Version() : m_Major(0), m_Minor(0), m_Patch(0) {}

Version::Version(int major, int minor, int patch)
    : m_Major(major), m_Minor(minor), m_Patch(patch) {}

// The form is major.minor.patch, each a non-empty run of decimal digits that fits an int.
Version::Version(const std::string& s) {
  const char* at = s.data();
  const char* end = at + s.size();
  if (!readNumber(at, end, '.', m_Major) || !readNumber(at, end, '.', m_Minor) ||
      !readNumber(at, end, '\0', m_Patch))
    throw OMException("Cannot extract version number from string \"" + s + "\"");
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
