// The fuzz targets' second judge of a diagram: a library JSON parser, beside our own checker.
#include "LibraryJson.h"

#include <nlohmann/json.hpp>

namespace fuzzcheck {

std::optional<JsonProblem> libraryJsonProblem(std::string_view text) {
  // Comments are no JSON: stated, since a diagram must never hold one.
  if (nlohmann::json::accept(text, /*ignore_comments=*/false)) return std::nullopt;
  // Only a rejected text is parsed again, for the parser's own account of the fault.
  try {
    [[maybe_unused]] const auto parsed = nlohmann::json::parse(text, nullptr, true, false);
  } catch (const nlohmann::json::parse_error& error) {
    return JsonProblem{error.what(), error.byte == 0 ? 0 : error.byte - 1};
  }
  return JsonProblem{"rejected by accept, but parsed", 0};
}

}  // namespace fuzzcheck
