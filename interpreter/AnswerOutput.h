// Standard output for a program's answer: the bytes go straight to descriptor 1, and the first
// write that fails is kept with the system's reason, which a stream alone does not keep.
#pragma once

#include <array>
#include <streambuf>

/// For its lifetime std::cout writes through this; what the run wrote is sent on a flush, when
/// the buffer fills, and in finish(). After a failed write everything further is dropped: the
/// run is failed already, and a later write that succeeds would only leave a torn answer.
class AnswerOutput {
 public:
  AnswerOutput();
  /// Gives std::cout its own buffer back; what is still pending is lost.
  ~AnswerOutput();
  AnswerOutput(const AnswerOutput&) = delete;
  AnswerOutput& operator=(const AnswerOutput&) = delete;

  /// Writes what is pending. The error number of the first write that failed, or 0.
  int finish();

 private:
  class Buffer : public std::streambuf {
   public:
    Buffer();
    int error() const { return m_error; }

   protected:
    int_type overflow(int_type c) override;
    int sync() override;
    /// A piece as long as the buffer goes to the descriptor as it is, after what is pending.
    std::streamsize xsputn(const char* text, std::streamsize count) override;

   private:
    bool drain();
    /// Writes the bytes unless a write failed before; false once one has.
    bool writeAll(const char* next, const char* end);
    /// A descriptor that the caller made non-blocking refuses bytes while its reader lags: that
    /// is no failure, so wait until it takes more. Sets m_error when the wait itself fails.
    void waitForRoom();

    int m_error = 0;
    // Held in place: memory may run out before the run's handler is in place.
    std::array<char, 1 << 15> m_bytes;
  };

  Buffer m_buffer;
  std::streambuf* m_saved;
};
