// libFuzzer target: the fuzzer's bytes as a named event trace for one of a fixed set of models,
// answered in-process by all three programs with the options they read. Besides crashes and
// sanitizer reports it checks what a caller of each program relies on.
//
// Input: byte 0 chooses the model, byte 1 the options (Options below); the rest is the -T text,
// and after a first '|' the specification trace, after a second '|' the -e text, after a third
// '|' one byte per event to append among those that the model finds eligible.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Answers.h"
#include "Findings.h"
#include "interpreter/CommandLineUtil.h"
#include "interpreter/File.h"
#include "interpreter/LanechartProgram.h"
#include "interpreter/Search.h"
#include "interpreter/SteppingPrograms.h"

namespace {

namespace fs = std::filesystem;
using fuzzcheck::reportFinding;
using fuzzcheck::runGuarded;
using Trace = std::vector<std::string>;

/// Longer traces add search time, not new behaviour: such inputs are rejected.
constexpr std::size_t kMaxEvents = 16;
/// Each appended eligible event costs a search over the whole trace before it.
constexpr std::size_t kMaxChoices = 8;
/// stepahead's bound on the forced extension.
constexpr std::size_t kMaxExtension = 27;

enum Options : std::uint8_t {
  kUnconstrained = 1,
  kSpecText = 2,
  kSpecFile = 4,
  kErrorText = 8,
  kDebug = 16,
};

struct Model {
  std::string path;
  std::string name;  ///< the dotted name that -m gives
  const ozm::ModelDeclaration* declaration;
};

struct LoadedModels {
  std::vector<std::unique_ptr<File>> files;
  std::vector<Model> models;
};

std::vector<fs::path> modelFiles() {
  std::vector<fs::path> paths;
  for (const char* folder : {OZM_FUZZ_EXAMPLES, OZM_FUZZ_MODELS}) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().extension() == ".ozm") paths.push_back(entry.path());
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

/// Loaded once: the answers never change the loaded model.
LoadedModels loadModels() {
  LoadedModels loaded;
  for (const fs::path& path : modelFiles()) {
    try {
      loaded.files.push_back(std::make_unique<File>(path.string(), std::vector<std::string>{}));
    } catch (const std::exception& failure) {
      reportFinding("the fuzz model " + path.string() + " does not load: " + failure.what());
    }
    const File& file = *loaded.files.back();
    for (const std::string& name : file.ModelNames()) {
      loaded.models.push_back({path.string(), name, file.TryGetModel(name)});
      if (loaded.models.back().declaration == nullptr) reportFinding(name + " not found by name");
    }
  }
  return loaded;
}

const LoadedModels& models() {
  static const LoadedModels loaded = loadModels();
  return loaded;
}

struct Input {
  const Model* model;
  std::uint8_t options;
  std::string trace;
  std::string spec;
  std::string error;
  std::string choices;
};

Input splitInput(const std::uint8_t* data, std::size_t size) {
  const auto& all = models().models;
  Input input{&all[data[0] % all.size()], data[1], {}, {}, {}, {}};
  std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  std::string* pieces[] = {&input.trace, &input.spec, &input.error, &input.choices};
  for (std::string* piece : pieces) {
    const std::size_t bar = std::min(rest.find('|'), rest.size());
    *piece = std::string(rest.substr(0, bar));
    rest.remove_prefix(std::min(bar + 1, rest.size()));
  }
  return input;
}

/// The specification trace file of -s: one per process, removed when the process ends.
class SpecFile {
 public:
  SpecFile()
      : path(fs::temp_directory_path() /
             ("ozm-trace-fuzzer-" + std::to_string(getpid()) + ".trace")) {}
  ~SpecFile() {
    std::error_code ignored;
    fs::remove(path, ignored);
  }
  SpecFile(const SpecFile&) = delete;
  SpecFile& operator=(const SpecFile&) = delete;

  std::string write(const std::string& text) const {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path.string();
  }

