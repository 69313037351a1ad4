// Reading short texts a machine word at a time, for the hash and the comparisons of interned
// texts and trace lines: their usual length is shorter than a call to memcmp costs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace textwords {

inline std::uint64_t load64(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

inline std::uint64_t load32(const char* at) {
  std::uint32_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

/// Whether the `size` bytes at `a` and `b` are the same.
inline bool sameBytes(const char* a, const char* b, std::size_t size) {
  if (size < 8) {
    // An empty text may have no bytes at all to point at, and memcmp must not be handed that.
    if (size < 4) return size == 0 || std::memcmp(a, b, size) == 0;
    return load32(a) == load32(b) && load32(a + size - 4) == load32(b + size - 4);
  }
  for (std::size_t at = 0; at + 8 < size; at += 8)
    if (load64(a + at) != load64(b + at)) return false;
  return load64(a + size - 8) == load64(b + size - 8);
}

}  // namespace textwords
