// A strict JSON checker for the fuzz targets: one value after RFC 8259, text in valid UTF-8,
// no duplicate member names, nothing but white space around the value.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace fuzzcheck {

struct JsonProblem {
  std::string what;
  std::size_t at;  ///< the byte where reading stopped
};

/// None when `text` is one strict JSON text; otherwise what is wrong and where.
std::optional<JsonProblem> strictJsonProblem(std::string_view text);

}  // namespace fuzzcheck
