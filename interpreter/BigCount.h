// An unsigned integer of any size, with only what counting runs needs: the runs of a trace
// double with every choice between two handlers, so their number outgrows any machine word.
//
// Such counts are mostly a small number times a large power of two, so the zero words below the
// lowest set bit are not stored: adding, subtracting and comparing touch only the words that the
// operands hold, and a count that doubles at every call stays one word long.
#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace bigcount {

/// The words of a count, the first few inline: counts of one or two words are by far the most,
/// and are copied at every node counted, so they take no allocation.
class Words {
 public:
  Words() = default;
  Words(const Words& other) { append(other); }
  Words(Words&& other) noexcept { take(other); }
  Words& operator=(const Words& other) {
    if (this != &other) {
      m_size = 0;
      append(other);
    }
    return *this;
  }
  Words& operator=(Words&& other) noexcept {
    if (this != &other) take(other);
    return *this;
  }
  ~Words() = default;

  bool empty() const { return m_size == 0; }
  std::size_t size() const { return m_size; }
  std::uint64_t* begin() { return data(); }
  std::uint64_t* end() { return data() + m_size; }
  const std::uint64_t* begin() const { return data(); }
  const std::uint64_t* end() const { return data() + m_size; }
  std::uint64_t& operator[](std::size_t i) { return data()[i]; }
  std::uint64_t operator[](std::size_t i) const { return data()[i]; }
  std::uint64_t front() const { return data()[0]; }
  std::uint64_t back() const { return data()[m_size - 1]; }

  void push_back(std::uint64_t word) {
    reserve(m_size + 1);
    data()[m_size++] = word;
  }
  void pop_back() { --m_size; }
  /// Grows with zero words; never shrinks.
  void growTo(std::size_t size) {
    reserve(size);
    std::fill(data() + m_size, data() + size, 0);
    m_size = size;
  }
  void insertZerosAtFront(std::size_t count) {
    reserve(m_size + count);
    std::copy_backward(data(), data() + m_size, data() + m_size + count);
    std::fill(data(), data() + count, 0);
    m_size += count;
  }
  void eraseFront(std::size_t count) {
    std::copy(data() + count, data() + m_size, data());
    m_size -= count;
  }

  friend bool operator==(const Words& a, const Words& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  static constexpr std::size_t kInline = 2;

  std::uint64_t* data() { return m_heap ? m_heap.get() : m_inline; }
  const std::uint64_t* data() const { return m_heap ? m_heap.get() : m_inline; }
  void reserve(std::size_t size) {
    if (size <= m_capacity) return;
    const std::size_t capacity = std::max(size, 2 * m_capacity);
    auto grown = std::make_unique<std::uint64_t[]>(capacity);
    std::copy(data(), data() + m_size, grown.get());
    m_heap = std::move(grown);
    m_capacity = capacity;
  }
  void append(const Words& other) {
    reserve(m_size + other.m_size);
    std::copy(other.begin(), other.end(), data() + m_size);
    m_size += other.m_size;
  }
  void take(Words& other) {
    if (other.m_heap) {
      m_heap = std::move(other.m_heap);
      m_capacity = std::exchange(other.m_capacity, kInline);
      m_size = std::exchange(other.m_size, 0);
      return;
    }
    m_size = 0;
    append(other);
    other.m_size = 0;
  }

  std::size_t m_size = 0;
  std::size_t m_capacity = kInline;
  std::uint64_t m_inline[kInline] = {0, 0};
  std::unique_ptr<std::uint64_t[]> m_heap;
};

}  // namespace bigcount

class BigCount {
 public:
  BigCount() = default;
  explicit BigCount(std::uint64_t value) {
    if (value != 0) m_words.push_back(value);
  }

  bool isZero() const { return m_words.empty(); }
  bool isOdd() const { return m_shift == 0 && !m_words.empty() && (m_words.front() & 1u) != 0; }
  /// The value when it fits a machine word.
  std::optional<std::uint64_t> word() const {
    if (m_words.empty()) return 0;
    if (m_shift != 0 || m_words.size() > 1) return std::nullopt;
    return m_words.front();
  }

