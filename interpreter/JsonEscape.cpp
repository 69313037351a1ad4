// Texts written as JSON strings. Runs of bytes that need no change are passed on in one piece,
// since the diagram's texts are nearly all plain.
#include "interpreter/JsonEscape.h"

#include <array>
#include <cstddef>

namespace {

/// What a byte needs: nothing, an escape, or a check of the UTF-8 sequence it starts.
enum class ByteClass : unsigned char { Plain, Escape, Multibyte };

constexpr std::array<ByteClass, 256> makeByteClasses() {
  std::array<ByteClass, 256> classes{};
  for (std::size_t c = 0; c < classes.size(); ++c) {
    classes[c] = c < 0x20 || c == '"' || c == '\\' ? ByteClass::Escape
                 : c < 0x80                        ? ByteClass::Plain
                                                   : ByteClass::Multibyte;
  }
  return classes;
}

constexpr std::array<ByteClass, 256> kByteClasses = makeByteClasses();

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

/// The length of the sequence a lead byte starts and the range its second byte must lie in.
/// The narrowed ranges exclude overlong forms (E0, F0), the surrogates D800-DFFF (ED) and code
/// points above 10FFFF (F4); a byte that cannot lead has length 0.
struct LeadRule {
  std::size_t length;
  unsigned char low;
  unsigned char high;
};

LeadRule leadRule(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

/// The number of bytes from `at` on that form one valid sequence, or, as a negative number,
/// the length of the maximal invalid subpart there (at least one byte), which becomes one U+FFFD.
std::ptrdiff_t utf8SequenceAt(std::string_view text, std::size_t at) {
  const LeadRule rule = leadRule(static_cast<unsigned char>(text[at]));
  if (rule.length == 0) return -1;
  std::size_t taken = 1;
  for (; taken < rule.length && at + taken < text.size(); ++taken) {
    const auto c = static_cast<unsigned char>(text[at + taken]);
    const unsigned char low = taken == 1 ? rule.low : 0x80;
    const unsigned char high = taken == 1 ? rule.high : 0xBF;
    if (c < low || c > high) break;
  }
  const auto length = static_cast<std::ptrdiff_t>(taken);
  return taken == rule.length ? length : -length;
}

/// The escape of a byte of class Escape; `buffer` holds it when it is a \u form.
std::string_view escapeOf(unsigned char c, std::array<char, 6>& buffer) {
  switch (c) {
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '\b':
      return "\\b";
    case '\f':
      return "\\f";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    default:
      break;
  }
  constexpr std::string_view digits = "0123456789abcdef";
  buffer = {'\\', 'u', '0', '0', digits[c >> 4], digits[c & 0xF]};
  return {buffer.data(), buffer.size()};
}

/// Hands `put` the quoted text piece by piece: runs of unchanged bytes, escapes, replacements.
template <typename Put>
void forEachJsonPiece(std::string_view text, Put&& put) {
  put("\"");
  std::size_t runStart = 0;
  std::size_t at = 0;
  std::array<char, 6> buffer{};
  while (at < text.size()) {
    const auto c = static_cast<unsigned char>(text[at]);
    const ByteClass byteClass = kByteClasses[c];
    if (byteClass == ByteClass::Plain) {
      ++at;
      continue;
    }
    std::string_view replacement;
    std::size_t consumed = 1;
    if (byteClass == ByteClass::Multibyte) {
      const std::ptrdiff_t sequence = utf8SequenceAt(text, at);
      if (sequence > 0) {
        at += static_cast<std::size_t>(sequence);
        continue;
      }
      replacement = kReplacement;
      consumed = static_cast<std::size_t>(-sequence);
    } else {
      replacement = escapeOf(c, buffer);
    }
    if (at > runStart) put(text.substr(runStart, at - runStart));
    put(replacement);
    at += consumed;
    runStart = at;
  }
  if (at > runStart) put(text.substr(runStart, at - runStart));
  put("\"");
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
  forEachJsonPiece(text, [&out](std::string_view piece) { out.append(piece); });
}

std::ostream& writeJsonString(std::ostream& os, std::string_view text) {
  forEachJsonPiece(text, [&os](std::string_view piece) {
    os.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  });
  return os;
}
