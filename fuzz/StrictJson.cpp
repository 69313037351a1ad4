// A strict JSON checker: an explicit stack of open containers, so that nesting depth costs no
// native stack, and a byte-exact reading of strings, numbers and UTF-8.
#include "StrictJson.h"

#include <cstdint>
#include <set>
#include <vector>

namespace fuzzcheck {

namespace {

/// An open container: an array, or an object with the member names seen so far.
struct Open {
  bool object;
  std::set<std::string> names;
};

class Reader {
 public:
  explicit Reader(std::string_view text) : text(text) {}

  void check() {
    skipSpace();
    readValue();
    skipSpace();
    if (pos != text.size()) fail("text after the value");
  }

 private:
  void fail(const char* what) { throw JsonProblem{what, pos}; }
  bool atEnd() const { return pos >= text.size(); }
  unsigned char peek() const { return atEnd() ? 0 : static_cast<unsigned char>(text[pos]); }

  void skipSpace() {
    while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) ++pos;
  }

  void expect(char c, const char* what) {
    if (peek() != static_cast<unsigned char>(c)) fail(what);
    ++pos;
  }

  void readLiteral(std::string_view word) {
    if (text.substr(pos, word.size()) != word) fail("unknown literal");
    pos += word.size();
  }

  void readDigits() {
    if (peek() < '0' || peek() > '9') fail("digit expected");
    while (peek() >= '0' && peek() <= '9') ++pos;
  }

  void readNumber() {
    if (peek() == '-') ++pos;
    if (peek() == '0') {
      ++pos;
    } else {
      readDigits();
    }
    if (peek() == '.') {
      ++pos;
      readDigits();
    }
    if (peek() == 'e' || peek() == 'E') {
      ++pos;
      if (peek() == '+' || peek() == '-') ++pos;
      readDigits();
    }
  }

  unsigned readHex4() {
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
      const unsigned char c = peek();
      unsigned digit = 0;
      if (c >= '0' && c <= '9') {
        digit = c - '0';
      } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
      } else if (c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
      } else {
        fail("four hex digits expected after \\u");
      }
      value = value * 16 + digit;
      ++pos;
    }
    return value;
  }

  /// \uXXXX, a surrogate only as a high one followed by an escaped low one.
  void readUnicodeEscape() {
    const unsigned unit = readHex4();
    if (unit >= 0xDC00 && unit <= 0xDFFF) fail("lone low surrogate");
    if (unit < 0xD800 || unit > 0xDBFF) return;
    if (text.substr(pos, 2) != "\\u") fail("high surrogate without a low one");
    pos += 2;
    const unsigned low = readHex4();
    if (low < 0xDC00 || low > 0xDFFF) fail("high surrogate without a low one");
  }

  void readEscape() {
    ++pos;  // the backslash
    const unsigned char c = peek();
    if (c == 'u') {
      ++pos;
      readUnicodeEscape();
      return;
    }
    if (std::string_view("\"\\/bfnrt").find(static_cast<char>(c)) == std::string_view::npos ||
        atEnd()) {
      fail("unknown escape");
    }
    ++pos;
  }

  /// One UTF-8 sequence of two to four bytes: no overlong form, no surrogate, at most U+10FFFF.
  void readMultiByte() {
    const unsigned char lead = peek();
    int length = 0;
    std::uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
    } else {
      fail("invalid UTF-8 lead byte");
    }
    ++pos;
    for (int i = 1; i < length; ++i) {
      if ((peek() & 0xC0) != 0x80 || atEnd()) fail("truncated UTF-8 sequence");
      code = (code << 6) | (peek() & 0x3F);
      ++pos;
    }
    const std::uint32_t smallest = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0x80;
    if (code < smallest) fail("overlong UTF-8 sequence");
    if (code >= 0xD800 && code <= 0xDFFF) fail("UTF-8 encoded surrogate");
    if (code > 0x10FFFF) fail("UTF-8 beyond U+10FFFF");
  }

  /// The string's text between its quotes, as written.
  std::string readString() {
    expect('"', "string expected");
    const std::size_t start = pos;
    for (;;) {
      if (atEnd()) fail("unterminated string");
      const unsigned char c = peek();
      if (c == '"') break;
      if (c < 0x20) {
        fail("unescaped control character in string");
      } else if (c == '\\') {
        readEscape();
      } else if (c >= 0x80) {
        readMultiByte();
      } else {
        ++pos;
      }
    }
    const std::string raw(text.substr(start, pos - start));
    ++pos;
    return raw;
  }

  /// A scalar, or the start of a container, which is pushed.
  void readValueStart() {
    const unsigned char c = peek();
    if (c == '{' || c == '[') {
      ++pos;
      open.push_back(Open{c == '{', {}});
      afterOpen = true;
    } else if (c == '"') {
      readString();
    } else if (c == 't') {
      readLiteral("true");
    } else if (c == 'f') {
      readLiteral("false");
    } else if (c == 'n') {
      readLiteral("null");
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      readNumber();
    } else {
      fail("value expected");
    }
  }

  /// A member name and its colon. Names are compared as written: the diagram never escapes
  /// one name in two ways.
  void readMemberName() {
    const std::size_t at = pos;
    std::string name = readString();
    if (!open.back().names.insert(std::move(name)).second)
      throw JsonProblem{"duplicate member name", at};
    skipSpace();
    expect(':', "':' expected after a member name");
    skipSpace();
  }

  /// After a value inside the innermost container: a separator and the next entry, or the
  /// container's end. Returns true when another value follows.
  bool continueContainer() {
    skipSpace();
    const char close = open.back().object ? '}' : ']';
    if (peek() == static_cast<unsigned char>(close)) {
      ++pos;
      open.pop_back();
      afterOpen = false;
      return false;
    }
    if (!afterOpen) {
      expect(',', "',' or the container's end expected");
      skipSpace();
    }
    afterOpen = false;
    if (open.back().object) readMemberName();
    return true;
  }

  void readValue() {
    readValueStart();
    while (!open.empty()) {
      if (continueContainer()) readValueStart();
    }
  }

  std::string_view text;
  std::size_t pos = 0;
  std::vector<Open> open;
  bool afterOpen = false;
};

}  // namespace

std::optional<JsonProblem> strictJsonProblem(std::string_view text) {
  try {
    Reader(text).check();
    return std::nullopt;
  } catch (const JsonProblem& problem) {
    return problem;
  }
}

}  // namespace fuzzcheck
