// libFuzzer target: arbitrary bytes as an imported file for the pre-parser. Besides crashes and
// sanitizer reports it checks what an importer relies on, so a wrong answer is a finding too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "preparser/PreParser.h"
#include "preparser/location.h"

namespace {

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "pre-parser property violated: %s\n", what);
  std::abort();
}

struct Outcome {
  bool accepted = false;
  bool usable = false;
  bool hasError = false;
  pre::location where;
  std::string message;
};

bool before(const pre::position& a, const pre::position& b) {
  return a.line < b.line || (a.line == b.line && a.column <= b.column);
}

void checkRecordedError(const pre::PreParser& parser) {
  const auto& [loc, message] = parser.getErrors().front();
  require(
      loc.begin.filename == &parser.getStreamName() && loc.end.filename == &parser.getStreamName(),
      "an error location names the stream under parse");
  require(loc.begin.line >= 1 && loc.begin.column >= 1, "an error location starts at 1.1 or later");
  require(before(loc.begin, loc.end), "an error location does not end before it begins");
  require(std::string_view(message).starts_with("syntax error"), "an error is a syntax error");

  std::ostringstream printed;
  parser.printErrors(printed);
  require(printed.str() == pre::toString(loc) + ": " + message + "\n",
          "printErrors writes location text, \": \" and the message");
}

Outcome preParse(pre::PreParser& parser, const std::string& text) {
  std::istringstream in(text);
  Outcome outcome;
  outcome.accepted = parser.parseStream(in, "fuzz.ozm");
  require(parser.getErrors().size() <= 1, "a parse records at most one error");
  require(outcome.accepted == !parser.hasErrors(), "a parse is accepted exactly without error");
  outcome.usable = parser.hasUsable();
  outcome.hasError = parser.hasErrors();
  if (outcome.hasError) {
    checkRecordedError(parser);
    outcome.where = parser.getErrors().front().first;
    outcome.message = parser.getErrors().front().second;
  }
  return outcome;
}

void requireSameVerdict(const Outcome& a, const Outcome& b, const char* what) {
  require(a.accepted == b.accepted && a.hasError == b.hasError && a.message == b.message, what);
  if (a.accepted) require(a.usable == b.usable, what);
}

// A comment that fills the scanner's first read moves the text across that read's end without
// changing its tokens: the outcome is the same, one line further down.
std::string shiftedAcrossFirstRead(const std::string& text) {
  // The scanner's first read fills its buffer of 16 KB but for one byte.
  constexpr std::size_t kFirstRead = 16383;
  const std::size_t fill = kFirstRead - 8 - text.size() % 61;
  return "/*" + std::string(fill, ' ') + "*/\n" + text;
}

void requireShiftedByOneLine(const Outcome& plain, const Outcome& shifted) {
  requireSameVerdict(plain, shifted, "text after a buffer boundary is classified alike");
  if (!plain.hasError) return;
  const pre::location& a = plain.where;
  const pre::location& b = shifted.where;
  require(b.begin.line == a.begin.line + 1 && b.end.line == a.end.line + 1 &&
              b.begin.column == a.begin.column && b.end.column == a.end.column,
          "text after a buffer boundary reports its error one line down, same columns");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  pre::PreParser parser;
  const Outcome first = preParse(parser, text);
  // The same object parses again from scratch.
  const Outcome again = preParse(parser, text);
  requireSameVerdict(first, again, "a second parse on the same object gives the same answer");

  // Scanning the filler costs more than the input itself: one input in four, chosen by size so
  // that a finding replays alike.
  if (size % 4 == 0) {
    pre::PreParser fresh;
    requireShiftedByOneLine(first, preParse(fresh, shiftedAcrossFirstRead(text)));
  }
  return 0;
}
