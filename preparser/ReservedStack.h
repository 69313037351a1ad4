// The engines' stacks start with room for their first entries, not with the entries: an engine
// runs once per file, and making and unmaking hundreds of empty entries each time cost more
// than the parse of a small file.
#pragma once

#include <cstddef>

namespace pre {

/// The empty sequence with room for `count` entries.
template <class Sequence>
Sequence reserved(Sequence sequence, std::size_t count) {
  sequence.reserve(count);
  return sequence;
}

}  // namespace pre
