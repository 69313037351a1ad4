// A deterministic spread of indexes for the store benchmarks, so that lookups and edits do
// not favour recently created objects.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bench {

struct Spread {
  uint64_t state = 88172645463325252ull;
  size_t next(size_t bound) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<size_t>(state % bound);
  }
};

}  // namespace bench
