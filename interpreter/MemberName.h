// The name of a JSON member, held with the text that writes it, so that a writer appends a name
// and its colon, with or without the separator before it, in one piece.
#pragma once

#include <cstddef>
#include <string_view>

class MemberName {
 public:
  /// Only a name known when compiling: it is written without escapes, so it must need none.
  consteval MemberName(const char* name) {
    std::size_t n = 0;
    while (name[n] != '\0') {
      if (n + kFrame >= sizeof text || name[n] == '"' || name[n] == '\\' || name[n] < ' ') {
        throw "a member name is short and needs no escapes";
      }
      ++n;
    }
    length = n;
    std::size_t at = 0;
    for (char c : std::string_view(",\n\"")) {
      text[at++] = c;
    }
    for (std::size_t i = 0; i < n; ++i) {
      text[at++] = name[i];
    }
    text[at++] = '"';
    text[at++] = ':';
  }

  std::string_view bare() const { return {text + 3, length}; }
  /// `"name":`
  std::string_view written() const { return {text + 2, length + 3}; }
  /// `,\n"name":`, after a sibling.
  std::string_view separated() const { return {text, length + kFrame}; }

 private:
  /// The separator, the quotes and the colon.
  static constexpr std::size_t kFrame = 5;
  char text[32] = {};
  std::size_t length = 0;
};
