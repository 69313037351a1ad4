// An output stream that throws its text away and counts the bytes, so that writing a diagram
// is timed without a disk or terminal behind it.
#pragma once

#include <array>
#include <cstddef>
#include <ostream>
#include <streambuf>

/// Buffers like a file stream does, so that the writer pays its usual per-character costs.
class CountingBuffer : public std::streambuf {
 public:
  CountingBuffer() { restart(); }
  std::size_t bytes() const { return m_flushed + static_cast<std::size_t>(pptr() - pbase()); }

 protected:
  int_type overflow(int_type c) override {
    restart();
    if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }
  int sync() override {
    restart();
    return 0;
  }

 private:
  void restart() {
    m_flushed += static_cast<std::size_t>(pptr() - pbase());
    setp(m_area.data(), m_area.data() + m_area.size());
  }

  std::array<char, 4096> m_area{};
  std::size_t m_flushed = 0;
};

class CountingStream : public std::ostream {
 public:
  CountingStream() : std::ostream(&m_buffer) {}
  std::size_t bytes() const { return m_buffer.bytes(); }

 private:
  CountingBuffer m_buffer;
};
