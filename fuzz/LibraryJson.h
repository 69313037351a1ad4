// A second JSON check beside the strict checker, by a widely used parser library: a misreading
// of the RFC shared by our writer and our checker cannot pass both.
#pragma once

#include <optional>
#include <string_view>

#include "StrictJson.h"

namespace fuzzcheck {

/// None when the library's parser takes `text` as one JSON text; otherwise its message and the
/// byte where it stopped. It allows duplicate member names, which the strict checker rejects.
std::optional<JsonProblem> libraryJsonProblem(std::string_view text);

}  // namespace fuzzcheck
