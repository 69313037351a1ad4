// libFuzzer target: the fuzzer's bytes as a named event trace for one of a fixed set of models,
// answered in-process by all three programs with the options they read. Besides crashes and
// sanitizer reports it checks what a caller of each program relies on.
//
// Input: byte 0 chooses the model, byte 1 the options (Options below); the rest is the -T text,
// and after a first '|' the specification trace, after a second '|' the -e text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "Findings.h"
#include "interpreter/CommandLineUtil.h"
#include "interpreter/File.h"
#include "interpreter/LanechartProgram.h"
#include "interpreter/SteppingPrograms.h"

namespace {

namespace fs = std::filesystem;
using fuzzcheck::reportFinding;
using fuzzcheck::runGuarded;
using Trace = std::vector<std::string>;

/// Longer traces add search time, not new behaviour: such inputs are rejected.
constexpr std::size_t kMaxEvents = 16;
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
};

Input splitInput(const std::uint8_t* data, std::size_t size) {
  const auto& all = models().models;
  Input input{&all[data[0] % all.size()], data[1], {}, {}, {}};
  std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  std::string* pieces[] = {&input.trace, &input.spec, &input.error};
  for (std::string* piece : pieces) {
    const std::size_t bar = std::min(rest.find('|'), rest.size());
    *piece = std::string(rest.substr(0, bar));
    rest.remove_prefix(std::min(bar + 1, rest.size()));
  }
  return input;
}

/// The specification trace file of -s, one per process.
std::string writeSpecFile(const std::string& text) {
  static const std::string path =
      (fs::temp_directory_path() / ("ozm-trace-fuzzer-" + std::to_string(getpid()) + ".trace"))
          .string();
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  return path;
}

/// The option map as the programs read it from the command line.
OptionMap optionsOf(const Input& input) {
  OptionMap options{{"modelname", input.model->name},
                    {"modelpath", input.model->path},
                    {"trace", input.trace}};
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

bool isRule(const std::string& line) { return line == std::string(40, '='); }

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

void checkLanechart(const Input& input, const OptionMap& options, const Trace& trace) {
  const ozm::ModelDeclaration& model = *input.model->declaration;
  std::ostringstream out;
  if (!runGuarded("lanechart", [&] { lanechart::answer(options, model, trace, out); })) return;
  const bool plain = !fuzzcheck::needsEscaping(input.trace) &&
                     !fuzzcheck::needsEscaping(input.spec) &&
                     !fuzzcheck::needsEscaping(input.error);
  if (!fuzzcheck::kDiagramTextsEscaped && !plain) return;
  const bool dumps = (input.options & kDebug) && model.asComponentDeclaration() != nullptr;
  for (const std::string& diagram : diagramsOf(out.str(), dumps)) {
    fuzzcheck::requireStrictJson("lanechart's diagram", diagram);
  }
}

/// The trace in the interpreter's naming, as both stepping programs print it.
Trace printedNaming(const ozm::ModelDeclaration& model, const Trace& trace) {
  if (model.asInterfaceDeclaration() == nullptr) return trace;
  return stripOffCspChannelName(trace, model.getName());
}

void checkStepahead(const Input& input, const OptionMap& options, const Trace& trace) {
  const ozm::ModelDeclaration& model = *input.model->declaration;
  std::ostringstream out;
  if (!runGuarded("stepahead", [&] { stepahead::answer(options, model, trace, out); })) return;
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
}

void checkStepundo(const Input& input, const OptionMap& options, const Trace& trace) {
  const ozm::ModelDeclaration& model = *input.model->declaration;
  std::ostringstream out;
  if (!runGuarded("stepundo", [&] { stepundo::answer(options, model, trace, out); })) return;
  const Trace printed = linesOf(out.str());
  const Trace named = printedNaming(model, trace);
  if (named.size() < 2 || !model.hasBehaviour()) {
    if (!printed.empty()) reportFinding("stepundo answers a trace it does not step back");
  } else if (printed.size() >= named.size() || !startsWith(named, printed, printed.size())) {
    reportFinding("stepundo's answer is no proper prefix of its input");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return -1;
  const Input input = splitInput(data, size);
  const OptionMap options = optionsOf(input);
  const Trace trace = readNamedEventTrace(options);
  if (trace.size() > kMaxEvents || splitTraceText(input.spec).size() > kMaxEvents) return -1;
  checkLanechart(input, options, trace);
  checkStepahead(input, options, trace);
  checkStepundo(input, options, trace);
  return 0;
}
