// The answers the fuzz targets compute, written to a file for comparison between two builds.
#pragma once

#include <string_view>

namespace fuzzcheck {

/// Appends `text` under the heading `what` to the file that the environment variable
/// OZM_FUZZ_ANSWERS names; does nothing when it is unset (as in every fuzz run).
void recordAnswer(std::string_view what, std::string_view text);

}  // namespace fuzzcheck
