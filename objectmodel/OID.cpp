// Identity counter and the locale-independent text form of identities.
#include "objectmodel/OID.h"

#include <charconv>
#include <limits>

// Turns identities into decimal text and back, and issues new ones. The two conversions keep no
// state, while the generator is made on first use and serves the whole process.
std::string Oid2String(OID id) {
  char buffer[24];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, id);
  (void)error;
  return std::string(buffer, end);
}

namespace {

bool isClassicSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

OID String2Oid(const std::string& text) {
  size_t pos = 0;
  while (pos < text.size() && isClassicSpace(text[pos])) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  // Accumulate towards the sign so that the smallest value is reachable without overflow.
  constexpr OID maxValue = std::numeric_limits<OID>::max();
  constexpr OID minValue = std::numeric_limits<OID>::min();
  OID value = 0;
  for (; pos < text.size() && isDigit(text[pos]); ++pos) {
    const OID digit = text[pos] - '0';
    if (negative) {
      // The bound is tested before multiplying, so nothing overflows, and a saturated value stays
      // put on further digits. With a 64-bit OID, -922337203685477580 followed by 8 gives exactly
      // the minimum; followed by 9 the bound is -922337203685477579, so the value saturates.
      value = (value < (minValue + digit) / 10) ? minValue : value * 10 - digit;
    } else {
      value = (value > (maxValue - digit) / 10) ? maxValue : value * 10 + digit;
    }
  }
  return value;
}

namespace om {

OidGenerator* OidGenerator::m_Instance = nullptr;

OidGenerator& OidGenerator::instance() {
  if (m_Instance == nullptr) m_Instance = new OidGenerator();
  return *m_Instance;
}

OID OidGenerator::getNewOid() {
  return ++m_LastID;
}

}  // namespace om
