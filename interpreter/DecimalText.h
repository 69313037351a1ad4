// The decimal text of an integer, kept from the last one asked for: a diagram numbers its
// elements one after another, and counting up the last text costs less than converting anew.
#pragma once

#include <charconv>
#include <cstddef>
#include <string_view>

class DecimalText {
 public:
  /// A word that a writer may copy whole in place of the text of the last `of`, whose text it
  /// ends with; before it, it holds whatever the buffer does.
  static constexpr std::size_t kWord = 8;
  std::string_view endingWord() const { return {digits + kSize - kWord, kWord}; }

  /// The text of `value`, valid until the next call.
  std::string_view of(long value) {
    if (known && value > 0 && value - 1 == last) {
      countUp();
    } else {
      const auto result = std::to_chars(digits, digits + kSize, value);
      begin = kSize - static_cast<std::size_t>(result.ptr - digits);
      // Right-aligned, so that a carry into a new leading digit has room before it.
      std::char_traits<char>::move(digits + begin, digits, kSize - begin);
      known = true;
    }
    last = value;
    return {digits + begin, kSize - begin};
  }

 private:
  void countUp() {
    // Nine times in ten only the last digit moves.
    if (digits[kSize - 1] != '9') {
      ++digits[kSize - 1];
      return;
    }
    std::size_t i = kSize;
    while (i > begin && digits[i - 1] == '9') {
      digits[--i] = '0';
    }
    if (i == begin) {
      digits[--begin] = '1';
    } else {
      ++digits[i - 1];
    }
  }

  // Room for the longest value and a carry past it.
  static constexpr std::size_t kSize = 24;
  char digits[kSize] = {};
  std::size_t begin = kSize;
  long last = 0;
  bool known = false;
};