 private:
  fs::path path;
};

std::string writeSpecFile(const std::string& text) {
  static const SpecFile file;
  return file.write(text);
}

/// The option map as the programs read it from the command line.
OptionMap optionsOf(const Input& input) {
  OptionMap options{
      {"modelname", input.model->name}, {"modelpath", input.model->path}, {"trace", input.trace}};
  if (input.options & kUnconstrained) options["unconstrained"] = "true";
  if (input.options & kSpecText) options["spectrace"] = input.spec;
  if (input.options & kSpecFile) options["spectracefile"] = writeSpecFile(input.spec);
  if (input.options & kErrorText) options["errormessage"] = input.error;
  if (input.options & kDebug) options["debug"] = "true";
  return options;
}

/// Every line of the output, each ended by a newline.
Trace linesOf(const std::string& out) {
  if (!out.empty() && out.back() != '\n') reportFinding("output does not end with a newline");
  Trace lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool startsWith(const Trace& whole, const Trace& part, std::size_t length) {
  return length <= whole.size() && length <= part.size() &&
         std::equal(part.begin(), part.begin() + length, whole.begin());
}

bool isRule(const std::string& line) {
  return line == std::string(40, '=');
}

/// The diagrams of lanechart's output: the whole output, or with debug dumps each diagram after
/// a rule line and the final one after the zipped-trace line.
std::vector<std::string> diagramsOf(const std::string& out, bool dumps) {
  if (!dumps) return {out};
  std::vector<std::string> diagrams;
  bool inDiagram = false;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (isRule(line) || line == "=====Zipped Trace=====") {
      diagrams.emplace_back();
      inDiagram = true;
    } else if (line.starts_with("=====")) {
      inDiagram = false;
    } else if (inDiagram) {
      diagrams.back() += line + '\n';
    }
  }
  return diagrams;
}

/// The trace in the interpreter's naming, as both stepping programs print it.
Trace printedNaming(const ozm::ModelDeclaration& model, const Trace& trace) {
  if (model.asInterfaceDeclaration() == nullptr) return trace;
  return stripOffCspChannelName(trace, model.getName());
}

/// The trace with one eligible event appended per choice byte: random text seldom gets past the
/// first events a model accepts, the eligible events lead deep into its behaviour.
Trace withEligibleEvents(const ozm::ModelDeclaration& model, Trace trace,
                         const std::string& choices) {
  const auto instance = std::make_shared<const ModelInstance>(model);
  Trace named = printedNaming(model, trace);
  for (const char choice : choices) {
    EventNameSet eligible;
    if (!runGuarded("EligibleEvents", [&] { eligible = EligibleEvents(instance, named); })) break;
    if (eligible.empty()) break;
    const std::string& next =
        *std::next(eligible.begin(), static_cast<unsigned char>(choice) % eligible.size());
    trace.push_back(next);
    named.push_back(next);
  }
  return trace;
}

/// lanechart's whole output, none when the answer failed.
std::optional<std::string> answerLanechart(const Input& input, const OptionMap& options,
                                           const Trace& trace) {
  std::ostringstream out;
  const ozm::ModelDeclaration& model = *input.model->declaration;
  if (!runGuarded("lanechart", [&] { lanechart::answer(options, model, trace, out); })) {
    return std::nullopt;
  }
  fuzzcheck::recordAnswer("lanechart", out.str());
  return out.str();
}

/// Checks every diagram of lanechart's output; returns the final one.
std::string checkLanechart(const Input& input, const std::string& out) {
  const bool dumps =
      (input.options & kDebug) && input.model->declaration->asComponentDeclaration() != nullptr;
  const std::vector<std::string> diagrams = diagramsOf(out, dumps);
  if (diagrams.empty()) reportFinding("lanechart's debug output holds no diagram");
  for (const std::string& diagram : diagrams) {
    fuzzcheck::requireStrictJson("lanechart's diagram", diagram);
  }
  return diagrams.back();
}

/// The loaded models serve every input, so no answer may depend on what ran before. Debug
/// dumps show the states' serial numbers, which do.
void checkRepeatable(const Input& input, const OptionMap& options, const Trace& trace,
                     const std::string& first) {
  if (input.options & kDebug) return;
  if (answerLanechart(input, options, trace) != first) {
    reportFinding("lanechart answers differently after the other programs ran");
  }
}

/// stepahead's printed events, none when the answer failed.
std::optional<Trace> checkStepahead(const Input& input, const OptionMap& options,
                                    const Trace& trace) {
  const ozm::ModelDeclaration& model = *input.model->declaration;
  std::ostringstream out;
  if (!runGuarded("stepahead", [&] { stepahead::answer(options, model, trace, out); })) {
    return std::nullopt;
  }
  fuzzcheck::recordAnswer("stepahead", out.str());
  const Trace printed = linesOf(out.str());
  const Trace named = printedNaming(model, trace);
  if (printed.size() < named.size()) {
    // A rejected event: the accepted part and that event.
    if (printed.empty() || !startsWith(named, printed, printed.size())) {
      reportFinding("stepahead's accepted prefix is no prefix of the trace");
    }
  } else if (!startsWith(printed, named, named.size()) ||
             printed.size() - named.size() > kMaxExtension) {
    reportFinding("stepahead's accepted trace is not the trace and at most 27 added events");
  }
  return printed;
}

void checkStepundo(const Input& input, const OptionMap& options, const Trace& trace) {
  const ozm::ModelDeclaration& model = *input.model->declaration;
  std::ostringstream out;
  if (!runGuarded("stepundo", [&] { stepundo::answer(options, model, trace, out); })) return;
  fuzzcheck::recordAnswer("stepundo", out.str());
  const Trace printed = linesOf(out.str());
  const Trace named = printedNaming(model, trace);
  if (named.size() < 2 || !model.hasBehaviour()) {
    if (!printed.empty()) reportFinding("stepundo answers a trace it does not step back");
  } else if (printed.size() >= named.size() || !startsWith(named, printed, printed.size())) {
    reportFinding("stepundo's answer is no proper prefix of its input");
  }
}

/// The message of the diagram's closing error element; none when it closes without one. The
/// error element is the last element, and every element starts with its kind.
std::optional<std::string> closingError(const std::string& diagram) {
  const std::string_view errorKind = "{\"kind\":\"Error\",";
  const std::size_t last = diagram.rfind("{\"kind\":\"");
  if (last == std::string::npos || diagram.compare(last, errorKind.size(), errorKind) != 0) {
    return std::nullopt;
  }
  const std::string lead = "\"message\":\"";
  const std::size_t start = diagram.find(lead, last);
  if (start == std::string::npos) reportFinding("lanechart's error element has no message");
  // The message is followed by the element's selection, or closes the element and the diagram.
  std::size_t end = diagram.find("\",\n\"selection\":", start);
  if (end == std::string::npos) end = diagram.rfind("\"}]");
  return diagram.substr(start + lead.size(), end - start - lead.size());
}

/// Where lanechart and stepahead search the same trace (an interface, or a component without
/// its ports), their verdicts must agree: a rejected event is an error of the diagram, and a
/// forced extension leaves the diagram without error (an -e text aside).
void checkAgreement(const Input& input, const std::string& diagram, const Trace& printed,
                    std::size_t traceLength) {
  const ozm::ModelDeclaration& model = *input.model->declaration;
  const bool sameSearch =
      model.asInterfaceDeclaration() != nullptr || (input.options & kUnconstrained) != 0;
  if (!sameSearch) return;
  const std::optional<std::string> error = closingError(diagram);
  const std::string deadlock = "deadlock in model " + model.getName();
  if (printed.size() < traceLength && (!error || *error == deadlock)) {
    reportFinding("stepahead rejects an event of a trace whose diagram shows no error");
  }
  const bool errorText = (input.options & kErrorText) && !input.error.empty();
  if (printed.size() > traceLength && error && !errorText) {
    reportFinding("stepahead extends a trace whose diagram closes with an error: " + *error);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return -1;
  const Input input = splitInput(data, size);
  const OptionMap options = optionsOf(input);
  const Trace read = textsOf(readNamedEventTrace(options));
  if (read.size() + input.choices.size() > kMaxEvents || input.choices.size() > kMaxChoices ||
      splitTraceText(input.spec).size() > kMaxEvents) {
    return -1;
  }
  const Trace trace = withEligibleEvents(*input.model->declaration, read, input.choices);
  const std::optional<std::string> chart = answerLanechart(input, options, trace);
  const std::optional<std::string> diagram =
      chart ? std::optional(checkLanechart(input, *chart)) : std::nullopt;
  const std::optional<Trace> ahead = checkStepahead(input, options, trace);
  checkStepundo(input, options, trace);
  if (diagram && ahead) {
    checkAgreement(input, *diagram, *ahead, printedNaming(*input.model->declaration, trace).size());
  }
  // A second answer costs as much as the first: one input in eight, chosen by size so that a
  // finding replays alike.
  if (chart && size % 8 == 0) checkRepeatable(input, options, trace, *chart);
  return 0;
}
