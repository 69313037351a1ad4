// An unsigned integer of any size, with only what counting runs needs: the runs of a trace
// double with every choice between two handlers, so their number outgrows any machine word.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <vector>

class BigCount {
 public:
  BigCount() = default;
  explicit BigCount(std::uint64_t value) {
    if (value != 0) m_words.push_back(value);
  }

  bool isZero() const { return m_words.empty(); }
  bool isOdd() const { return !m_words.empty() && (m_words.front() & 1u) != 0; }
  /// The value when it fits a machine word.
  std::optional<std::uint64_t> word() const {
    if (m_words.size() > 1) return std::nullopt;
    return m_words.empty() ? 0 : m_words.front();
  }

  BigCount& operator+=(const BigCount& other) {
    if (m_words.size() < other.m_words.size()) m_words.resize(other.m_words.size(), 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < m_words.size(); ++i) {
      const std::uint64_t add = i < other.m_words.size() ? other.m_words[i] : 0;
      if (add == 0 && carry == 0 && i >= other.m_words.size()) break;
      const std::uint64_t sum = m_words[i] + add;
      const std::uint64_t total = sum + carry;
      carry = (sum < add || total < sum) ? 1 : 0;
      m_words[i] = total;
    }
    if (carry != 0) m_words.push_back(carry);
    return *this;
  }

  /// Only for a subtrahend no greater than the value.
  BigCount& operator-=(const BigCount& other) {
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < m_words.size(); ++i) {
      const std::uint64_t sub = i < other.m_words.size() ? other.m_words[i] : 0;
      if (sub == 0 && borrow == 0 && i >= other.m_words.size()) break;
      const std::uint64_t difference = m_words[i] - sub;
      const std::uint64_t result = difference - borrow;
      borrow = (m_words[i] < sub || difference < borrow) ? 1 : 0;
      m_words[i] = result;
    }
    trim();
    return *this;
  }

  friend BigCount operator+(BigCount a, const BigCount& b) { return a += b; }
  friend BigCount operator-(BigCount a, const BigCount& b) { return a -= b; }

  /// The value halved, rounded down.
  BigCount halved() const {
    BigCount half = *this;
    for (std::size_t i = 0; i < half.m_words.size(); ++i) {
      const std::uint64_t high = i + 1 < half.m_words.size() ? half.m_words[i + 1] << 63 : 0;
      half.m_words[i] = (half.m_words[i] >> 1) | high;
    }
    half.trim();
    return half;
  }

  friend bool operator==(const BigCount&, const BigCount&) = default;
  friend std::strong_ordering operator<=>(const BigCount& a, const BigCount& b) {
    if (a.m_words.size() != b.m_words.size()) return a.m_words.size() <=> b.m_words.size();
    for (std::size_t i = a.m_words.size(); i-- > 0;) {
      if (a.m_words[i] != b.m_words[i]) return a.m_words[i] <=> b.m_words[i];
    }
    return std::strong_ordering::equal;
  }

 private:
  void trim() {
    while (!m_words.empty() && m_words.back() == 0) m_words.pop_back();
  }

  /// Least significant first, with no zero word at the end: zero has none.
  std::vector<std::uint64_t> m_words;
};
