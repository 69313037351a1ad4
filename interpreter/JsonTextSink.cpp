// The diagram text sink's scalar values, and the first replay of a whole element.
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

void JsonTextSink::firstReplayed(const Fragment& head, long number, Fragment& tail) {
  const bool amongElements = depth == 1 && separatorDue;
  if (!tail.closedElement && head.place && tail.place && amongElements)
    tail.closedElement = formed.form(*head.place, *tail.place);
  if (tail.closedElement && amongElements) {
    // Nothing is written here, so the piece stays the one written last.
    measureElement();
    formed.replay(*tail.closedElement, number);
  } else {
    open('{');
    out->append(head.text);
    out->append(decimal.of(number));
    out->append(tail.text);
    --depth;
  }
  depth += 1 + head.depthChange + tail.depthChange;
  separatorDue = tail.separatorDueAfter;
}
