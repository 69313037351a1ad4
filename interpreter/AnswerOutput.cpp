// Standard output for a program's answer, with the reason of a failed write kept.
#include "interpreter/AnswerOutput.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

AnswerOutput::Buffer::Buffer() {
  setp(m_bytes.data(), m_bytes.data() + m_bytes.size());
}

AnswerOutput::Buffer::int_type AnswerOutput::Buffer::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int AnswerOutput::Buffer::sync() {
  return drain() ? 0 : -1;
}

std::streamsize AnswerOutput::Buffer::xsputn(const char* text, std::streamsize count) {
  // Copying a long piece through the buffer costs as much as writing it.
  if (count < static_cast<std::streamsize>(m_bytes.size()))
    return std::streambuf::xsputn(text, count);
  if (!drain() || !writeAll(text, text + count)) return 0;
  return count;
}

bool AnswerOutput::Buffer::drain() {
  writeAll(pbase(), pptr());
  setp(m_bytes.data(), m_bytes.data() + m_bytes.size());
  return m_error == 0;
}

bool AnswerOutput::Buffer::writeAll(const char* next, const char* end) {
  while (m_error == 0 && next < end) {
    const ssize_t written = ::write(STDOUT_FILENO, next, static_cast<std::size_t>(end - next));
    if (written > 0) {
      next += written;
    } else if (written == 0) {
      // Nothing taken and no reason given: no room, rather than trying for ever.
      m_error = ENOSPC;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      waitForRoom();
    } else if (errno != EINTR) {
      m_error = errno;
    }
  }
  return m_error == 0;
}

void AnswerOutput::Buffer::waitForRoom() {
  pollfd output{STDOUT_FILENO, POLLOUT, 0};
  while (::poll(&output, 1, -1) < 0) {
    if (errno != EINTR) {
      m_error = errno;
      return;
    }
  }
}

AnswerOutput::AnswerOutput() : m_saved(std::cout.rdbuf(&m_buffer)) {}

AnswerOutput::~AnswerOutput() {
  std::cout.rdbuf(m_saved);
}

int AnswerOutput::finish() {
  m_buffer.pubsync();
  return m_buffer.error();
}
