// libFuzzer target: arbitrary bytes as a model file through the whole load and, when it loads,
// every model of it through the interpreter: a short trace of its own eligible events, chosen by
// the input's last bytes, then the matching states and lanechart's answer for that trace.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Answers.h"
#include "Findings.h"
#include "interpreter/File.h"
#include "interpreter/LanechartProgram.h"
#include "interpreter/Search.h"

namespace {

using fuzzcheck::reportFinding;
using fuzzcheck::runGuarded;
using Trace = std::vector<std::string>;

/// Enough to reach the handlers behind a first event; every further model or step repeats the
/// whole search.
constexpr std::size_t kMaxModels = 4;
constexpr std::size_t kSteps = 3;

/// The input's last bytes, read from the end: the choices among eligible events. A model text
/// ends in anything, so they change the model little.
class Choices {
 public:
  Choices(const std::uint8_t* data, std::size_t size) : data(data), left(size) {}
  std::size_t next(std::size_t count) { return left == 0 ? 0 : data[--left] % count; }

 private:
  const std::uint8_t* data;
  std::size_t left;
};

/// Reads the model the way "-f -" does, from standard input.
class StandardInputFrom {
 public:
  explicit StandardInputFrom(const std::string& text)
      : in(text), saved(std::cin.rdbuf(in.rdbuf())) {}
  ~StandardInputFrom() {
    std::cin.rdbuf(saved);
    std::cin.clear();
  }
  StandardInputFrom(const StandardInputFrom&) = delete;
  StandardInputFrom& operator=(const StandardInputFrom&) = delete;

 private:
  std::istringstream in;
  std::streambuf* saved;
};

/// The loaded file, or null for a model text with problems: the one designed failure of a load.
std::unique_ptr<File> load(const std::string& text) {
  StandardInputFrom input(text);
  try {
    return std::make_unique<File>("-", std::vector<std::string>{});
  } catch (const std::exception& failure) {
    const std::string_view message = failure.what();
    if (message.starts_with("Parsing failed: \n")) {
      fuzzcheck::recordAnswer("load", message);
      return nullptr;
    }
    if (!fuzzcheck::isKnownFault(message)) {
      reportFinding("the load let an exception escape: " + std::string(message));
    }
  } catch (...) {
    reportFinding("the load let an exception escape that is no std::exception");
  }
  return nullptr;
}

Trace eligibleTrace(const std::shared_ptr<const ModelInstance>& instance, Choices& choices) {
  Trace trace;
  for (std::size_t step = 0; step < kSteps; ++step) {
    const EventNameSet eligible = EligibleEvents(instance, trace);
    if (eligible.empty()) break;
    trace.push_back(*std::next(eligible.begin(), choices.next(eligible.size())));
  }
  return trace;
}

void exploreModel(const ozm::ModelDeclaration& model, Choices& choices) {
  const auto instance = std::make_shared<const ModelInstance>(model);
  Trace trace;
  if (!runGuarded("EligibleEvents", [&] { trace = eligibleTrace(instance, choices); })) return;
  std::string traceText;
  for (const std::string& event : trace) traceText += event + '\n';
  fuzzcheck::recordAnswer("eligible trace of " + model.getName(), traceText);
  runGuarded("MatchingStates", [&] {
    // Whether any state matches: how many is the search's own affair.
    fuzzcheck::recordAnswer("matching", MatchingStates(instance, trace).empty() ? "no" : "yes");
  });
  runGuarded("IsModelOccupied", [&] {
    fuzzcheck::recordAnswer("occupied", IsModelOccupied(instance, trace) ? "yes" : "no");
  });
  OptionMap options;
  if (choices.next(2) == 1) options["unconstrained"] = "true";
  std::ostringstream out;
  if (!runGuarded("lanechart", [&] { lanechart::answer(options, model, trace, out); })) return;
  fuzzcheck::recordAnswer("lanechart", out.str());
  fuzzcheck::requireStrictJson("lanechart's diagram", out.str());
}

}  // namespace

// Imports are searched in the working directory, so scripts/fuzz.sh runs this target in an empty
// one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::unique_ptr<File> file = load(text);
  if (file == nullptr) return 0;
  Choices choices(data, size);
  std::size_t explored = 0;
  for (const std::string& name : file->ModelNames()) {
    if (explored++ == kMaxModels) break;
    const ozm::ModelDeclaration* model = file->TryGetModel(name);
    if (model == nullptr) reportFinding("the model " + name + " is not found by its name");
    exploreModel(*model, choices);
  }
  return 0;
}
