// Texts written as JSON strings: the escapes of RFC 8259, and U+FFFD in place of bytes that are
// not UTF-8, so that a diagram is strict JSON whatever the model, the trace or "-e" hold.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

/// Appends `text` between double quotes: '"', '\\' and the bytes below 0x20 escaped, each
/// maximal invalid UTF-8 sequence replaced by one U+FFFD, every other byte as it is.
void appendJsonString(std::string& out, std::string_view text);

/// Writes `text` as `appendJsonString` forms it, straight to the stream.
std::ostream& writeJsonString(std::ostream& os, std::string_view text);
