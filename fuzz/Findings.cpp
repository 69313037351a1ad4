// Reporting findings, the list of faults already handed on, and the JSON requirement.
#include "Findings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "LibraryJson.h"
#include "StrictJson.h"

namespace fuzzcheck {

namespace {

// Cuts the list at each bar; "a||b" gives "a" and "b".
std::vector<std::string> knownFaultTexts() {
  std::vector<std::string> texts;
  const char* listed = std::getenv("OZM_FUZZ_KNOWN");
  std::string_view rest = listed == nullptr ? "" : listed;
  while (!rest.empty()) {
    const std::size_t bar = std::min(rest.find('|'), rest.size());
    // An empty text would be found in every message and so make every fault a known one.
    if (bar > 0) texts.emplace_back(rest.substr(0, bar));
    // The last piece has no bar after it, so the cut is capped at what is left; removing more than
    // that is undefined.
    rest.remove_prefix(std::min(bar + 1, rest.size()));
  }
  return texts;
}

}  // namespace

void reportFinding(const std::string& what) {
  std::fprintf(stderr, "fuzz finding: %s\n", what.c_str());
  std::abort();
}

bool isKnownFault(std::string_view message) {
  // Split once, at the first call; later changes to the variable have no effect.
  static const std::vector<std::string> texts = knownFaultTexts();
  return std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
    return message.find(text) != std::string_view::npos;
  });
}

void requireStrictJson(const char* what, std::string_view json) {
  const char* judge = "the strict checker";
  auto problem = strictJsonProblem(json);
  if (!problem) {
    judge = "the library parser";
    problem = libraryJsonProblem(json);
  }
  if (!problem) return;
  // Up to 200 bytes before the fault and 200 from it on: a fault at byte 1000 shows bytes 800 to
  // 1199.
  const std::size_t from = problem->at < 200 ? 0 : problem->at - 200;
  reportFinding(std::string(what) + " is not JSON to " + judge + ": " + problem->what +
                " at byte " + std::to_string(problem->at) + "\n--- near there:\n" +
                std::string(json.substr(from, 400)));
}

}  // namespace fuzzcheck