  BigCount& operator+=(const BigCount& other) {
    if (other.isZero()) return *this;
    if (isZero()) return *this = other;
    lowerShiftTo(other.m_shift);
    const std::size_t from = other.m_shift - m_shift;
    if (m_words.size() < from + other.m_words.size()) m_words.growTo(from + other.m_words.size());
    std::uint64_t carry = 0;
    for (std::size_t i = from; i < m_words.size(); ++i) {
      const std::size_t j = i - from;
      const std::uint64_t add = j < other.m_words.size() ? other.m_words[j] : 0;
      if (add == 0 && carry == 0 && j >= other.m_words.size()) break;
      const std::uint64_t sum = m_words[i] + add;
      const std::uint64_t total = sum + carry;
      carry = (sum < add || total < sum) ? 1 : 0;
      m_words[i] = total;
    }
    if (carry != 0) m_words.push_back(carry);
    // Two lowest words that carry out leave a zero below.
    trim();
    return *this;
  }

  /// Only for a subtrahend no greater than the value.
  BigCount& operator-=(const BigCount& other) {
    if (other.isZero()) return *this;
    lowerShiftTo(other.m_shift);
    const std::size_t from = other.m_shift - m_shift;
    std::uint64_t borrow = 0;
    for (std::size_t i = from; i < m_words.size(); ++i) {
      const std::size_t j = i - from;
      const std::uint64_t sub = j < other.m_words.size() ? other.m_words[j] : 0;
      if (sub == 0 && borrow == 0 && j >= other.m_words.size()) break;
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
    // An even value with elided words hands its lowest bit down into a word of its own.
    if (half.m_shift != 0 && (half.m_words.front() & 1u) != 0) half.lowerShiftTo(half.m_shift - 1);
    for (std::size_t i = 0; i < half.m_words.size(); ++i) {
      const std::uint64_t high = i + 1 < half.m_words.size() ? half.m_words[i + 1] << 63 : 0;
      half.m_words[i] = (half.m_words[i] >> 1) | high;
    }
    half.trim();
    return half;
  }

  friend bool operator==(const BigCount&, const BigCount&) = default;
  friend std::strong_ordering operator<=>(const BigCount& a, const BigCount& b) {
    if (a.end() != b.end()) return a.end() <=> b.end();
    const std::size_t low = std::min(a.m_shift, b.m_shift);
    for (std::size_t i = a.end(); i-- > low;) {
      if (a.wordAt(i) != b.wordAt(i)) return a.wordAt(i) <=> b.wordAt(i);
    }
    return std::strong_ordering::equal;
  }

 private:
  /// One past the place of the highest word.
  std::size_t end() const { return m_shift + m_words.size(); }
  std::uint64_t wordAt(std::size_t place) const {
    return place < m_shift || place >= end() ? 0 : m_words[place - m_shift];
  }
  /// Stores the zero words from `shift` up, so that an operand starting there lines up.
  void lowerShiftTo(std::size_t shift) {
    if (shift >= m_shift) return;
    m_words.insertZerosAtFront(m_shift - shift);
    m_shift = shift;
  }
  /// Drops the zero words at both ends: only the one form of each value is held.
  void trim() {
    while (!m_words.empty() && m_words.back() == 0) m_words.pop_back();
    if (m_words.empty()) m_shift = 0;
    const auto firstSet =
        std::find_if(m_words.begin(), m_words.end(), [](std::uint64_t w) { return w != 0; });
    if (firstSet == m_words.begin()) return;
    m_shift += static_cast<std::size_t>(firstSet - m_words.begin());
    m_words.eraseFront(static_cast<std::size_t>(firstSet - m_words.begin()));
  }

  /// The zero words below the lowest stored one.
  std::size_t m_shift = 0;
  /// From the word at m_shift up, with no zero word at either end: zero has none.
  bigcount::Words m_words;
};
