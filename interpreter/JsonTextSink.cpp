// The diagram text sink's scalar values.
#include "interpreter/JsonTextSink.h"

#include <charconv>

#include "interpreter/JsonEscape.h"

void JsonTextSink::string(std::string_view value) {
  separate();
  appendJsonString(*out, value);
  separatorDue = true;
}

void JsonTextSink::integer(long value) {
  separate();
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out->append(digits, static_cast<std::size_t>(end - digits));
  separatorDue = true;
}

void JsonTextSink::repeatedString(std::string_view value) {
  if (repeatedWritten.empty() || value != repeated) {
    repeated = value;
    repeatedWritten.clear();
    appendJsonString(repeatedWritten, value);
  }
  append(repeatedWritten);
}
