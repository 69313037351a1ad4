// The diagram text sink's scalar values.
#include "interpreter/JsonTextSink.h"

#include "interpreter/JsonEscape.h"

void JsonTextSink::string(std::string_view value) {
  separate();
  appendJsonString(*out, value);
  separatorDue = true;
}

void JsonTextSink::integer(long value) {
  separate();
  out->append(decimal.of(value));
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
