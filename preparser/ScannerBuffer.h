// How far the scanner machinery's buffer may be filled, shared by both scanners.
#pragma once

#include <stdexcept>

namespace pre {

/// Thrown when one token is longer than a scanner's buffer can ever grow; the location is where
/// the token begins.
template <class Location>
struct TokenTooLong : std::runtime_error {
  explicit TokenTooLong(const Location& token)
      : std::runtime_error("syntax error, token too long"), where(token.begin) {}
  Location where;
};

/// How many of the `room` free bytes of a scanner buffer of `bufferSize` usable bytes one read
/// may fill. The machinery doubles a full buffer in int arithmetic; once doubling would pass
/// `ceiling` bytes, a read leaves the last byte free, so the buffer is never full and never
/// grows. Zero means that an unfinished token fills all that it may: it is too long.
constexpr int readAllowance(int bufferSize, int room, int ceiling) {
  const bool canDouble = bufferSize <= (ceiling - 2) / 2;
  return canDouble ? room : room - 1;
}

}  // namespace pre
